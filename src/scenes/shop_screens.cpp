// Shop screens content and wiring.
#include "scenes/shop_screens.h"

#include <array>
#include <string>

#include "ads/ads_manager.h"
#include "platform/kit/weapon_catalog.h"
#include "scenes/persistent_objects.h"
#include "scenes/ui_builder.h"
#include "shop/cash_inapp.h"
#include "shop/store_gp.h"
#include "shop/storescreen.h"
#include "shop/storescreen1.h"
#include "state/reward.h"
#include "state/shop_catalog.h"

namespace scenes {
namespace {

using engine::Vec2;

// The weapon shop's prices read like the gun shop's: a fixed prefix and the plain number.
constexpr const char* kPricePrefix = "Price : ";
// Takes the amount from the reward constant, so the labels in both kinds of shop follow a change
// to it.
std::string cashVideoLabel() {
    return "Watch video: +" + std::to_string(state::kRewardCashAmount) + " cash";
}

// Builds the notice hidden and returns it for the shop component to keep in noenoughCoin and show
// when a purchase can't be paid for. Hiding it again is left to the callback behind OK; the button
// does nothing else.
GameObject& notEnoughCash(GameObject& parent, std::function<void()> close) {
    GameObject& p =
        panel(parent, "noenoughCoin", anchor::Center, {0, 0}, {480, 220}, {0.25f, 0.05f, 0.05f, 0.97f});
    onPhone(p, anchor::Center, {}, {360, 150});
    onPhone(text(p, "short cash", "Not enough cash!", anchor::Top, {0, 40}, {440, 50}, 32), anchor::Top,
            {0, 18}, {320, 36}, 22);
    onPhone(button(p, "close_NotenoughCash", "OK", anchor::Bottom, {0, -30}, {160, 56}, std::move(close)),
            anchor::Bottom, {0, -16}, {140, 48}, 18);
    p.setActive(false);
    popup(p);
    return p;
}

void showRewardedVideo() {
    AdsManager::with([](AdsManager& a) { a.ShowRewardBasedVideo(); });
}

// The four weapon panels of a weapon shop, in the order shotgun, AK47, M4, sniper rifle.
template <class Shop>
void weaponPanels(GameObject& screenObj, Shop& shop) {
    // One row per weapon: the panel's name, then the name and action of its BUY and SELECT
    // buttons.
    struct W {
        const char* panel;
        const char* buyName;
        std::function<void()> buy;
        const char* selectName;
        std::function<void()> select;
    };
    // The lambdas below copy this pointer and run long after this function has returned, so the
    // component has to live as long as its buttons.
    Shop* sp = &shop;
    // The row order must match state::kWeaponShop and the field assignments further down, because
    // all three are joined by index alone. Swapping two rows here would put one weapon's title and
    // price above another weapon's BUY button.
    const std::array<W, 4> ws{
        {{"shotgun", "buyshotgun", [sp] { sp->buyshotgun(); }, "selectshotgun",
          [sp] { sp->selectshotgun(); }},
         {"ak47", "buyak47", [sp] { sp->buyak47(); }, "selectak47", [sp] { sp->selectak47(); }},
         {"m4", "buym4", [sp] { sp->buym4(); }, "selectm4", [sp] { sp->selectm4(); }},
         {"sniper", "buysniper", [sp] { sp->buysniper(); }, "selectsniper", [sp] { sp->selectsniper(); }}}};
    GameObject* panels[4];
    GameObject* buys[4];
    for (int i = 0; i < 4; ++i) {
        const W& w = ws[i];
        // Row 2, for example, pairs the "m4" panel and buym4 with the title and price in
        // kWeaponShop[2].
        const state::ShopWeapon& sold = state::kWeaponShop[static_cast<size_t>(i)];
        GameObject& p =
            panel(screenObj, w.panel, anchor::Center, {0, 10}, {620, 400}, {0.1f, 0.14f, 0.16f, 0.97f});
        onPhone(p, anchor::Center, {0, 0}, {440, 252});
        onPhone(text(p, "weapon title", std::string(sold.title), anchor::Top, {0, 30}, {560, 60}, 40,
                     engine::TextAlign::Center, palette::Accent),
                anchor::Top, {0, 8}, {400, 32}, 22);
        onPhone(text(p, "weapon price", kPricePrefix + std::to_string(sold.price), anchor::Top, {0, 100},
                     {560, 40}, 28, engine::TextAlign::Center, palette::Cash),
                anchor::Top, {0, 44}, {400, 24}, 16);
        // Keeps the button's object rather than the Button component, since that is what the
        // shop's fields are given below.
        buys[i] = &button(p, w.buyName, "BUY", anchor::Center, {-110, 40}, {180, 60}, w.buy, palette::Accent)
                       .gameObject();
        onPhone(*buys[i], anchor::Center, {-76, 6}, {136, 52}, 18);
        onPhone(button(p, w.selectName, "SELECT", anchor::Center, {110, 40}, {180, 60}, w.select),
                anchor::Center, {76, 6}, {136, 52}, 18);
        panels[i] = &p;
        // The four panels lie on the same spot, so one alone starts active: index 3, the sniper
        // rifle.
        p.setActive(i == 3);
    }
    shop.shotgun = panels[0];
    shop.ak47 = panels[1];
    shop.m4 = panels[2];
    shop.sniper = panels[3];
    // These fields hold the BUY buttons' objects. Their doubled last letters or digits set them
    // apart from the methods buyshotgun, buyak47, buym4 and buysniper.
    shop.buyyshotgun = buys[0];
    shop.buyak477 = buys[1];
    shop.buym44 = buys[2];
    shop.buysniperr = buys[3];
    // Steps: next on panels 1..3, back on panels 2..4, close on every panel.
    // Steps: next on panels 1..3, back on panels 2..4, close on every panel.
    const std::function<void()> nexts[3] = {[sp] { sp->next1(); }, [sp] { sp->next2(); },
                                            [sp] { sp->next3(); }};
    // The first panel has nothing before it, so this array starts with the second panel's step and
    // is read with i - 1.
    const std::function<void()> backs[3] = {[sp] { sp->back2(); }, [sp] { sp->back3(); },
                                            [sp] { sp->back4(); }};
    const std::function<void()> closes[4] = {[sp] { sp->mainback1(); }, [sp] { sp->mainback2(); },
                                             [sp] { sp->mainback3(); }, [sp] { sp->mainback4(); }};
    // Object names and methods count panels from 1 while the arrays count from 0. For i = 3 there
    // is no next button, the back button is "back4" and calls backs[2], which is back4, and CLOSE
    // is "mainback4" and calls mainback4.
    for (int i = 0; i < 4; ++i) {
        if (i < 3)
            onPhone(button(*panels[i], "next" + std::to_string(i + 1), ">", anchor::Right, {-20, 0}, {64, 64},
                           nexts[i]),
                    anchor::Right, {-6, 6}, {50, 60}, 24);
        if (i > 0)
            onPhone(button(*panels[i], "back" + std::to_string(i + 1), "<", anchor::Left, {20, 0}, {64, 64},
                           backs[i - 1]),
                    anchor::Left, {6, 6}, {50, 60}, 24);
        onPhone(button(*panels[i], "mainback" + std::to_string(i + 1), "CLOSE", anchor::Bottom, {0, -24},
                       {180, 52}, closes[i], palette::Danger),
                anchor::Bottom, {0, -10}, {150, 48}, 18);
    }
}

// Builds one complete weapon shop and returns its component, so that the caller can add the button
// that opens it. Shop can be any component with the fields and methods used here and in
// weaponPanels; a member renamed in one variant must be renamed in the other too.
template <class Shop>
Shop& weaponShop(GameObject& canvasObj, const char* name) {
    // The panel is almost opaque and covers its parent, so the pop-up blocks presses beneath it
    // without dimming.
    GameObject& s = popup(fullPanel(canvasObj, name, {0.03f, 0.05f, 0.05f, 0.96f}), false);
    auto& shop = s.addComponent<Shop>();
    shop.storescreened = &s;
    auto& src = s.addComponent<engine::AudioSource>();
    shop.audio = &src;
    // The clip goes to the shop component, not to the audio source, which is left without one
    // here.
    shop.clip = clip("click");
    weaponPanels(s, shop);
    // Starts empty; the text is left for the shop component to fill in through this field.
    shop.totalScore = &text(s, "totalScore", "", anchor::TopRight, {-20, 20}, {300, 40}, 28,
                            engine::TextAlign::Right, palette::Cash);
    onPhone(*shop.totalScore, anchor::TopRight, {-8, 12}, {180, 28}, 16);
    // The shop's own rewardBtn runs first, and the video is requested after it returns.
    onPhone(button(s, "rewardBtn", cashVideoLabel(), anchor::Bottom, {0, -70}, {320, 52},
                   [&shop] {
                       shop.rewardBtn();
                       showRewardedVideo();
                   }),
            anchor::Bottom, {0, -4}, {260, 48}, 16);
    // Unlike the cash notice, this panel is not handed to a field of the shop. It carries the tag
    // "network" instead, and only its X button is wired to the component.
    GameObject& net = panel(s, "network notice", anchor::Top, {0, 10}, {520, 60}, {0.3f, 0.2f, 0.05f, 0.95f});
    onPhone(net, anchor::Top, {0, 2}, {380, 50});
    net.setTag("network");
    onPhone(text(net, "network text", "Connect to the internet for videos", anchor::Left, {20, 0}, {380, 50},
                 20, engine::TextAlign::Left),
            anchor::Left, {10, 0}, {300, 44}, 13);
    onPhone(button(net, "closenetpanel", "X", anchor::Right, {-10, 0}, {44, 44},
                   [&shop] { shop.closenetpanel(); }),
            anchor::Right, {-2, 0}, {48, 48}, 18);
    net.setActive(false);
    shop.noenoughCoin = &notEnoughCash(s, [&shop] { shop.close_NotenoughCash(); });
    // The screen is switched off once everything in it is built and wired, and stays closed until
    // something opens it.
    s.setActive(false);
    return shop;
}

}  // namespace

// Follows the same pattern as the weapon shop: a covering pop-up, a component that is given
// handles to the parts it changes, and a screen left inactive. The difference is that all the guns
// are visible at once, as cards in a grid.
GameObject& buildGunShop(GameObject& canvasObj) {
    GameObject& s = popup(fullPanel(canvasObj, "GunShop", {0.03f, 0.05f, 0.05f, 0.96f}), false);
    auto& shop = s.addComponent<storeGP>();
    shop.closestorez = &s;
    onPhone(text(s, "gun shop title", "GUN SHOP", anchor::Top, {0, 40}, {600, 60}, 44,
                 engine::TextAlign::Center, palette::Accent),
            anchor::Top, {0, 8}, {200, 30}, 22);
    shop.pricegun = &text(s, "pricegun", "", anchor::TopRight, {-20, 20}, {360, 40}, 28,
                          engine::TextAlign::Right, palette::Cash);
    onPhone(*shop.pricegun, anchor::TopRight, {-8, 8}, {190, 30}, 16);
    // One row per card. The last member points at the component's handle that receives the BUY
    // button once it exists, which lets a single loop fill six separately named fields.
    struct G {
        int index;
        const char* op;
        std::function<void()> buy;
        engine::Handle<GameObject>* field;
    };
    storeGP* sp = &shop;
    // Index 1 has no card, so a row's position is not the gun's index: row 1 is gun 2. Catalogue
    // and price lookups must use the index member, while the grid position uses the row.
    const G gs[] = {{0, "buygun0", [sp] { sp->buygun0(); }, &shop.buybtn0},
                    {2, "buygun2", [sp] { sp->buygun2(); }, &shop.buybtn2},
                    {3, "buygun3", [sp] { sp->buygun3(); }, &shop.buybtn3},
                    {4, "buygun4", [sp] { sp->buygun4(); }, &shop.buybtn4},
                    {5, "buygun5", [sp] { sp->buygun5(); }, &shop.buybtn5},
                    {6, "buygun6", [sp] { sp->buygun6(); }, &shop.buybtn6}};
    const auto& guns = kit::weapons();
    for (int i = 0; i < 6; ++i) {
        const G& g = gs[i];
        Vec2 pos{-400.0f + static_cast<float>(i % 3) * 400, -80.0f + static_cast<float>(i / 3) * 220};
        GameObject& card = panel(s, std::string("gun card ") + g.op, anchor::Center, pos, {360, 190},
                                 {0.12f, 0.16f, 0.18f, 1});
        // On a phone: three cards a row under the tip, the video and CLOSE below them.
        onPhone(card, anchor::Top,
                {-208.0f + static_cast<float>(i % 3) * 208, 96.0f + static_cast<float>(i / 3) * 102},
                {200, 98});
        onPhone(text(card, "gun name", std::string(guns[static_cast<size_t>(g.index)].tag), anchor::Top,
                     {0, 20}, {320, 44}, 30),
                anchor::Top, {0, 4}, {190, 22}, 16);
        // shopGun returns a pointer that is null for an index it doesn't sell, and it is used here
        // without a test, so a gun added to the table needs an entry there as well.
        onPhone(text(card, "gun price", std::string(state::shopGun(g.index)->priceText), anchor::Top, {0, 70},
                     {320, 36}, 24, engine::TextAlign::Center, palette::Cash),
                anchor::Top, {0, 26}, {190, 18}, 13);
        *g.field = &button(card, g.op, "BUY", anchor::Bottom, {0, -20}, {160, 52}, g.buy, palette::Accent)
                        .gameObject();
        // The first star reaches the component's handle, the second the button's object behind it.
        onPhone(**g.field, anchor::Bottom, {0, -3}, {130, 48}, 17);
    }
    // On a phone the second line of cards starts at 96 + 102 = 198 and is 98 high, so it ends at
    // 296. This button and CLOSE start at 302, six pixels below; taller cards would need both
    // moved.
    onPhone(button(s, "watchvideo", cashVideoLabel(), anchor::Bottom, {-200, -70}, {320, 52},
                   [&shop] { shop.watchvideo(); }),
            anchor::Top, {-90, 302}, {250, 48}, 16);
    onPhone(button(
                s, "closeit", "CLOSE", anchor::Bottom, {200, -70}, {180, 52}, [&shop] { shop.closeit(); },
                palette::Danger),
            anchor::Top, {140, 302}, {150, 48}, 18);
    GameObject& tip = panel(s, "closep", anchor::Top, {0, 120}, {560, 56}, {0.1f, 0.2f, 0.12f, 0.95f});
    onPhone(tip, anchor::Top, {0, 42}, {420, 50});
    // The amounts come from the reward constants, so the tip can't drift from them.
    onPhone(text(tip, "tip",
                 "Earn cash in missions: " + std::to_string(state::kKillCash) + " a kill, " +
                     std::to_string(state::kLevelBonus) + " a win",
                 anchor::Left, {16, 0}, {460, 44}, 20, engine::TextAlign::Left),
            anchor::Left, {10, 0}, {350, 44}, 13);
    onPhone(button(tip, "closepanel", "X", anchor::Right, {-8, 0}, {40, 40}, [&shop] { shop.closepanel(); }),
            anchor::Right, {-1, 0}, {48, 48}, 18);
    shop.closep = &tip;
    shop.noenoughCoin = &notEnoughCash(s, [&shop] { shop.close_NotenoughCash(); });
    s.setActive(false);
    return s;
}

// Adds to a weapon screen that already exists and, unlike the shop builders, leaves its panel
// active. The component sits on the panel itself.
void buildCashGunPanel(GameObject& ws) {
    GameObject& p = panel(ws, "cashInapp", anchor::Center, {330, 20}, {340, 420});
    // Placed from the right edge. With its top at 90 and a height of 212 its middle is at 196,
    // which is 16 below the design's middle of 180.
    onPhoneScreen(p, 1, -8, 90, {248, 212});
    auto& buy = p.addComponent<cashInapp>();
    onPhone(text(p, "buy title", "THIS GUN", anchor::Top, {0, 30}, {300, 44}, 30, engine::TextAlign::Center,
                 palette::Accent),
            anchor::Top, {0, 4}, {230, 22}, 16);
    // Left empty because cashInapp::update writes the price, or the free or purchased wording, for
    // the gun being shown.
    buy.pricegun = &text(p, "pricegun", "", anchor::Top, {0, 90}, {300, 44}, 28, engine::TextAlign::Center,
                         palette::Cash);
    onPhone(*buy.pricegun, anchor::Top, {0, 26}, {230, 22}, 15);
    buy.buybtn = &button(
                      p, "buygunwithcash", "BUY", anchor::Center, {0, 10}, {200, 60},
                      [&buy] { buy.buygunwithcash(); }, palette::Accent)
                      .gameObject();
    onPhone(*buy.buybtn, anchor::Top, {0, 52}, {160, 48}, 18);
    onPhone(button(p, "freecash", "Free cash: watch video", anchor::Bottom, {0, -90}, {300, 52},
                   [&buy] { buy.freecash(); }),
            anchor::Top, {0, 104}, {232, 48}, 14);
    GameObject& tip = panel(p, "closep", anchor::Bottom, {0, -24}, {300, 50}, {0.1f, 0.2f, 0.12f, 0.95f});
    onPhone(tip, anchor::Bottom, {0, -4}, {232, 52});
    onPhone(text(tip, "tip", "Gun 2 is free", anchor::Left, {12, 0}, {220, 40}, 20, engine::TextAlign::Left),
            anchor::Left, {10, 0}, {160, 40}, 14);
    onPhone(button(tip, "closepanel", "X", anchor::Right, {-6, 0}, {38, 38}, [&buy] { buy.closepanel(); }),
            anchor::Right, {-2, 0}, {48, 48}, 18);
    buy.closep = &tip;
    // The parent is the whole weapon screen, not the buy panel: the notice is 480 wide and the
    // panel only 340, and this way it is centred on the screen.
    buy.noenoughCoin = &notEnoughCash(ws, [&buy] { buy.close_NotenoughCash(); });
}

// Makes two independent shops with the same contents, one per component type, and puts an opening
// button on each of the two screens they are reached from.
void buildWeaponShops(GameObject& canvasObj, GameObject& home, GameObject& levelGrid) {
    auto& fromHome = weaponShop<storescreen>(canvasObj, "WeaponShop");
    // Only this variant is given a menu to go back to.
    fromHome.mainmenu = &home;
    // The home screen is hidden before the shop opens. The lambda holds references, so both the
    // component and the home object must outlive the button.
    onPhoneScreen(button(home, "storedd", "WEAPON SHOP", anchor::Left, {20, -70}, {200, 56},
                         [&fromHome, &home] {
                             home.setActive(false);
                             fromHome.storedd();
                         }),
                  0, 8, 144, {180, 48}, 16);
    auto& fromGrid = weaponShop<storescreen1>(canvasObj, "WeaponShopQuick");
    // The level grid is not hidden here; the button just calls the shop's storedd.
    onPhoneScreen(button(levelGrid, "storedd", "SHOP", anchor::Bottom, {200, -70}, {160, 50},
                         [&fromGrid] { fromGrid.storedd(); }),
                  0, 8, 238, {140, 48}, 16);
}

}  // namespace scenes
