// Mission scene content and wiring.
#include "scenes/mission_scene.h"

#include <string>

#include "events/events.h"
#include "menu/autolevelupdate.h"
#include "menu/mainmenu.h"
#include "mission/ambience.h"
#include "mission/combat_hud.h"
#include "mission/enemy_health_bar.h"
#include "mission/finish.h"
#include "mission/game_controller.h"
#include "mission/helpbtn.h"
#include "mission/landmines.h"
#include "mission/pause.h"
#include "mission/player_crosshair.h"
#include "mission/player_hp.h"
#include "mission/pointer_stay.h"
#include "mission/skip_offer.h"
#include "mission/startcamera.h"
#include "mission/weapon_choose_desktop.h"
#include "mission/weaponselect.h"
#include "platform/engine/renderable.h"
#include "platform/kit/canvas_manager.h"
#include "platform/kit/game_manager.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/third_person_camera.h"
#include "platform/kit/weapon_catalog.h"
#include "scenes/briefing_flyover.h"
#include "scenes/loadout_labels.h"
#include "scenes/mission_glue.h"
#include "scenes/mission_map.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_builder.h"
#include "shop/gun_shop.h"
#include "state/level_catalog.h"
#include "state/options.h"

namespace scenes {
namespace {

using engine::Vec2;

void healthBarOn(engine::GameObject& enemy) {
    auto& e = enemy.engine();
    auto& holder = e.createObject("HealthBar", &enemy);
    holder.transform().localPosition = {0, 2.25f, 0};
    auto& frame = e.createObject("frame", &holder);
    auto& fr = frame.addComponent<engine::Image>();
    fr.color = {0.1f, 0.1f, 0.1f, 0.85f};
    fr.shape = engine::ImageShape::Frame;
    auto& fill = e.createObject("fill", &holder);
    auto& fi = fill.addComponent<engine::Image>();
    fi.color = {0.85f, 0.15f, 0.12f, 1};
    auto& bar = enemy.addComponent<EnemyHealthBar>();
    bar.holder = &holder;
    bar.fillImage = &fi;
}

// Where a panel's skip button was: what the skip did, once a video has skipped the level.
engine::Text& skippedLine(GameObject& panelObj, Vec2 at) {
    engine::Text& line = text(panelObj, "skipped", "", anchor::Bottom, at, {540, 56}, 22,
                              engine::TextAlign::Center, palette::Accent);
    line.gameObject().setActive(false);
    return line;
}

// The win, fail and pause panels of the mission controller, in that order.
void missionPanels(GameObject& ui, gameController& gc) {
    GameObject& win = panel(ui, "WinPanel", anchor::Center, {}, {620, 420});
    text(win, "win title", "MISSION COMPLETE", anchor::Top, {0, 40}, {560, 60}, 42, engine::TextAlign::Center,
         palette::Accent);
    gc.score = &text(win, "score", "", anchor::Top, {0, 120}, {560, 40}, 28, engine::TextAlign::Center,
                     palette::Cash);
    gc.score1 = &text(win, "score1", "", anchor::Top, {0, 170}, {560, 40}, 28, engine::TextAlign::Center,
                      palette::Cash);
    button(
        win, "nextlevel", "NEXT LEVEL", anchor::Bottom, {0, -110}, {280, 60}, [&gc] { gc.nextlevel(); },
        palette::Accent);
    button(win, "restart", "REPLAY", anchor::Bottom, {-150, -30}, {240, 56}, [&gc] { gc.restart(); });
    button(win, "home", "HOME", anchor::Bottom, {150, -30}, {240, 56}, [&gc] { gc.home(); });

    GameObject& fail = panel(ui, "FailPanel", anchor::Center, {}, {620, 420});
    auto& failSkip = fail.addComponent<SkipOffer>();
    failSkip.title = &text(fail, "fail title", "MISSION FAILED", anchor::Top, {0, 40}, {560, 60}, 42,
                           engine::TextAlign::Center, {0.9f, 0.3f, 0.25f, 1});
    failSkip.skipButton =
        &button(fail, "skipwatch", "SKIP LEVEL: WATCH VIDEO", anchor::Bottom, {0, -110}, {380, 60}, [&gc] {
             gc.skipwatch();
         }).gameObject();
    failSkip.skippedLine = &skippedLine(fail, {0, -110});
    button(fail, "restart", "REPLAY", anchor::Bottom, {-150, -30}, {240, 56}, [&gc] { gc.restart(); });
    button(fail, "home", "HOME", anchor::Bottom, {150, -30}, {240, 56}, [&gc] { gc.home(); });

    // The mission controller's pause panel is only a mark that the mission is paused: what the player
    // sees is the kit's pause panel, which every way to pause opens (see MissionPauseRouter).
    GameObject& pause = ui.engine().createObject("PausePanel", &ui);
    engine::RectTransform::at(pause, anchor::Center, {}, {0, 0});
    popup(win);
    popup(fail);
    for (GameObject* p : {&win, &fail, &pause}) {
        p->setActive(false);
        gc.main_menu.push_back(p);
    }
}

// The gun in hand and its rounds, the kills against the target, the hit markers and the low-health
// warning, over the kit's crosshair and health bar.
void combatHud(GameObject& hud, PlayerCrosshair& cross, PlayerHP& hp) {
    auto& c = hud.addComponent<CombatHud>();
    c.crosshairs = {cross.peacefulCrosshair, cross.enemyCrosshair};
    c.healthBar = hp.healthBar;

    // Above the weapon buttons of the bottom row, below the touch controls' aim button.
    GameObject& gun =
        panel(hud, "WeaponPanel", anchor::BottomRight, {-20, -88}, {330, 60}, {0.03f, 0.04f, 0.05f, 0.62f});
    gun.getComponent<engine::RectTransform>()->keepClearOfAds = true;
    c.weaponPanel = &gun;
    GameObject& icon = panel(gun, "weapon icon", anchor::Left, {8, 0}, {90, 40}, {0, 0, 0, 0});
    const char* parts[4] = {"icon barrel", "icon body", "icon grip", "icon magazine"};
    for (size_t i = 0; i < 4; ++i)
        c.iconParts[i] = &image(icon, parts[i], anchor::TopLeft, {}, {10, 10}, {0.85f, 0.88f, 0.9f, 1});
    c.weaponName = &text(gun, "weaponName", "", anchor::TopLeft, {106, 4}, {120, 24}, 18,
                         engine::TextAlign::Left, palette::Accent);
    c.reloadText = &text(gun, "reloadText", "", anchor::BottomLeft, {106, -4}, {130, 24}, 15,
                         engine::TextAlign::Left, {1, 0.8f, 0.4f, 1});
    c.ammoText = &text(gun, "ammoText", "", anchor::Right, {-62, 0}, {80, 50}, 38, engine::TextAlign::Right);
    text(gun, "ammo slash", "/", anchor::Right, {-42, 4}, {20, 40}, 26, engine::TextAlign::Center,
         {1, 1, 1, 0.6f});
    c.reserveSign = &image(gun, "reserveAmmo", anchor::Right, {-8, 4}, {34, 20}, {1, 1, 1, 0.75f},
                           engine::ImageShape::Infinity);
    c.reloadBar = &image(gun, "reloadBar", anchor::BottomLeft, {0, 0}, {330, 5}, palette::Accent);

    GameObject& kills =
        panel(hud, "KillCounter", anchor::Top, {0, 10}, {210, 50}, {0.03f, 0.04f, 0.05f, 0.62f});
    kills.getComponent<engine::RectTransform>()->keepClearOfAds = true;
    c.killCounter = &kills;
    text(kills, "kills caption", "KILLS", anchor::Left, {12, 0}, {70, 40}, 18, engine::TextAlign::Left,
         {1, 1, 1, 0.7f});
    c.killsText = &text(kills, "killsText", "", anchor::Right, {-12, 0}, {120, 44}, 32,
                        engine::TextAlign::Right, palette::Accent);

    c.hitMarker = &image(hud, "hitMarker", anchor::Center, {}, {38, 38}, {1, 1, 1, 0.95f},
                         engine::ImageShape::HitMarker);
    c.killMarker = &image(hud, "killMarker", anchor::Center, {}, {62, 62}, {1, 0.2f, 0.15f, 1},
                          engine::ImageShape::HitMarker);
    c.lowHealthText = &text(hud, "lowHealth", "LOW HEALTH - FIND COVER", anchor::BottomLeft, {20, -54},
                            {320, 26}, 18, engine::TextAlign::Left, {1, 0.3f, 0.25f, 1});
}

// The HUD canvas: kit canvas elements below a canvas manager, shown only by their events.
void hudElements(GameObject& hud, gameController& gc, LoadoutLabels& labels) {
    hud.addComponent<kit::CanvasManager>();

    GameObject& crossObj = panel(hud, "PlayerCrosshair", anchor::Center, {}, {64, 64}, {0, 0, 0, 0});
    auto& cross = crossObj.addComponent<PlayerCrosshair>();
    cross.peacefulCrosshair = &image(crossObj, "peacefulCrosshair", anchor::Center, {}, {40, 40},
                                     {1, 1, 1, 0.9f}, engine::ImageShape::Crosshair);
    cross.enemyCrosshair = &image(crossObj, "enemyCrosshair", anchor::Center, {}, {44, 44},
                                  {1, 0.2f, 0.15f, 1}, engine::ImageShape::Crosshair);

    GameObject& hpObj =
        panel(hud, "PlayerHP", anchor::BottomLeft, {20, -20}, {320, 28}, {0.05f, 0.05f, 0.05f, 0.7f});
    hpObj.getComponent<engine::RectTransform>()->keepClearOfAds = true;
    auto& hp = hpObj.addComponent<PlayerHP>();
    hp.healthBar = &image(hpObj, "healthBar", anchor::Left, {4, 0}, {312, 20}, {0.2f, 0.8f, 0.3f, 1});

    combatHud(hud, cross, hp);

    GameObject& finishObj = panel(hud, "Finish", anchor::Center, {}, {560, 360});
    popup(finishObj);
    auto& finish = finishObj.addComponent<Finish>();
    auto& finishSkip = finishObj.addComponent<SkipOffer>();
    finishSkip.title = &text(finishObj, "finish title", "YOU ARE DOWN", anchor::Top, {0, 40}, {500, 60}, 40,
                             engine::TextAlign::Center, {0.9f, 0.3f, 0.25f, 1});
    button(
        finishObj, "OnReplay", "REPLAY", anchor::Center, {-130, 20}, {220, 60},
        [&finish] { finish.OnReplay(); }, palette::Accent);
    button(finishObj, "OnLoadHome", "HOME", anchor::Center, {130, 20}, {220, 60},
           [&finish] { finish.OnLoadHome(); });
    finishSkip.skipButton = &button(finishObj, "skipwatch", "SKIP LEVEL: WATCH VIDEO", anchor::Bottom,
                                    {0, -30}, {380, 56}, [&gc] { gc.skipwatch(); })
                                 .gameObject();
    finishSkip.skippedLine = &skippedLine(finishObj, {0, -30});

    GameObject& pauseObj = panel(hud, "Pause", anchor::Center, {0, 20}, {520, 480});
    popup(pauseObj);
    auto& kitPause = pauseObj.addComponent<Pause>();
    text(pauseObj, "kit pause title", "PAUSED", anchor::Top, {0, 30}, {480, 60}, 42,
         engine::TextAlign::Center, palette::Accent);
    button(
        pauseObj, "OnResume", "RESUME", anchor::Center, {0, -84}, {260, 60},
        [&kitPause] { kitPause.OnResume(); }, palette::Accent);
    button(pauseObj, "OnReplay", "REPLAY", anchor::Center, {0, -14}, {260, 56},
           [&kitPause] { kitPause.OnReplay(); });
    button(pauseObj, "OnLoadHome", "HOME", anchor::Center, {0, 52}, {260, 56},
           [&kitPause] { kitPause.OnLoadHome(); });
    // Giving a level up opens the fail panel, where a rewarded video can still skip it.
    button(
        pauseObj, "fail", "GIVE UP", anchor::Center, {0, 118}, {260, 56},
        [&kitPause, &gc] {
            kitPause.hide();
            gc.fail();
        },
        palette::Danger);

    GameObject& chooserObj = panel(hud, "WeaponChooseDesktop", anchor::Center, {}, {900, 260});
    popup(chooserObj);
    auto& chooser = chooserObj.addComponent<WeaponChooseDesktop>();
    const auto& guns = kit::weapons();
    for (size_t i = 0; i < guns.size(); ++i) {
        auto& b = button(chooserObj, "slot " + std::to_string(i), std::string(guns[i].tag), anchor::Left,
                         {20.0f + static_cast<float>(i) * 124, -20}, {116, 80}, nullptr);
        chooser.buttons.push_back(&b);
        labels.slotButtons.push_back(&b.gameObject());
    }
    button(
        chooserObj, "WeaponChooseFinishRequest", "DONE", anchor::Bottom, {0, -24}, {200, 56},
        [] { Events::WeaponChooseFinishRequest.call(); }, palette::Accent);
}

// The share of the mission's haze that the briefing's pass looks through.
constexpr float kBriefingHaze = 0.5f;

// The briefing: the camera passes over the mission's ground while the target and the orders are typed
// on dark bands across the top and the bottom, with the place itself between them.
void briefing(engine::Engine& e, GameObject& ui, int location) {
    auto& camObj = e.createObject("BriefingCamera");
    // On the beach the pass comes in from inland, so that the sea the player lands from is in view.
    camObj.addComponent<BriefingFlyover>().startDegrees = location == 4 ? 20.0f : -150.0f;
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.depth = 10;
    if (auto* view = e.find("Main Camera")) {
        // The mission camera's sky and haze. From above, the pass looks down through the haze's
        // thin top, not along the ground, so it sees through less of it. With the whole haze, the place
        // the briefing introduces was a grey wash.
        const engine::Camera* main = view->getComponent<engine::Camera>();
        cam.skyColor = main->skyColor;
        cam.fogColor = main->fogColor;
        cam.fogDensity = main->fogDensity * kBriefingHaze;
    }
    GameObject& panelObj = popup(fullPanel(ui, "BriefingPanel", {0.02f, 0.04f, 0.03f, 0.12f}), false);
    panel(panelObj, "BriefingTop", anchor::Top, {0, 0}, {1280, 130}, {0.02f, 0.04f, 0.03f, 0.85f});
    panel(panelObj, "BriefingBottom", anchor::Bottom, {0, 0}, {1280, 250}, {0.02f, 0.04f, 0.03f, 0.85f});
    auto& start = e.createObject("Briefing").addComponent<startcamera>();
    start.startGO = &camObj;
    start.startGOtext = &panelObj;
    start.startext = &text(panelObj, "startext", "", anchor::Top, {0, 40}, {900, 60}, 40,
                           engine::TextAlign::Center, palette::Accent);
    start.textComp =
        &text(panelObj, "textComp", "", anchor::Bottom, {0, -20}, {900, 220}, 28, engine::TextAlign::Left);
    start.typeSound1 = clip("type");
    button(
        panelObj, "canvass", "SKIP", anchor::BottomRight, {-30, -30}, {180, 60},
        [&start] { start.canvass(); }, palette::Accent);
}

}  // namespace

void buildMissionScene(engine::Engine& e, int location) {
    addPersistentServices(e);
    MissionMap map = buildMissionMap(e, location, mainmenu::currentlevel);
    // The player's field of view.
    for (kit::ThirdPersonCamera* cam : e.findObjectsOfType<kit::ThirdPersonCamera>())
        cam->fov = state::Options::read(e.prefs()).fieldOfView;
    // Only the free gun and the guns bought in the shops go into the mission.
    map.player->getComponent<kit::PlayerController>()->allowedWeapons = gun_shop::usableGuns(e.prefs());

    auto& managers = e.createObject("GameManager");
    managers.addComponent<kit::GameManager>();
    managers.addComponent<kit::ApplicationManager>();

    for (auto* enemy : map.enemies) healthBarOn(*enemy);
    for (auto* mine : map.mines) {
        auto& lm = mine->addComponent<landmines>();
        lm.myTransform = mine;
    }

    auto& controllerObj = e.createObject("gameController");
    auto& gc = controllerObj.addComponent<gameController>();
    gc.player = map.player;
    gc.levelposnew = map.spawnParent;
    for (auto* enemy : map.enemies) gc.enemies.push_back(enemy);
    auto& voice = controllerObj.addComponent<engine::AudioSource>();
    gc.audio = &voice;
    gc.clip1 = clip("voice");
    e.createObject("Ambience").addComponent<Ambience>().location = location;

    // The in-mission control canvas, hidden while paused.
    GameObject& controls = canvas(e, "maincanvasoff", 1);
    gc.maincanvasoff = &controls;
    gc.score2 = &cashDisplay(controls, "score2", anchor::TopLeft, {20, 60}, {280, 38}, 26);
    gc.enemiesLeft = &text(controls, "enemiesLeft", "", anchor::Top, {0, 16}, {360, 40}, 30,
                           engine::TextAlign::Center, palette::Accent);
    // The combat HUD's kill counter shows the same count; this text stays for what reads it.
    gc.enemiesLeft->setEnabled(false);
    auto& label =
        text(controls, "levelLabel", "", anchor::TopLeft, {20, 96}, {360, 30}, 22, engine::TextAlign::Left);
    label.gameObject().addComponent<Autolevelupdate>().levelname = &label;
    // One pause button; it asks the kit to pause, as Escape, Start and the touch control do.
    auto& pauseBtn = button(controls, "pause", "II", anchor::TopRight, {-20, 70}, {64, 64}, nullptr);
    pauseBtn.gameObject().addComponent<kit::PauseButton>();
    auto& chooseBtn =
        button(controls, "WeaponChoose", "GUNS", anchor::TopRight, {-94, 70}, {84, 64}, nullptr);
    chooseBtn.gameObject().addComponent<kit::WeaponChooseButton>();

    // The help and the armoury open over the HUD, so nothing of the fight draws over them.
    GameObject& popUps = canvas(e, "MissionPopUps", 3);
    GameObject& helpOverlay = popup(panel(popUps, "HelpOverlay", anchor::Center, {}, {760, 420}));
    text(helpOverlay, "help text",
         "WASD move, mouse look, left click fire, right click aim,\nR reload, Shift run, Space jump, C "
         "crouch,\n"
         "1-9 weapons, Esc pause. Clear every target to win.",
         anchor::Center, {0, -30}, {720, 240}, 24);
    auto& help = controllerObj.addComponent<HELPBTN>();
    auto& pauseRouter = controllerObj.addComponent<MissionPauseRouter>();
    pauseRouter.controller = &gc;
    pauseRouter.help = &help;
    help.openclose = &helpOverlay;
    button(helpOverlay, "help_close", "GOT IT", anchor::Bottom, {0, -30}, {200, 56},
           [&help] { help.help_close(); });
    gc.helpbtnz = &button(controls, "help_open", "?", anchor::TopRight, {-188, 70}, {64, 64}, [&help] {
                       help.help_open();
                   }).gameObject();

    // Direct weapon buttons and the in-mission store panel, outside the canvas manager.
    GameObject& weaponsObj =
        panel(controls, "weaponselect", anchor::BottomRight, {-20, -20}, {600, 64}, {0, 0, 0, 0});
    auto& ws = weaponsObj.addComponent<weaponselect>();
    auto& labels = weaponsObj.addComponent<LoadoutLabels>();
    GameObject& store = popup(panel(popUps, "storeclose", anchor::Center, {}, {700, 300}));
    text(store, "store title", "ARMOURY", anchor::Top, {0, 20}, {600, 50}, 34, engine::TextAlign::Center,
         palette::Accent);
    const std::function<void()> slots[9] = {[&ws] { ws.btn0(); }, [&ws] { ws.btn1(); }, [&ws] { ws.btn2(); },
                                            [&ws] { ws.btn3(); }, [&ws] { ws.btn4(); }, [&ws] { ws.btn5(); },
                                            [&ws] { ws.btn6(); }, [&ws] { ws.btn7(); }, [&ws] { ws.btn8(); }};
    const auto& guns = kit::weapons();
    for (int i = 0; i < 9; ++i) {
        std::string label9 =
            i < static_cast<int>(guns.size()) ? std::string(guns[static_cast<size_t>(i)].tag) : "-";
        labels.slotButtons.push_back(
            &button(store, "btn" + std::to_string(i), label9, anchor::Left,
                    {20.0f + static_cast<float>(i % 5) * 132, -44.0f + static_cast<float>(i / 5) * 80},
                    {124, 70}, slots[i])
                 .gameObject());
    }
    button(
        store, "closestore", "CLOSE", anchor::Bottom, {100, -16}, {180, 50}, [&ws] { ws.closestore(); },
        palette::Danger);
    button(store, "startstore", "CHOOSER", anchor::Bottom, {-100, -16}, {180, 50},
           [&ws] { ws.startstore(); });
    store.setActive(false);
    ws.storeclose = &store;
    // The armoury lists the guns carried, a press takes one; GUNS at the top opens the chooser.
    button(weaponsObj, "storeopen", "ARMOURY", anchor::Right, {0, 0}, {150, 56}, [&ws] { ws.storeopen(); });

    GameObject& hud = canvas(e, "HUD", 2);
    hudElements(hud, gc, hud.addComponent<LoadoutLabels>());
    GameObject& panels = canvas(e, "MissionPanels", 3);
    missionPanels(panels, gc);
    GameObject& brief = canvas(e, "BriefingCanvas", 4);
    briefing(e, brief, location);
}

}  // namespace scenes
