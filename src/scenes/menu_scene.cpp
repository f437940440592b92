// Main menu scene content and wiring.
#include "scenes/menu_scene.h"

#include <functional>
#include <string>
#include <vector>

#include "menu/achi.h"
#include "menu/autolevelupdate.h"
#include "menu/autoscore_updates.h"
#include "menu/destruct.h"
#include "menu/level_marks.h"
#include "menu/mainmenu.h"
#include "menu/menu_music.h"
#include "menu/scripttt.h"
#include "menu/settings_panel.h"
#include "menu/soundsbtn.h"
#include "menu/touch_layout_editor.h"
#include "menu/weapon_choose.h"
#include "platform/kit/canvas_manager.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/weapon_catalog.h"
#include "scenes/menu_backdrop.h"
#include "scenes/menu_glue.h"
#include "scenes/services.h"
#include "scenes/shop_screens.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {

using engine::Handle;
using engine::Vec2;

GameObject& screen(GameObject& canvasObj, const char* name, bool active = false) {
    GameObject& s = fullPanel(canvasObj, name, {0, 0, 0, 0});
    s.setActive(active);
    return s;
}

void title(GameObject& parent, const std::string& t, float y = 70) {
    text(parent, "title", t, anchor::Top, {0, y}, {900, 70}, 46, engine::TextAlign::Center, palette::Accent);
}

void buildHome(GameObject& home, mainmenu& m) {
    title(home, "IRON VIPER RAID", 110);
    text(home, "subtitle", "Four fronts. 160 levels each. One commando.", anchor::Top, {0, 165}, {900, 40},
         24);
    Vec2 size{300, 64};
    button(
        home, "play", "PLAY", anchor::Center, {0, -40}, size, [&m] { m.play(); }, palette::Accent, 32);
    button(home, "weaponz", "WEAPONS", anchor::Center, {0, 40}, size, [&m] { m.weaponz(); });
    button(home, "setting", "SETTINGS", anchor::Center, {0, 120}, size, [&m] { m.setting(); });
    button(
        home, "quit", "QUIT", anchor::Center, {0, 200}, size, [&m] { m.quit(); }, palette::Danger);
    linkButton(home, "rateus", "Rate us", anchor::BottomLeft, {340, -20}, {150, 44}, [&m] { m.rateus(); });
    linkButton(home, "moreus", "More games", anchor::BottomLeft, {500, -20}, {190, 44}, [&m] { m.moreus(); });
    button(home, "shareus", "Share", anchor::BottomRight, {-340, -20}, {130, 44}, [&m] { m.shareus(); });
    // The maker's other games: pages outside this game, not modes of it.
    text(home, "other games", "OUR OTHER GAMES", anchor::Right, {-20, -100}, {220, 28}, 17,
         engine::TextAlign::Left, {1, 1, 1, 0.75f});
    linkButton(home, "ads1", "Desert Storm", anchor::Right, {-20, -60}, {220, 44}, [&m] { m.ads1(); });
    linkButton(home, "ads2", "Jungle Strike", anchor::Right, {-20, 0}, {220, 44}, [&m] { m.ads2(); });
    linkButton(home, "ads3", "Naval Assault", anchor::Right, {-20, 60}, {220, 44}, [&m] { m.ads3(); });
    button(home, "gunpanel", "GUN SHOP", anchor::Left, {20, 0}, {200, 56}, [&m] { m.gunpanel(); });
    auto& ach = text(home, "ACHI", "0", anchor::Left, {20, 60}, {200, 36}, 24);
    ach.gameObject().addComponent<ACHI>();
    text(home, "achi caption", "Completion score", anchor::Left, {20, 90}, {200, 30}, 18);
    // A news card the player may dismiss; it comes back with the next visit to the menu.
    GameObject& news = panel(home, "news", anchor::Right, {-20, 160}, {260, 96});
    text(news, "news text", "New front open: the Beach, 160 levels by the sea.", anchor::Center, {-14, 0},
         {220, 80}, 17);
    auto& destruct = news.addComponent<Destruct>();
    button(news, "DestroyCurrentPanel", "x", anchor::TopRight, {-4, 4}, {30, 30},
           [&destruct] { destruct.DestroyCurrentPanel(); });
}

void buildLevelGrid(GameObject& grid, mainmenu& m) {
    m.levettoptext = &text(grid, "levettoptext", "Levels", anchor::Top, {0, 70}, {900, 60}, 40,
                           engine::TextAlign::Center, palette::Accent);
    GameObject& lvls = panel(grid, "lvls", anchor::Center, {0, -10}, {1140, 440}, {0, 0, 0, 0});
    m.lvls = &lvls;
    // 16 columns by 10 rows; child i is level i + 1.
    for (int i = 0; i < 160; ++i) {
        int col = i % 16, row = i / 16;
        Vec2 pos{-532.5f + static_cast<float>(col) * 71, -198.0f + static_cast<float>(row) * 44};
        auto& b = button(
            lvls, "Level " + std::to_string(i + 1), std::to_string(i + 1), anchor::Center, pos, {64, 42},
            [&m, i] { m.levelselection(i + 1); }, palette::Button, 20);
        b.interactable = false;
        image(b.gameObject(), "lock", anchor::BottomRight, {-3, -3}, {14, 16}, {0.9f, 0.9f, 0.85f, 0.75f},
              engine::ImageShape::Lock);
        image(b.gameObject(), "tick", anchor::BottomRight, {-3, -3}, {16, 16}, {0.45f, 0.95f, 0.4f, 1},
              engine::ImageShape::Tick);
        image(b.gameObject(), "next", anchor::Center, {}, {70, 48}, palette::Accent,
              engine::ImageShape::Frame);
    }
    grid.addComponent<LevelMarks>().lvls = &lvls;
    // Bottom controls sit above the 50-pixel banner slots of the bottom edge.
    button(grid, "back", "< Locations", anchor::Bottom, {-200, -70}, {200, 50}, [&m] { m.back(); });
    button(grid, "backtomain", "Home", anchor::Bottom, {0, -70}, {160, 50}, [&m] { m.backtomain(); });
    auto& cash = cashDisplay(grid, "autoscore", anchor::TopRight, {-20, 60}, {280, 38}, 24);
    cash.gameObject().addComponent<autoscoreUpdates>().totalScore = &cash;
}

void buildLocations(GameObject& loc, mainmenu& m) {
    title(loc, "CHOOSE YOUR FRONT");
    struct L {
        const char* op;
        const char* label;
        std::function<void()> call;
        engine::Color color;
    };
    mainmenu* mp = &m;
    const L ls[] = {{"city", "CITY", [mp] { mp->city(); }, {0.3f, 0.32f, 0.38f, 0.95f}},
                    {"desertlevels", "DESERT", [mp] { mp->desertlevels(); }, {0.62f, 0.48f, 0.26f, 0.95f}},
                    {"jungle", "JUNGLE", [mp] { mp->jungle(); }, {0.18f, 0.4f, 0.18f, 0.95f}},
                    {"water", "BEACH", [mp] { mp->water(); }, {0.18f, 0.42f, 0.6f, 0.95f}}};
    for (int i = 0; i < 4; ++i)
        button(loc, ls[i].op, ls[i].label, anchor::Center, {-450.0f + static_cast<float>(i) * 300, 0},
               {260, 200}, ls[i].call, ls[i].color, 34);
    button(loc, "backtomain", "Home", anchor::Bottom, {0, -70}, {160, 50}, [&m] { m.backtomain(); });
}

void buildQuit(GameObject& q, mainmenu& m) {
    GameObject& box = panel(q, "quit box", anchor::Center, {0, 0}, {520, 260});
    text(box, "question", "Leave the battlefield?", anchor::Top, {0, 40}, {480, 50}, 32);
    button(
        box, "yes", "YES", anchor::Bottom, {-110, -40}, {180, 60}, [&m] { m.yes(); }, palette::Danger);
    button(box, "no", "NO", anchor::Bottom, {110, -40}, {180, 60}, [&m] { m.no(); });
    // Before leaving, the maker's other games.
    // Right of the medium banner slot of the bottom-left corner.
    GameObject& more = panel(q, "more games", anchor::Center, {60, 200}, {770, 110});
    text(more, "more games title", "More games from our studio", anchor::Top, {0, 8}, {730, 30}, 20);
    auto& links = more.addComponent<scripttt>();
    const char* names[4] = {"Sky Sniper", "Tank Battle", "City Commando", "Frontline Hero"};
    void (scripttt::*ops[4])() = {&scripttt::ads1, &scripttt::ads2, &scripttt::ads3, &scripttt::ads4};
    for (int i = 0; i < 4; ++i)
        linkButton(
            more, "ads" + std::to_string(i + 1), names[i], anchor::Bottom,
            {-282 + static_cast<float>(i) * 188, -12}, {180, 44}, [&links, op = ops[i]] { (links.*op)(); },
            15);
}

void buildWeaponScreen(GameObject& ws, mainmenu& m) {
    title(ws, "CHOOSE YOUR GUN");
    GameObject& chooserObj = panel(ws, "WeaponChoose", anchor::Center, {-200, 20}, {560, 420});
    auto& chooser = chooserObj.addComponent<WeaponChoose>();
    chooser.infoText = &text(chooserObj, "infoText", "", anchor::Top, {0, 30}, {500, 50}, 34,
                             engine::TextAlign::Center, palette::Accent);
    const auto& guns = kit::weapons();
    for (size_t i = 0; i < guns.size(); ++i) {
        GameObject& g = panel(chooserObj, "gun " + std::to_string(i), anchor::Center, {0, -10}, {360, 120},
                              {0.15f + 0.08f * i, 0.2f, 0.22f, 1});
        g.setTag(std::string(guns[i].tag));
        text(g, "gun name", std::string(guns[i].tag), anchor::Center, {}, {340, 60}, 30);
        chooser.weapons.push_back(&g);
    }
    // The menu stores "Gunz" = 1 at every start: the chooser opens on that gun, the free one, so the gun
    // shown, the buy panel beside it and the kit's saved weapon agree.
    chooser.weaponIndex = kit::defaultWeaponIndex();
    button(chooserObj, "OnPrevious", "<", anchor::Left, {20, 0}, {70, 70},
           [&chooser] { chooser.OnPrevious(); });
    button(chooserObj, "OnNext", ">", anchor::Right, {-20, 0}, {70, 70}, [&chooser] { chooser.OnNext(); });
    button(
        chooserObj, "OnPlay", "PLAY", anchor::Bottom, {100, -24}, {180, 56}, [&chooser] { chooser.OnPlay(); },
        palette::Accent);
    button(chooserObj, "OnBack", "BACK", anchor::Bottom, {-100, -24}, {180, 56},
           [&chooser] { chooser.OnBack(); });
    buildCashGunPanel(ws);
    button(ws, "backfromGunSelection", "Home", anchor::Bottom, {0, -70}, {160, 50},
           [&m] { m.backfromGunSelection(); });
    // The chooser is a canvas element: it starts hidden and subscribed; the weapon screen shows it.
    ws.addComponent<kit::CanvasManager>();
    ws.addComponent<ShowChooserOnEnable>().chooser = &chooser;
    ws.addComponent<MenuRequestRouter>().menu = &m;
}

struct SettingRow {
    SettingsPanel::Setting setting;
    const char* label;
    const char* name;
    bool isSwitch;
};

constexpr float kSettingsTop = 84, kSettingsRow = 50;

void settingCaption(GameObject& box, const char* label, float y) {
    text(box, std::string(label) + " caption", label, anchor::TopLeft, {40, y}, {300, 42}, 24,
         engine::TextAlign::Left);
}

// Rows from `firstRow` down: a switch is one button showing its value, a stepped setting has - and +.
void settingRows(GameObject& box, SettingsPanel& panelScript, const std::vector<SettingRow>& rows,
                 int firstRow) {
    using Setting = SettingsPanel::Setting;
    SettingsPanel* sp = &panelScript;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SettingRow& r = rows[i];
        float y = kSettingsTop + kSettingsRow * float(int(i) + firstRow);
        settingCaption(box, r.label, y);
        Setting which = r.setting;
        if (r.isSwitch) {
            auto& b = button(
                box, r.name, "", anchor::TopRight, {-40, y}, {260, 42}, [sp, which] { sp->change(which, 1); },
                palette::Button, 22);
            panelScript.values[size_t(which)] =
                &text(b.gameObject(), std::string(r.name) + " value", "", anchor::Center, {}, {240, 40}, 22);
            continue;
        }
        button(
            box, std::string(r.name) + "-", "-", anchor::TopRight, {-246, y}, {54, 42},
            [sp, which] { sp->change(which, -1); }, palette::Button, 28);
        panelScript.values[size_t(which)] =
            &text(box, std::string(r.name) + " value", "", anchor::TopRight, {-108, y}, {132, 42}, 24,
                  engine::TextAlign::Center, palette::Accent);
        button(
            box, std::string(r.name) + "+", "+", anchor::TopRight, {-40, y}, {54, 42},
            [sp, which] { sp->change(which, 1); }, palette::Button, 28);
    }
}

// The touch buttons' layout editor over the whole screen: the buttons where a mission shows them, and a
// row of its own controls along the top.
GameObject& buildTouchLayoutEditor(GameObject& s, GameObject& controlsBox) {
    GameObject& ed = popup(fullPanel(s, "touch layout editor", {0.05f, 0.07f, 0.06f, 0.9f}), false);
    auto& editor = ed.addComponent<TouchLayoutEditor>();
    for (const kit::TouchButtonPlace& p : kit::designedTouchButtons()) {
        engine::Image& circle = image(ed, std::string("layout ") + p.label, anchor::TopLeft, {}, {80, 80},
                                      {0, 0, 0, 0.45f}, engine::ImageShape::Circle);
        engine::Text& label = text(circle.gameObject(), std::string("layout ") + p.label + " label", p.label,
                                   anchor::Center, {}, {160, 40}, 20);
        editor.shown.push_back({p.label, &circle, &label});
    }
    text(ed, "layout hint", "Drag a button to move it", anchor::Top, {0, 14}, {700, 40}, 26);
    editor.chosenText = &text(ed, "layout chosen", "", anchor::Top, {0, 120}, {700, 36}, 22,
                              engine::TextAlign::Center, palette::Accent);
    TouchLayoutEditor* te = &editor;
    struct Control {
        const char* name;
        const char* label;
        float x, w;
        std::function<void()> press;
    };
    const Control controls[] = {
        {"layoutSmaller", "SIZE -", -450, 120, [te] { te->resize(-1); }},
        {"layoutBigger", "SIZE +", -320, 120, [te] { te->resize(1); }},
        {"layoutFainter", "FAINTER", -180, 140, [te] { te->fade(-1); }},
        {"layoutBolder", "BOLDER", -30, 140, [te] { te->fade(1); }},
        {"layoutReset", "RESET", 120, 140, [te] { te->reset(); }},
    };
    for (const Control& c : controls)
        button(ed, c.name, c.label, anchor::Top, {c.x, 62}, {c.w, 50}, c.press, palette::Button, 22);
    button(
        ed, "layoutDone", "DONE", anchor::Top, {280, 62}, {150, 50},
        [&ed, &controlsBox] {
            ed.setActive(false);
            controlsBox.setActive(true);
        },
        palette::Accent, 22);
    ed.setActive(false);
    return ed;
}

// The touch play settings in a box of their own over the settings: the touch look and aiming look, the
// aim button held or switched, aim assist, automatic fire, vibration and the layout editor.
void buildControlSettings(GameObject& s, GameObject& settingsBox) {
    GameObject& box = popup(panel(s, "controls box", anchor::Center, {0, 0}, {760, 600}));
    text(box, "controls title", "TOUCH CONTROLS", anchor::Top, {0, 16}, {500, 50}, 36,
         engine::TextAlign::Center, palette::Accent);
    using Setting = SettingsPanel::Setting;
    settingRows(box, box.addComponent<SettingsPanel>(),
                {{Setting::TouchLook, "Touch look", "touchLook", false},
                 {Setting::TouchAimLook, "Touch aiming look", "touchAim", false},
                 {Setting::AimHold, "Aim button", "aimHold", true},
                 {Setting::AimAssist, "Aim assist", "aimAssist", true},
                 {Setting::AutoShot, "Auto fire", "autoShot", true},
                 {Setting::Haptics, "Vibration", "haptics", true}},
                0);
    GameObject& editor = buildTouchLayoutEditor(s, box);
    settingCaption(box, "Button layout", kSettingsTop + kSettingsRow * 6);
    button(
        box, "layout", "EDIT", anchor::TopRight, {-40, kSettingsTop + kSettingsRow * 6}, {260, 42},
        [&box, &editor] {
            box.setActive(false);
            editor.setActive(true);
        },
        palette::Button, 22);
    button(box, "controlsBack", "Back", anchor::Bottom, {0, -18}, {200, 52}, [&box, &settingsBox] {
        box.setActive(false);
        settingsBox.setActive(true);
    });
    box.setActive(false);
    button(settingsBox, "controls", "Touch...", anchor::Bottom, {-240, -18}, {200, 52}, [&box, &settingsBox] {
        settingsBox.setActive(false);
        box.setActive(true);
    });
}

// The toggle sits on an object that is active from the menu's first frame, so the stored choice sets
// the volume at once, not only once the settings screen has been opened.
void buildSettings(GameObject& s, mainmenu& m, soundsbtn& toggle) {
    GameObject& box = panel(s, "settings box", anchor::Center, {0, 0}, {760, 600});
    text(box, "settings title", "SETTINGS", anchor::Top, {0, 16}, {500, 50}, 36, engine::TextAlign::Center,
         palette::Accent);
    settingCaption(box, "Sound", kSettingsTop);
    auto& on = button(
        box, "soundon", "Sound: ON", anchor::TopRight, {-40, kSettingsTop}, {260, 42},
        [&toggle] { toggle.soundon(); }, palette::Button, 22);
    auto& off = button(
        box, "soudoff", "Sound: OFF", anchor::TopRight, {-40, kSettingsTop}, {260, 42},
        [&toggle] { toggle.soudoff(); }, palette::Danger, 22);
    toggle.so = &on.gameObject();
    toggle.sof = &off.gameObject();

    using Setting = SettingsPanel::Setting;
    settingRows(box, box.addComponent<SettingsPanel>(),
                {{Setting::Master, "Master volume", "master", false},
                 {Setting::Music, "Music volume", "music", false},
                 {Setting::Effects, "Effects volume", "effects", false},
                 {Setting::Look, "Look sensitivity", "look", false},
                 {Setting::InvertLook, "Invert look", "invertLook", true},
                 {Setting::FieldOfView, "Field of view", "fov", false},
                 {Setting::Quality, "Graphics quality", "graphicsQuality", true},
                 {Setting::TouchSize, "Touch buttons", "touch", false}},
                1);
    button(box, "settingback", "Close", anchor::Bottom, {0, -18}, {200, 52}, [&m] { m.settingback(); });
    buildControlSettings(s, box);
}

}  // namespace

void buildMainMenu(engine::Engine& e) {
    addPersistentServices(e);
    buildMenuBackdrop(e);

    GameObject& ui = canvas(e, "MenuCanvas", 0);
    auto& menuObj = e.createObject("MainMenuController");
    auto& m = menuObj.addComponent<mainmenu>();
    auto& src = menuObj.addComponent<engine::AudioSource>();
    m.audio = &src;
    m.clip = clip("click");
    e.createObject("MenuMusic").addComponent<MenuMusic>();

    const char* names[7] = {"Home",        "LevelGrid",    "TopBar",  "Locations",
                            "QuitConfirm", "WeaponScreen", "Settings"};
    GameObject* s[7];
    for (int i = 0; i < 7; ++i) {
        s[i] = &screen(ui, names[i], i == 0 || i == 2);
        m.main_.push_back(s[i]);
    }
    // The cash strip is no screen of its own; the quit question and the settings are pop-ups.
    for (int i : {0, 1, 3, 5}) screenPanel(*s[i]);
    popup(*s[4]);
    popup(*s[6]);
    buildHome(*s[0], m);
    buildLevelGrid(*s[1], m);
    // Screen 2 is not switched by the menu: the cash strip along the top.
    m.totalscores = &cashDisplay(*s[2], "totalscores", anchor::Top, {0, 8}, {260, 38}, 24);
    buildLocations(*s[3], m);
    buildQuit(*s[4], m);
    buildWeaponScreen(*s[5], m);
    buildSettings(*s[6], m, menuObj.addComponent<soundsbtn>());

    GameObject& loading = fullPanel(ui, "loading", {0.02f, 0.03f, 0.03f, 0.97f});
    text(loading, "loading text", "LOADING...", anchor::Center, {0, -20}, {600, 60}, 44,
         engine::TextAlign::Center, palette::Accent);
    auto& lvl = text(loading, "levelLabel", "", anchor::Center, {0, 40}, {600, 50}, 30);
    lvl.gameObject().addComponent<Autolevelupdate>().levelname = &lvl;
    loading.setActive(false);
    popup(loading, false);
    m.loading = &loading;

    m.totalscores1 = &cashDisplay(*s[0], "totalscores1", anchor::TopLeft, {20, 60}, {260, 38}, 24);
    m.gunselection = &buildGunShop(ui);
    buildWeaponShops(ui, *s[0], *s[1]);
}

}  // namespace scenes
