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

// Hangs the bar 2.25 above the enemy's origin as a child, so it moves with the soldier. The
// EnemyHealthBar component goes on the enemy itself, not on the bar, and gets pointers to the
// holder, which carries the frame and the fill together, and to the fill image alone.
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
    onPhone(line, anchor::Bottom, {0, at.y < -60 ? -70.0f : -12.0f}, {380, 44}, 15);
    line.gameObject().setActive(false);
    return line;
}

// The win, fail and pause panels of the mission controller, in that order.
void missionPanels(GameObject& ui, gameController& gc) {
    GameObject& win = panel(ui, "WinPanel", anchor::Center, {}, {620, 420});
    onPhone(win, anchor::Center, {}, {440, 300});
    onPhone(text(win, "win title", "MISSION COMPLETE", anchor::Top, {0, 40}, {560, 60}, 42,
                 engine::TextAlign::Center, palette::Accent),
            anchor::Top, {0, 12}, {400, 32}, 24);
    gc.score = &text(win, "score", "", anchor::Top, {0, 120}, {560, 40}, 28, engine::TextAlign::Center,
                     palette::Cash);
    onPhone(*gc.score, anchor::Top, {0, 52}, {400, 24}, 17);
    gc.score1 = &text(win, "score1", "", anchor::Top, {0, 170}, {560, 40}, 28, engine::TextAlign::Center,
                      palette::Cash);
    onPhone(*gc.score1, anchor::Top, {0, 80}, {400, 24}, 17);
    onPhone(button(
                win, "nextlevel", "NEXT LEVEL", anchor::Bottom, {0, -110}, {280, 60},
                [&gc] { gc.nextlevel(); }, palette::Accent),
            anchor::Bottom, {0, -70}, {240, 54}, 20);
    // The panels' last row on a phone: two buttons side by side.
    auto lastRow = [](engine::Button& b, float x) { onPhone(b, anchor::Bottom, {x, -12}, {170, 50}, 18); };
    lastRow(button(win, "restart", "REPLAY", anchor::Bottom, {-150, -30}, {240, 56}, [&gc] { gc.restart(); }),
            -92);
    lastRow(button(win, "home", "HOME", anchor::Bottom, {150, -30}, {240, 56}, [&gc] { gc.home(); }), 92);

    GameObject& fail = panel(ui, "FailPanel", anchor::Center, {}, {620, 420});
    onPhone(fail, anchor::Center, {}, {440, 300});
    auto& failSkip = fail.addComponent<SkipOffer>();
    failSkip.title = &text(fail, "fail title", "MISSION FAILED", anchor::Top, {0, 40}, {560, 60}, 42,
                           engine::TextAlign::Center, {0.9f, 0.3f, 0.25f, 1});
    onPhone(*failSkip.title, anchor::Top, {0, 12}, {400, 32}, 24);
    failSkip.skipButton =
        &button(fail, "skipwatch", "SKIP LEVEL: WATCH VIDEO", anchor::Bottom, {0, -110}, {380, 60}, [&gc] {
             gc.skipwatch();
         }).gameObject();
    onPhone(*failSkip.skipButton, anchor::Bottom, {0, -70}, {320, 54}, 16);
    failSkip.skippedLine = &skippedLine(fail, {0, -110});
    lastRow(
        button(fail, "restart", "REPLAY", anchor::Bottom, {-150, -30}, {240, 56}, [&gc] { gc.restart(); }),
        -92);
    lastRow(button(fail, "home", "HOME", anchor::Bottom, {150, -30}, {240, 56}, [&gc] { gc.home(); }), 92);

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
    // On a phone: low in the middle, above the armoury button, clear of both thumbs' controls.
    onPhone(gun, anchor::Bottom, {-40, -60}, {204, 44});
    c.weaponPanel = &gun;
    GameObject& icon = panel(gun, "weapon icon", anchor::Left, {8, 0}, {90, 40}, {0, 0, 0, 0});
    onPhone(icon, anchor::Left, {4, 0}, {45, 20});
    const char* parts[4] = {"icon barrel", "icon body", "icon grip", "icon magazine"};
    for (size_t i = 0; i < 4; ++i)
        c.iconParts[i] = &image(icon, parts[i], anchor::TopLeft, {}, {10, 10}, {0.85f, 0.88f, 0.9f, 1});
    c.weaponName = &text(gun, "weaponName", "", anchor::TopLeft, {106, 4}, {120, 24}, 18,
                         engine::TextAlign::Left, palette::Accent);
    onPhone(*c.weaponName, anchor::TopLeft, {54, 2}, {84, 20}, 13);
    c.reloadText = &text(gun, "reloadText", "", anchor::BottomLeft, {106, -4}, {130, 24}, 15,
                         engine::TextAlign::Left, {1, 0.8f, 0.4f, 1});
    onPhone(*c.reloadText, anchor::BottomLeft, {54, -2}, {90, 18}, 12);
    c.ammoText = &text(gun, "ammoText", "", anchor::Right, {-62, 0}, {80, 50}, 38, engine::TextAlign::Right);
    onPhone(*c.ammoText, anchor::Right, {-36, 0}, {50, 36}, 24);
    onPhone(text(gun, "ammo slash", "/", anchor::Right, {-42, 4}, {20, 40}, 26, engine::TextAlign::Center,
                 {1, 1, 1, 0.6f}),
            anchor::Right, {-26, 2}, {12, 26}, 16);
    c.reserveSign = &image(gun, "reserveAmmo", anchor::Right, {-8, 4}, {34, 20}, {1, 1, 1, 0.75f},
                           engine::ImageShape::Infinity);
    onPhone(*c.reserveSign, anchor::Right, {-4, 2}, {22, 14});
    c.reloadBar = &image(gun, "reloadBar", anchor::BottomLeft, {0, 0}, {330, 5}, palette::Accent);
    onPhone(*c.reloadBar, anchor::BottomLeft, {}, {204, 3});

    GameObject& kills =
        panel(hud, "KillCounter", anchor::Top, {0, 10}, {210, 50}, {0.03f, 0.04f, 0.05f, 0.62f});
    kills.getComponent<engine::RectTransform>()->keepClearOfAds = true;
    // On a phone right of the middle, so that the banner of the top-left corner keeps its place.
    onPhone(kills, anchor::Top, {70, 6}, {120, 40});
    c.killCounter = &kills;
    onPhone(text(kills, "kills caption", "KILLS", anchor::Left, {12, 0}, {70, 40}, 18,
                 engine::TextAlign::Left, {1, 1, 1, 0.7f}),
            anchor::Left, {8, 0}, {44, 30}, 12);
    c.killsText = &text(kills, "killsText", "", anchor::Right, {-12, 0}, {120, 44}, 32,
                        engine::TextAlign::Right, palette::Accent);
    onPhone(*c.killsText, anchor::Right, {-8, 0}, {64, 34}, 22);

    c.hitMarker = &image(hud, "hitMarker", anchor::Center, {}, {38, 38}, {1, 1, 1, 0.95f},
                         engine::ImageShape::HitMarker);
    c.killMarker = &image(hud, "killMarker", anchor::Center, {}, {62, 62}, {1, 0.2f, 0.15f, 1},
                          engine::ImageShape::HitMarker);
    c.lowHealthText = &text(hud, "lowHealth", "LOW HEALTH - FIND COVER", anchor::BottomLeft, {20, -54},
                            {320, 26}, 18, engine::TextAlign::Left, {1, 0.3f, 0.25f, 1});
    onPhone(*c.lowHealthText, anchor::BottomLeft, {8, -28}, {200, 18}, 13);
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
    onPhone(hpObj, anchor::BottomLeft, {8, -8}, {180, 16});
    auto& hp = hpObj.addComponent<PlayerHP>();
    hp.healthBar = &image(hpObj, "healthBar", anchor::Left, {4, 0}, {312, 20}, {0.2f, 0.8f, 0.3f, 1});
    onPhone(*hp.healthBar, anchor::Left, {2, 0}, {176, 12});

    combatHud(hud, cross, hp);

    GameObject& finishObj = panel(hud, "Finish", anchor::Center, {}, {560, 360});
    onPhone(finishObj, anchor::Center, {}, {420, 220});
    popup(finishObj);
    auto& finish = finishObj.addComponent<Finish>();
    auto& finishSkip = finishObj.addComponent<SkipOffer>();
    finishSkip.title = &text(finishObj, "finish title", "YOU ARE DOWN", anchor::Top, {0, 40}, {500, 60}, 40,
                             engine::TextAlign::Center, {0.9f, 0.3f, 0.25f, 1});
    onPhone(*finishSkip.title, anchor::Top, {0, 12}, {380, 32}, 24);
    onPhone(button(
                finishObj, "OnReplay", "REPLAY", anchor::Center, {-130, 20}, {220, 60},
                [&finish] { finish.OnReplay(); }, palette::Accent),
            anchor::Center, {-92, -6}, {170, 54}, 18);
    onPhone(button(finishObj, "OnLoadHome", "HOME", anchor::Center, {130, 20}, {220, 60},
                   [&finish] { finish.OnLoadHome(); }),
            anchor::Center, {92, -6}, {170, 54}, 18);
    finishSkip.skipButton = &button(finishObj, "skipwatch", "SKIP LEVEL: WATCH VIDEO", anchor::Bottom,
                                    {0, -30}, {380, 56}, [&gc] { gc.skipwatch(); })
                                 .gameObject();
    onPhone(*finishSkip.skipButton, anchor::Bottom, {0, -12}, {320, 50}, 16);
    finishSkip.skippedLine = &skippedLine(finishObj, {0, -30});

    GameObject& pauseObj = panel(hud, "Pause", anchor::Center, {0, 20}, {520, 480});
    // On a phone the four buttons stand in one column that fits the screen's height.
    onPhone(pauseObj, anchor::Center, {}, {300, 272});
    popup(pauseObj);
    auto& kitPause = pauseObj.addComponent<Pause>();
    onPhone(text(pauseObj, "kit pause title", "PAUSED", anchor::Top, {0, 30}, {480, 60}, 42,
                 engine::TextAlign::Center, palette::Accent),
            anchor::Top, {0, 6}, {280, 32}, 24);
    auto pauseRow = [](engine::Button& b, float top) { onPhone(b, anchor::Top, {0, top}, {260, 52}, 18); };
    pauseRow(button(
                 pauseObj, "OnResume", "RESUME", anchor::Center, {0, -84}, {260, 60},
                 [&kitPause] { kitPause.OnResume(); }, palette::Accent),
             44);
    pauseRow(button(pauseObj, "OnReplay", "REPLAY", anchor::Center, {0, -14}, {260, 56},
                    [&kitPause] { kitPause.OnReplay(); }),
             100);
    pauseRow(button(pauseObj, "OnLoadHome", "HOME", anchor::Center, {0, 52}, {260, 56},
                    [&kitPause] { kitPause.OnLoadHome(); }),
             156);
    // Giving a level up opens the fail panel, where a rewarded video can still skip it.
    pauseRow(button(
                 pauseObj, "fail", "GIVE UP", anchor::Center, {0, 118}, {260, 56},
                 [&kitPause, &gc] {
                     kitPause.hide();
                     gc.fail();
                 },
                 palette::Danger),
             212);

    GameObject& chooserObj = panel(hud, "WeaponChooseDesktop", anchor::Center, {}, {900, 260});
    onPhone(chooserObj, anchor::Center, {}, {620, 180});
    popup(chooserObj);
    auto& chooser = chooserObj.addComponent<WeaponChooseDesktop>();
    const auto& guns = kit::weapons();
    for (size_t i = 0; i < guns.size(); ++i) {
        auto& b = button(chooserObj, "slot " + std::to_string(i), std::string(guns[i].tag), anchor::Left,
                         {20.0f + static_cast<float>(i) * 124, -20}, {116, 80}, nullptr);
        const float slotW = (620.0f - 16) / static_cast<float>(guns.size());
        onPhone(b, anchor::Left, {8 + static_cast<float>(i) * slotW + 2, -26}, {slotW - 4, 64}, 13);
        chooser.buttons.push_back(&b);
        labels.slotButtons.push_back(&b.gameObject());
    }
    onPhone(button(
                chooserObj, "WeaponChooseFinishRequest", "DONE", anchor::Bottom, {0, -24}, {200, 56},
                [] { Events::WeaponChooseFinishRequest.call(); }, palette::Accent),
            anchor::Bottom, {0, -10}, {170, 50}, 18);
}

// The share of the mission's haze that the briefing's pass looks through.
constexpr float kBriefingHaze = 0.5f;

// The briefing: the camera passes over the mission's ground while the target and the orders are typed
// on dark bands across the top and the bottom, with the place itself between them.
void briefing(engine::Engine& e, GameObject& ui, int location) {
    auto& camObj = e.createObject("BriefingCamera");
    camObj.addComponent<BriefingFlyover>().startDegrees =
        state::locationOrCity(location).briefingStartDegrees;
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
    // On a phone the bands run the screen's whole width: the orders on the left, SKIP at the right.
    onPhone(panel(panelObj, "BriefingTop", anchor::Top, {0, 0}, {1280, 130}, {0.02f, 0.04f, 0.03f, 0.85f}),
            anchor::Top, {}, {2400, 60});
    onPhone(
        panel(panelObj, "BriefingBottom", anchor::Bottom, {0, 0}, {1280, 250}, {0.02f, 0.04f, 0.03f, 0.85f}),
        anchor::Bottom, {}, {2400, 124});
    auto& start = e.createObject("Briefing").addComponent<startcamera>();
    start.startGO = &camObj;
    start.startGOtext = &panelObj;
    start.startext = &text(panelObj, "startext", "", anchor::Top, {0, 40}, {900, 60}, 40,
                           engine::TextAlign::Center, palette::Accent);
    onPhone(*start.startext, anchor::Top, {0, 12}, {600, 36}, 24);
    start.textComp =
        &text(panelObj, "textComp", "", anchor::Bottom, {0, -20}, {900, 220}, 28, engine::TextAlign::Left);
    onPhone(*start.textComp, anchor::BottomLeft, {16, -8}, {470, 108}, 14);
    start.typeSound1 = clip("type");
    onPhone(button(
                panelObj, "canvass", "SKIP", anchor::BottomRight, {-30, -30}, {180, 60},
                [&start] { start.canvass(); }, palette::Accent),
            anchor::BottomRight, {-12, -12}, {124, 56}, 20);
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
    // On a phone under the banner of the top-left corner.
    onPhone(*gc.score2, anchor::TopLeft, {8, 54}, {150, 28}, 15);
    gc.enemiesLeft = &text(controls, "enemiesLeft", "", anchor::Top, {0, 16}, {360, 40}, 30,
                           engine::TextAlign::Center, palette::Accent);
    // The combat HUD's kill counter shows the same count; this text stays for what reads it.
    gc.enemiesLeft->setEnabled(false);
    auto& label =
        text(controls, "levelLabel", "", anchor::TopLeft, {20, 96}, {360, 30}, 22, engine::TextAlign::Left);
    label.gameObject().addComponent<Autolevelupdate>().levelname = &label;
    onPhone(label, anchor::TopLeft, {8, 86}, {240, 18}, 13);
    // One pause button; it asks the kit to pause, as Escape, Start and the touch control do.
    auto& pauseBtn = button(controls, "pause", "II", anchor::TopRight, {-20, 70}, {64, 64}, nullptr);
    onPhone(pauseBtn, anchor::TopRight, {-8, 6}, {52, 48}, 20);
    pauseBtn.gameObject().addComponent<kit::PauseButton>();
    auto& chooseBtn =
        button(controls, "WeaponChoose", "GUNS", anchor::TopRight, {-94, 70}, {84, 64}, nullptr);
    chooseBtn.gameObject().addComponent<kit::WeaponChooseButton>();
    onPhone(chooseBtn, anchor::TopRight, {-66, 6}, {64, 48}, 16);

    // The help and the armoury open over the HUD, so nothing of the fight draws over them.
    GameObject& popUps = canvas(e, "MissionPopUps", 3);
    GameObject& helpOverlay = popup(panel(popUps, "HelpOverlay", anchor::Center, {}, {760, 420}));
    onPhone(helpOverlay, anchor::Center, {}, {560, 280});
    onPhone(
        text(helpOverlay, "help text",
             "WASD move, mouse look, left click fire, right click aim,\nR reload, Shift run, Space jump, C "
             "crouch,\n"
             "1-9 weapons, Esc pause. Clear every target to win.",
             anchor::Center, {0, -30}, {720, 240}, 24),
        anchor::Center, {0, -26}, {520, 180}, 16);
    auto& help = controllerObj.addComponent<HELPBTN>();
    auto& pauseRouter = controllerObj.addComponent<MissionPauseRouter>();
    pauseRouter.controller = &gc;
    pauseRouter.help = &help;
    help.openclose = &helpOverlay;
    onPhone(button(helpOverlay, "help_close", "GOT IT", anchor::Bottom, {0, -30}, {200, 56},
                   [&help] { help.help_close(); }),
            anchor::Bottom, {0, -12}, {170, 50}, 18);
    gc.helpbtnz = &button(controls, "help_open", "?", anchor::TopRight, {-188, 70}, {64, 64}, [&help] {
                       help.help_open();
                   }).gameObject();
    onPhone(*gc.helpbtnz, anchor::TopRight, {-136, 6}, {48, 48}, 20);

    // Direct weapon buttons and the in-mission store panel, outside the canvas manager.
    GameObject& weaponsObj =
        panel(controls, "weaponselect", anchor::BottomRight, {-20, -20}, {600, 64}, {0, 0, 0, 0});
    onPhone(weaponsObj, anchor::Bottom, {-40, -6}, {130, 48});
    auto& ws = weaponsObj.addComponent<weaponselect>();
    auto& labels = weaponsObj.addComponent<LoadoutLabels>();
    GameObject& store = popup(panel(popUps, "storeclose", anchor::Center, {}, {700, 300}));
    onPhone(store, anchor::Center, {}, {600, 260});
    onPhone(text(store, "store title", "ARMOURY", anchor::Top, {0, 20}, {600, 50}, 34,
                 engine::TextAlign::Center, palette::Accent),
            anchor::Top, {0, 8}, {400, 28}, 20);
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
        onPhone(*labels.slotButtons.back(), anchor::Left,
                {10.0f + static_cast<float>(i % 5) * 116, -50.0f + static_cast<float>(i / 5) * 60}, {110, 54},
                13);
    }
    onPhone(button(
                store, "closestore", "CLOSE", anchor::Bottom, {100, -16}, {180, 50},
                [&ws] { ws.closestore(); }, palette::Danger),
            anchor::Bottom, {90, -10}, {160, 48}, 17);
    onPhone(button(store, "startstore", "CHOOSER", anchor::Bottom, {-100, -16}, {180, 50},
                   [&ws] { ws.startstore(); }),
            anchor::Bottom, {-90, -10}, {160, 48}, 17);
    store.setActive(false);
    ws.storeclose = &store;
    // The armoury lists the guns carried, a press takes one; GUNS at the top opens the chooser.
    onPhone(button(weaponsObj, "storeopen", "ARMOURY", anchor::Right, {0, 0}, {150, 56},
                   [&ws] { ws.storeopen(); }),
            anchor::Right, {}, {130, 48}, 16);

    GameObject& hud = canvas(e, "HUD", 2);
    hudElements(hud, gc, hud.addComponent<LoadoutLabels>());
    GameObject& panels = canvas(e, "MissionPanels", 3);
    missionPanels(panels, gc);
    GameObject& brief = canvas(e, "BriefingCanvas", 4);
    briefing(e, brief, location);
}

}  // namespace scenes
