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
#include "menu/more_rows_sign.h"
#include "menu/scripttt.h"
#include "menu/settings_panel.h"
#include "menu/soundsbtn.h"
#include "menu/touch_layout_editor.h"
#include "menu/weapon_choose.h"
#include "platform/kit/canvas_manager.h"
#include "platform/kit/control_mapper.h"
#include "platform/kit/weapon_catalog.h"
#include "scenes/menu_backdrop.h"
#include "scenes/menu_routing.h"
#include "scenes/persistent_objects.h"
#include "scenes/shop_screens.h"
#include "scenes/ui_builder.h"

namespace scenes {
namespace {

using engine::Handle;
using engine::Vec2;

// Builds the menu as panels on one canvas and connects their buttons to a shared controller
// component. buildMainMenu creates the controller and the empty panels first, then hands each
// panel to a builder that fills it and captures the controller in the button callbacks. Those
// callbacks run long after the builders return, so the components they refer to must live as long
// as the buttons. The builders also store pointers to labels and panels in the components that use
// them, so a widget cannot be removed without looking for such a pointer.
GameObject& screen(GameObject& canvasObj, const char* name, bool active = false) {
    GameObject& s = fullPanel(canvasObj, name, {0, 0, 0, 0});
    s.setActive(active);
    return s;
}

engine::Text& title(GameObject& parent, const std::string& t, float y = 70) {
    auto& tx = text(parent, "title", t, anchor::Top, {0, y}, {900, 70}, 46, engine::TextAlign::Center,
                    palette::Accent);
    // On a phone the title sits under the banner row, in the gap the banners leave in the middle.
    onPhoneScreen(tx, 0.5f, 0, 54, {300, 30}, 22);
    return tx;
}

// On a phone the home screen is three columns between the banner rows: the shops and the score on the
// left, the title and the main buttons in the middle, the news and the other games on the right.
void buildHome(GameObject& home, mainmenu& m) {
    title(home, "IRON VIPER RAID", 110);
    onPhoneScreen(text(home, "subtitle", "Four fronts. 160 levels each. One commando.", anchor::Top, {0, 165},
                       {900, 40}, 24),
                  0.5f, 0, 82, {300, 16}, 12);
    Vec2 size{300, 64};
    onPhoneScreen(
        button(
            home, "play", "PLAY", anchor::Center, {0, -40}, size, [&m] { m.play(); }, palette::Accent, 32),
        0.5f, 0, 100, {232, 54}, 22);
    onPhoneScreen(button(home, "weaponz", "WEAPONS", anchor::Center, {0, 40}, size, [&m] { m.weaponz(); }),
                  0.5f, -59, 158, {114, 48}, 16);
    onPhoneScreen(button(home, "setting", "SETTINGS", anchor::Center, {0, 120}, size, [&m] { m.setting(); }),
                  0.5f, 59, 158, {114, 48}, 16);
    onPhoneScreen(
        button(
            home, "quit", "QUIT", anchor::Center, {0, 200}, size, [&m] { m.quit(); }, palette::Danger),
        0.5f, -59, 210, {114, 48}, 16);
    onPhoneScreen(linkButton(home, "rateus", "Rate us", anchor::BottomLeft, {340, -20}, {150, 44},
                             [&m] { m.rateus(); }),
                  0.5f, -59, 262, {114, 48}, 14);
    onPhoneScreen(linkButton(home, "moreus", "More games", anchor::BottomLeft, {500, -20}, {190, 44},
                             [&m] { m.moreus(); }),
                  0.5f, 59, 262, {114, 48}, 14);
    onPhoneScreen(
        button(home, "shareus", "Share", anchor::BottomRight, {-340, -20}, {130, 44}, [&m] { m.shareus(); }),
        0.5f, 59, 210, {114, 48}, 16);
    // The maker's other games: pages outside this game, not modes of it.
    onPhoneScreen(text(home, "other games", "OUR OTHER GAMES", anchor::Right, {-20, -100}, {220, 28}, 17,
                       engine::TextAlign::Left, {1, 1, 1, 0.75f}),
                  1, -8, 118, {180, 16}, 12);
    onPhoneScreen(
        linkButton(home, "ads1", "Desert Storm", anchor::Right, {-20, -60}, {220, 44}, [&m] { m.ads1(); }), 1,
        -8, 136, {180, 48}, 15);
    onPhoneScreen(
        linkButton(home, "ads2", "Jungle Strike", anchor::Right, {-20, 0}, {220, 44}, [&m] { m.ads2(); }), 1,
        -8, 188, {180, 48}, 15);
    onPhoneScreen(
        linkButton(home, "ads3", "Naval Assault", anchor::Right, {-20, 60}, {220, 44}, [&m] { m.ads3(); }), 1,
        -8, 240, {180, 48}, 15);
    onPhoneScreen(
        button(home, "gunpanel", "GUN SHOP", anchor::Left, {20, 0}, {200, 56}, [&m] { m.gunpanel(); }), 0, 8,
        92, {180, 48}, 16);
    auto& ach = text(home, "ACHI", "0", anchor::Left, {20, 60}, {200, 36}, 24);
    ach.gameObject().addComponent<ACHI>();
    onPhoneScreen(ach, 0, 8, 200, {180, 24}, 18);
    onPhoneScreen(text(home, "achi caption", "Completion score", anchor::Left, {20, 90}, {200, 30}, 18), 0, 8,
                  224, {180, 16}, 12);
    // A news card the player may dismiss; it comes back with the next visit to the menu.
    GameObject& news = panel(home, "news", anchor::Right, {-20, 160}, {260, 96});
    onPhoneScreen(news, 1, -8, 54, {180, 56});
    onPhone(text(news, "news text", "New front open: the Beach, 160 levels by the sea.", anchor::Center,
                 {-14, 0}, {220, 80}, 17),
            anchor::Left, {6, 0}, {124, 54}, 12);
    auto& destruct = news.addComponent<Destruct>();
    onPhone(button(news, "DestroyCurrentPanel", "x", anchor::TopRight, {-4, 4}, {30, 30},
                   [&destruct] { destruct.DestroyCurrentPanel(); }),
            anchor::Right, {-4, 0}, {48, 48}, 18);
}

// On a phone the grid is eight columns of finger-sized buttons that scroll by rows, right of a column
// with the title, the cash and the way back, all between the banner rows.
void buildLevelGrid(GameObject& grid, mainmenu& m) {
    m.levettoptext = &text(grid, "levettoptext", "Levels", anchor::Top, {0, 70}, {900, 60}, 40,
                           engine::TextAlign::Center, palette::Accent);
    onPhoneScreen(*m.levettoptext, 0, 8, 90, {140, 40}, 16);
    constexpr int kPhoneColumns = 8;
    constexpr float kPhoneCell = 60, kPhoneRow = 52;
    GameObject& lvls = panel(grid, "lvls", anchor::Center, {0, -10}, {1140, 440}, {0, 0, 0, 0});
    onPhoneScreen(lvls, 1, -8, 50, {kPhoneCell * kPhoneColumns, kPhoneRow * 5});
    lvls.addComponent<engine::ScrollView>().step = kPhoneRow;
    m.lvls = &lvls;
    // 16 columns by 10 rows; child i is level i + 1.
    for (int i = 0; i < 160; ++i) {
        int col = i % 16, row = i / 16;
        Vec2 pos{-532.5f + static_cast<float>(col) * 71, -198.0f + static_cast<float>(row) * 44};
        auto& b = button(
            lvls, "Level " + std::to_string(i + 1), std::to_string(i + 1), anchor::Center, pos, {64, 42},
            [&m, i] { m.levelselection(i + 1); }, palette::Button, 20);
        b.interactable = false;
        const int pc = i % kPhoneColumns, pr = i / kPhoneColumns;
        onPhone(b, anchor::TopLeft,
                {static_cast<float>(pc) * kPhoneCell + 3, static_cast<float>(pr) * kPhoneRow + 2},
                {kPhoneCell - 6, kPhoneRow - 4}, 17);
        onPhone(image(b.gameObject(), "lock", anchor::BottomRight, {-3, -3}, {14, 16},
                      {0.9f, 0.9f, 0.85f, 0.75f}, engine::ImageShape::Lock),
                anchor::BottomRight, {-2, -2}, {11, 13});
        onPhone(image(b.gameObject(), "tick", anchor::BottomRight, {-3, -3}, {16, 16},
                      {0.45f, 0.95f, 0.4f, 1}, engine::ImageShape::Tick),
                anchor::BottomRight, {-2, -2}, {13, 13});
        onPhone(image(b.gameObject(), "next", anchor::Center, {}, {70, 48}, palette::Accent,
                      engine::ImageShape::Frame),
                anchor::Center, {}, {kPhoneCell - 2, kPhoneRow});
    }
    grid.addComponent<LevelMarks>().lvls = &lvls;
    // Bottom controls sit above the 50-pixel banner slots of the bottom edge.
    onPhoneScreen(
        button(grid, "back", "< Locations", anchor::Bottom, {-200, -70}, {200, 50}, [&m] { m.back(); }), 0, 8,
        134, {140, 48}, 16);
    onPhoneScreen(
        button(grid, "backtomain", "Home", anchor::Bottom, {0, -70}, {160, 50}, [&m] { m.backtomain(); }), 0,
        8, 186, {140, 48}, 16);
    auto& cash = cashDisplay(grid, "autoscore", anchor::TopRight, {-20, 60}, {280, 38}, 24);
    cash.gameObject().addComponent<autoscoreUpdates>().totalScore = &cash;
    onPhoneScreen(cash, 0, 8, 54, {140, 32}, 15);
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
        onPhoneScreen(
            button(loc, ls[i].op, ls[i].label, anchor::Center, {-450.0f + static_cast<float>(i) * 300, 0},
                   {260, 200}, ls[i].call, ls[i].color, 34),
            0.5f, -234 + static_cast<float>(i) * 156, 96, {148, 132}, 22);
    onPhoneScreen(
        button(loc, "backtomain", "Home", anchor::Bottom, {0, -70}, {160, 50}, [&m] { m.backtomain(); }),
        0.5f, 0, 240, {140, 48}, 16);
}

void buildQuit(GameObject& q, mainmenu& m) {
    GameObject& box = panel(q, "quit box", anchor::Center, {0, 0}, {520, 260});
    onPhoneScreen(box, 0.5f, 0, 54, {400, 124});
    onPhone(text(box, "question", "Leave the battlefield?", anchor::Top, {0, 40}, {480, 50}, 32), anchor::Top,
            {0, 10}, {380, 36}, 22);
    onPhone(
        button(
            box, "yes", "YES", anchor::Bottom, {-110, -40}, {180, 60}, [&m] { m.yes(); }, palette::Danger),
        anchor::Bottom, {-80, -12}, {140, 52}, 20);
    onPhone(button(box, "no", "NO", anchor::Bottom, {110, -40}, {180, 60}, [&m] { m.no(); }), anchor::Bottom,
            {80, -12}, {140, 52}, 20);
    // Before leaving, the maker's other games.
    // Right of the medium banner slot of the bottom-left corner.
    GameObject& more = panel(q, "more games", anchor::Center, {60, 200}, {770, 110});
    onPhoneScreen(more, 0.5f, 0, 190, {624, 84});
    onPhone(text(more, "more games title", "More games from our studio", anchor::Top, {0, 8}, {730, 30}, 20),
            anchor::Top, {0, 6}, {600, 20}, 14);
    auto& links = more.addComponent<scripttt>();
    const char* names[4] = {"Sky Sniper", "Tank Battle", "City Commando", "Frontline Hero"};
    void (scripttt::*ops[4])() = {&scripttt::ads1, &scripttt::ads2, &scripttt::ads3, &scripttt::ads4};
    for (int i = 0; i < 4; ++i)
        onPhone(linkButton(
                    more, "ads" + std::to_string(i + 1), names[i], anchor::Bottom,
                    {-282 + static_cast<float>(i) * 188, -12}, {180, 44},
                    [&links, op = ops[i]] { (links.*op)(); }, 15),
                anchor::Bottom, {-231 + static_cast<float>(i) * 154, -8}, {148, 48}, 13);
}

// On a phone the chooser and the buy panel stand side by side under the title, clear of the banner of
// the bottom-left corner.
void buildWeaponScreen(GameObject& ws, mainmenu& m) {
    title(ws, "CHOOSE YOUR GUN");
    GameObject& chooserObj = panel(ws, "WeaponChoose", anchor::Center, {-200, 20}, {560, 420});
    onPhoneScreen(chooserObj, 0, 8, 90, {368, 212});
    auto& chooser = chooserObj.addComponent<WeaponChoose>();
    chooser.infoText = &text(chooserObj, "infoText", "", anchor::Top, {0, 30}, {500, 50}, 34,
                             engine::TextAlign::Center, palette::Accent);
    onPhone(*chooser.infoText, anchor::Top, {0, 6}, {340, 28}, 20);
    const auto& guns = kit::weapons();
    for (size_t i = 0; i < guns.size(); ++i) {
        GameObject& g = panel(chooserObj, "gun " + std::to_string(i), anchor::Center, {0, -10}, {360, 120},
                              {0.15f + 0.08f * i, 0.2f, 0.22f, 1});
        g.setTag(std::string(guns[i].tag));
        onPhone(g, anchor::Center, {0, -12}, {220, 76});
        onPhone(text(g, "gun name", std::string(guns[i].tag), anchor::Center, {}, {340, 60}, 30),
                anchor::Center, {}, {210, 40}, 20);
        chooser.weapons.push_back(&g);
    }
    // The menu stores "Gunz" = 1 at every start: the chooser opens on that gun, the free one, so the gun
    // shown, the buy panel beside it and the kit's saved weapon agree.
    chooser.weaponIndex = kit::defaultWeaponIndex();
    onPhone(button(chooserObj, "OnPrevious", "<", anchor::Left, {20, 0}, {70, 70},
                   [&chooser] { chooser.OnPrevious(); }),
            anchor::Left, {8, -12}, {56, 64}, 24);
    onPhone(button(chooserObj, "OnNext", ">", anchor::Right, {-20, 0}, {70, 70},
                   [&chooser] { chooser.OnNext(); }),
            anchor::Right, {-8, -12}, {56, 64}, 24);
    onPhone(button(
                chooserObj, "OnPlay", "PLAY", anchor::Bottom, {100, -24}, {180, 56},
                [&chooser] { chooser.OnPlay(); }, palette::Accent),
            anchor::Bottom, {72, -8}, {136, 48}, 18);
    onPhone(button(chooserObj, "OnBack", "BACK", anchor::Bottom, {-100, -24}, {180, 56},
                   [&chooser] { chooser.OnBack(); }),
            anchor::Bottom, {-72, -8}, {136, 48}, 18);
    buildCashGunPanel(ws);
    onPhoneScreen(button(ws, "backfromGunSelection", "Home", anchor::Bottom, {0, -70}, {160, 50},
                         [&m] { m.backfromGunSelection(); }),
                  1, -8, 36, {112, 48}, 16);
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
// On a phone the rows are 52 CSS px apart and scroll between a box's title and its bottom buttons.
constexpr float kPhoneRow = 52;
float phoneRowTop(float y) {
    return (y - kSettingsTop) / kSettingsRow * kPhoneRow + 2;
}

// A settings box named after `what`: its title, and the rows' holder (the box itself on a big screen, a
// scrolling band on a phone, where the box fills the screen).
struct SettingsBox {
    GameObject& box;
    GameObject& rows;
};
SettingsBox settingsBox(GameObject& s, const std::string& what, const char* title) {
    GameObject& box = panel(s, what + " box", anchor::Center, {0, 0}, {760, 600});
    onPhone(box, anchor::Center, {}, {620, 344});
    // On a phone the box fills the screen, and the home screen's words would show through its see-through
    // panel between the rows: there it has an opaque backing (none on a big screen).
    onPhone(image(box, what + " backing", anchor::Center, {}, {0, 0},
                  {palette::Panel.r, palette::Panel.g, palette::Panel.b, 1}),
            anchor::Center, {}, {620, 344});
    onPhone(text(box, what + " title", title, anchor::Top, {0, 16}, {500, 50}, 36, engine::TextAlign::Center,
                 palette::Accent),
            anchor::Top, {0, 4}, {300, 32}, 22);
    GameObject& rows = fullPanel(box, what + " rows", {0, 0, 0, 0});
    onPhone(rows, anchor::Top, {0, 40}, {620, kPhoneRow * 4 + 36});
    auto& scroll = rows.addComponent<engine::ScrollView>();
    scroll.step = kPhoneRow;
    // On a phone a sign under the rows says that more of them lie below (nothing on a big screen).
    engine::Image& more =
        image(box, "more " + what, anchor::Bottom, {}, {0, 0}, {1, 1, 1, 0.55f}, engine::ImageShape::Pointer);
    more.rotationDegrees = 180;
    onPhone(more, anchor::Bottom, {0, -62}, {28, 18});
    more.gameObject().addComponent<MoreRowsSign>().rows = &scroll;
    return {box, rows};
}

void settingCaption(GameObject& rows, const char* label, float y) {
    onPhone(text(rows, std::string(label) + " caption", label, anchor::TopLeft, {40, y}, {300, 42}, 24,
                 engine::TextAlign::Left),
            anchor::TopLeft, {16, phoneRowTop(y)}, {300, 48}, 16);
}

// A row's one wide button at the right (a switch, or a button that opens something).
engine::Button& rowButton(GameObject& rows, const std::string& name, const char* label, float y,
                          std::function<void()> press, Color color = palette::Button) {
    auto& b = button(rows, name, label, anchor::TopRight, {-40, y}, {260, 42}, std::move(press), color, 22);
    onPhone(b, anchor::TopRight, {-16, phoneRowTop(y)}, {220, 48}, 16);
    return b;
}

// Rows from `firstRow` down: a switch is one button showing its value, a stepped setting has - and +.
void settingRows(GameObject& rows, SettingsPanel& panelScript, const std::vector<SettingRow>& list,
                 int firstRow) {
    using Setting = SettingsPanel::Setting;
    SettingsPanel* sp = &panelScript;
    for (size_t i = 0; i < list.size(); ++i) {
        const SettingRow& r = list[i];
        float y = kSettingsTop + kSettingsRow * float(int(i) + firstRow);
        settingCaption(rows, r.label, y);
        Setting which = r.setting;
        const float py = phoneRowTop(y);
        if (r.isSwitch) {
            auto& b = rowButton(rows, r.name, "", y, [sp, which] { sp->change(which, 1); });
            panelScript.values[size_t(which)] =
                &text(b.gameObject(), std::string(r.name) + " value", "", anchor::Center, {}, {240, 40}, 22);
            onPhone(*panelScript.values[size_t(which)], anchor::Center, {}, {210, 44}, 16);
            continue;
        }
        onPhone(button(
                    rows, std::string(r.name) + "-", "-", anchor::TopRight, {-246, y}, {54, 42},
                    [sp, which] { sp->change(which, -1); }, palette::Button, 28),
                anchor::TopRight, {-188, py}, {48, 48}, 24);
        panelScript.values[size_t(which)] =
            &text(rows, std::string(r.name) + " value", "", anchor::TopRight, {-108, y}, {132, 42}, 24,
                  engine::TextAlign::Center, palette::Accent);
        onPhone(*panelScript.values[size_t(which)], anchor::TopRight, {-68, py}, {116, 48}, 16);
        onPhone(button(
                    rows, std::string(r.name) + "+", "+", anchor::TopRight, {-40, y}, {54, 42},
                    [sp, which] { sp->change(which, 1); }, palette::Button, 28),
                anchor::TopRight, {-16, py}, {48, 48}, 24);
    }
}

// A button along a settings box's bottom edge; on a phone 48 CSS px high at `phoneX`.
void boxBottomButton(GameObject& box, const char* name, const char* label, float x, float phoneX,
                     std::function<void()> press) {
    onPhone(button(box, name, label, anchor::Bottom, {x, -18}, {200, 52}, std::move(press)), anchor::Bottom,
            {phoneX, -6}, {180, 48}, 18);
}

// The touch buttons' layout editor over the whole screen: the buttons where a mission shows them, and a
// row of its own controls along the top.
GameObject& buildTouchLayoutEditor(GameObject& s, GameObject& controlsBox) {
    GameObject& ed = popup(fullPanel(s, "touch layout editor", {0.05f, 0.07f, 0.06f, 0.9f}), false);
    // On a phone the home screen's words would show through between the buttons: an opaque backing
    // there (none on a big screen).
    onPhone(image(ed, "layout backing", anchor::Center, {}, {0, 0}, {0.05f, 0.07f, 0.06f, 1}), anchor::Center,
            {}, {4000, 4000});
    auto& editor = ed.addComponent<TouchLayoutEditor>();
    for (const kit::TouchButtonPlace& p : kit::designedTouchButtons()) {
        engine::Image& circle = image(ed, std::string("layout ") + p.label, anchor::TopLeft, {}, {80, 80},
                                      {0, 0, 0, 0.45f}, engine::ImageShape::Circle);
        engine::Text& label = text(circle.gameObject(), std::string("layout ") + p.label + " label", p.label,
                                   anchor::Center, {}, {160, 40}, 20);
        editor.shown.push_back({p.label, &circle, &label});
    }
    onPhone(text(ed, "layout hint", "Drag a button to move it", anchor::Top, {0, 14}, {700, 40}, 26),
            anchor::Top, {0, 58}, {600, 24}, 16);
    editor.chosenText = &text(ed, "layout chosen", "", anchor::Top, {0, 120}, {700, 36}, 22,
                              engine::TextAlign::Center, palette::Accent);
    onPhone(*editor.chosenText, anchor::Top, {0, 84}, {600, 24}, 14);
    TouchLayoutEditor* te = &editor;
    struct Control {
        const char* name;
        const char* label;
        float x, w;
        std::function<void()> press;
        Color color = palette::Button;
    };
    const Control controls[] = {
        {"layoutSmaller", "SIZE -", -450, 120, [te] { te->resize(-1); }},
        {"layoutBigger", "SIZE +", -320, 120, [te] { te->resize(1); }},
        {"layoutFainter", "FAINTER", -180, 140, [te] { te->fade(-1); }},
        {"layoutBolder", "BOLDER", -30, 140, [te] { te->fade(1); }},
        {"layoutReset", "RESET", 120, 140, [te] { te->reset(); }},
        {"layoutDone", "DONE", 280, 150,
         [&ed, &controlsBox] {
             ed.setActive(false);
             controlsBox.setActive(true);
         },
         palette::Accent},
    };
    // On a phone the six share the top edge, 96 CSS px each.
    float phoneX = -255;
    for (const Control& c : controls) {
        onPhone(button(ed, c.name, c.label, anchor::Top, {c.x, 62}, {c.w, 50}, c.press, c.color, 22),
                anchor::Top, {phoneX, 4}, {96, 48}, 14);
        phoneX += 102;
    }
    ed.setActive(false);
    return ed;
}

// The touch play settings in a box of their own over the settings: the touch look and aiming look, the
// aim button held or switched, aim assist, automatic fire, vibration and the layout editor.
void buildControlSettings(GameObject& s, GameObject& settingsPanel) {
    const SettingsBox made = settingsBox(s, "controls", "TOUCH CONTROLS");
    GameObject& box = popup(made.box);
    GameObject& rows = made.rows;
    using Setting = SettingsPanel::Setting;
    settingRows(rows, box.addComponent<SettingsPanel>(),
                {{Setting::TouchLook, "Touch look", "touchLook", false},
                 {Setting::TouchAimLook, "Touch aiming look", "touchAim", false},
                 {Setting::AimHold, "Aim button", "aimHold", true},
                 {Setting::AimAssist, "Aim assist", "aimAssist", true},
                 {Setting::AutoShot, "Auto fire", "autoShot", true},
                 {Setting::Haptics, "Vibration", "haptics", true}},
                0);
    GameObject& editor = buildTouchLayoutEditor(s, box);
    const float layoutRow = kSettingsTop + kSettingsRow * 6;
    settingCaption(rows, "Button layout", layoutRow);
    rowButton(rows, "layout", "EDIT", layoutRow, [&box, &editor] {
        box.setActive(false);
        editor.setActive(true);
    });
    boxBottomButton(box, "controlsBack", "Back", 0, 0, [&box, &settingsPanel] {
        box.setActive(false);
        settingsPanel.setActive(true);
    });
    box.setActive(false);
    boxBottomButton(settingsPanel, "controls", "Touch...", -240, -100, [&box, &settingsPanel] {
        settingsPanel.setActive(false);
        box.setActive(true);
    });
}

// The toggle sits on an object that is active from the menu's first frame, so the stored choice sets
// the volume at once, not only once the settings screen has been opened.
void buildSettings(GameObject& s, mainmenu& m, soundsbtn& toggle) {
    const SettingsBox made = settingsBox(s, "settings", "SETTINGS");
    GameObject& box = made.box;
    GameObject& rows = made.rows;
    settingCaption(rows, "Sound", kSettingsTop);
    auto& on = rowButton(rows, "soundon", "Sound: ON", kSettingsTop, [&toggle] { toggle.soundon(); });
    auto& off = rowButton(
        rows, "soudoff", "Sound: OFF", kSettingsTop, [&toggle] { toggle.soudoff(); }, palette::Danger);
    toggle.so = &on.gameObject();
    toggle.sof = &off.gameObject();

    using Setting = SettingsPanel::Setting;
    settingRows(rows, box.addComponent<SettingsPanel>(),
                {{Setting::Master, "Master volume", "master", false},
                 {Setting::Music, "Music volume", "music", false},
                 {Setting::Effects, "Effects volume", "effects", false},
                 {Setting::Look, "Look sensitivity", "look", false},
                 {Setting::InvertLook, "Invert look", "invertLook", true},
                 {Setting::FieldOfView, "Field of view", "fov", false},
                 {Setting::Quality, "Graphics quality", "graphicsQuality", true},
                 {Setting::TouchSize, "Touch buttons", "touch", false}},
                1);
    // On a phone Close and Touch... share the bottom edge evenly.
    boxBottomButton(box, "settingback", "Close", 0, 100, [&m] { m.settingback(); });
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
    // On a phone the balance heads the left column, under the banner row.
    onPhoneScreen(*m.totalscores, 0, 8, 54, {140, 32}, 15);
    buildLocations(*s[3], m);
    buildQuit(*s[4], m);
    buildWeaponScreen(*s[5], m);
    buildSettings(*s[6], m, menuObj.addComponent<soundsbtn>());

    GameObject& loading = fullPanel(ui, "loading", {0.02f, 0.03f, 0.03f, 0.97f});
    onPhone(text(loading, "loading text", "LOADING...", anchor::Center, {0, -20}, {600, 60}, 44,
                 engine::TextAlign::Center, palette::Accent),
            anchor::Center, {0, -16}, {400, 40}, 28);
    auto& lvl = text(loading, "levelLabel", "", anchor::Center, {0, 40}, {600, 50}, 30);
    onPhone(lvl, anchor::Center, {0, 24}, {400, 30}, 18);
    lvl.gameObject().addComponent<Autolevelupdate>().levelname = &lvl;
    loading.setActive(false);
    popup(loading, false);
    m.loading = &loading;

    m.totalscores1 = &cashDisplay(*s[0], "totalscores1", anchor::TopLeft, {20, 60}, {260, 38}, 24);
    onPhoneScreen(*m.totalscores1, 0, 8, 54, {140, 32}, 15);
    m.gunselection = &buildGunShop(ui);
    buildWeaponShops(ui, *s[0], *s[1]);
}

}  // namespace scenes
