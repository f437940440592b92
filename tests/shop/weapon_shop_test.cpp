// The weapon shop's two screens: purchases at the price edge, the carousel, selection and reward keys,
// and the points where storescreen and storescreen1 deliberately differ.
#include <array>
#include <functional>
#include <string>

#include "../support/shop_fixture.h"
#include "shop/storescreen.h"
#include "shop/storescreen1.h"

namespace {

// Drives both shop screens through one templated fixture: each typed test runs once per screen
// type, and the last four tests are tied to one screen. The fixture builds the panels, buttons and
// texts by hand and wires them to the screen's public fields. Tests then set saved values, call
// the button handlers directly, and read back saved values, active objects and sound counts. Index
// 0 to 3 means the same weapon in the table, the panels, the buttons and the handler arrays, so
// their orders must stay in step.
constexpr const char* kPage = "page";

// ownedKey holds 1 once the weapon is bought, while selectKey is written by the select handler;
// the two are independent. The name also labels the test objects and failure traces.
struct WeaponCase {
    const char* name;
    const char* ownedKey;
    const char* selectKey;
    int price;
};
// Carousel order: shotgun, AK47, M4, sniper rifle.
constexpr std::array<WeaponCase, 4> kWeapons{{
    {"shotgun", "shotgun", "Gun2", 15000},
    {"ak47", "ak47", "Gun3", 10000},
    {"m4", "m4", "Gun4", 5000},
    {"sniper", "sniper", "Gun5", 3000},
}};

// Typed tests reach these members through this-> because their base class depends on the type
// parameter; the TEST_F tests use a concrete alias and need no prefix.
template <class Shop>
struct WeaponShopTest : ShopFixture {
    Shop* shop = nullptr;
    std::array<engine::GameObject*, 4> panels{};
    std::array<engine::GameObject*, 4> buyButtons{};
    engine::GameObject* screen = nullptr;
    engine::GameObject* noCash = nullptr;
    engine::Text* cash = nullptr;

    // The base set-up comes first, and every field is wired before a test runs its first frame, so
    // the screen's start-up code finds its objects in place.
    void SetUp() override {
        ShopFixture::SetUp();
        engine::GameObject& o = engine.createObject("shop");
        engine::AudioSource& audio = o.addComponent<engine::AudioSource>();
        shop = &o.addComponent<Shop>();
        shop->storescreened = screen = object("storescreened", false);
        for (size_t i = 0; i < kWeapons.size(); ++i) {
            // Only the shotgun panel starts visible, which gives the carousel a single current
            // position.
            panels[i] = object(kWeapons[i].name, i == 0);
            buyButtons[i] = object(std::string("buy_") + kWeapons[i].name);
        }
        shop->shotgun = panels[0];
        shop->ak47 = panels[1];
        shop->m4 = panels[2];
        shop->sniper = panels[3];
        shop->buyyshotgun = buyButtons[0];
        shop->buyak477 = buyButtons[1];
        shop->buym44 = buyButtons[2];
        shop->buysniperr = buyButtons[3];
        // The initial text is a marker: a test that still finds it after some frames knows the
        // screen did not write the balance there.
        shop->totalScore = cash = text("totalScore", "scene text");
        shop->audio = &audio;
        // The clip carries the name that pages() counts, so page sounds can be told apart from
        // clicks.
        shop->clip = engine::AudioClip{kPage};
        shop->noenoughCoin = noCash = object("noenoughCoin", false);
        // Only one screen has a mainmenu field. The requires check depends on the template
        // parameter, so the assignment is dropped at compile time for the other.
        if constexpr (requires { shop->mainmenu; }) shop->mainmenu = object("mainmenu", false);
    }

    using Handler = void (Shop::*)();
    // Member pointers in kWeapons order, so one loop index picks both the price row and the
    // handler that must obey it.
    static constexpr std::array<Handler, 4> buyHandlers() {
        return {&Shop::buyshotgun, &Shop::buyak47, &Shop::buym4, &Shop::buysniper};
    }
    static constexpr std::array<Handler, 4> selectHandlers() {
        return {&Shop::selectshotgun, &Shop::selectak47, &Shop::selectm4, &Shop::selectsniper};
    }
    // Writes an explicit 0 for not owned, which also clears what an earlier round of a loop left
    // behind.
    void setOwned(bool on) {
        for (const WeaponCase& w : kWeapons) prefs().setInt(w.ownedKey, on ? 1 : 0);
    }
    // A running total since the fixture was built; tests that press repeatedly compare it with an
    // earlier reading.
    int pages() { return engine.audio().playCount(kPage); }
    std::array<bool, 4> shownPanels() const {
        return {panels[0]->activeSelf(), panels[1]->activeSelf(), panels[2]->activeSelf(),
                panels[3]->activeSelf()};
    }
};

using Variants = ::testing::Types<storescreen, storescreen1>;
TYPED_TEST_SUITE(WeaponShopTest, Variants);

// Each weapon at exactly its price and one below: the key, the balance and the buy button must follow its
// own row of the price table and nobody else's.
TYPED_TEST(WeaponShopTest, BuysAtExactlyThePriceAndRefusesOneBelow) {
    for (size_t i = 0; i < kWeapons.size(); ++i) {
        for (int shortBy : {0, 1}) {
            SCOPED_TRACE(std::string(kWeapons[i].name) + (shortBy ? " short" : " exact"));
            // All eight rounds share one shop, so ownership, button and notice are reset before
            // each press.
            this->setOwned(false);
            this->buyButtons[i]->setActive(true);
            this->noCash->setActive(false);
            // For the sniper rifle, 3000 buys it and leaves 0, while 2999 is refused and stays
            // 2999.
            int balance = kWeapons[i].price - shortBy;
            this->prefs().setInt("totalpoints", balance);

            std::invoke(TestFixture::buyHandlers()[i], *this->shop);

            bool bought = shortBy == 0;
            EXPECT_EQ(this->prefs().getInt("totalpoints"), bought ? 0 : balance);
            EXPECT_EQ(this->prefs().getInt(kWeapons[i].ownedKey), bought ? 1 : 0);
            EXPECT_EQ(this->buyButtons[i]->activeSelf(), !bought);
            EXPECT_EQ(this->noCash->activeSelf(), !bought);
            for (size_t j = 0; j < kWeapons.size(); ++j)
                if (j != i) {
                    // Catches a handler that charges the right price but marks another weapon as
                    // owned.
                    EXPECT_EQ(this->prefs().getInt(kWeapons[j].ownedKey), 0) << kWeapons[j].name;
                }
        }
    }
}

// A second shop screen bought the weapon after this one started: its button is still showing.
TYPED_TEST(WeaponShopTest, AWeaponAlreadyOwnedIsNeverPaidForAgain) {
    this->frame();
    for (size_t i = 0; i < kWeapons.size(); ++i) {
        SCOPED_TRACE(kWeapons[i].name);
        // Ownership changes after the first frame, so the handler has to read the key at the press
        // and cannot rely on what start-up saw.
        this->prefs().setInt(kWeapons[i].ownedKey, 1);
        // More than any price in the table, so an unchanged balance cannot be put down to short
        // cash.
        this->prefs().setInt("totalpoints", 50000);
        this->buyButtons[i]->setActive(true);
        std::invoke(TestFixture::buyHandlers()[i], *this->shop);
        EXPECT_EQ(this->prefs().getInt("totalpoints"), 50000);
        EXPECT_FALSE(this->buyButtons[i]->activeSelf());
        EXPECT_FALSE(this->noCash->activeSelf());
    }
}

// The keys are set before the first frame because that frame is what runs the start-up check.
TYPED_TEST(WeaponShopTest, StartHidesTheBuyButtonsOfOwnedWeaponsOnly) {
    this->prefs().setInt("ak47", 1);
    this->prefs().setInt("sniper", 1);
    this->prefs().setInt("m4", 2);  // only 1 marks a weapon as owned
    this->frame();
    EXPECT_TRUE(this->buyButtons[0]->activeSelf());
    EXPECT_FALSE(this->buyButtons[1]->activeSelf());
    EXPECT_TRUE(this->buyButtons[2]->activeSelf());
    EXPECT_FALSE(this->buyButtons[3]->activeSelf());
}

TYPED_TEST(WeaponShopTest, StartWithEveryWeaponOwnedHidesAllFourBuyButtons) {
    this->setOwned(true);
    this->frame();
    for (auto* b : this->buyButtons) EXPECT_FALSE(b->activeSelf()) << b->name();
}

TYPED_TEST(WeaponShopTest, OpeningAfterSteppingToTheShotgunShowsTheSniperRifleAgain) {
    this->frame();
    // next1 goes from the shotgun to the AK47 and back2 returns, so the sniper panel seen after
    // opening must come from storedd itself.
    this->shop->next1();
    this->shop->back2();
    ASSERT_TRUE(this->panels[0]->activeSelf());

    this->shop->storedd();

    EXPECT_TRUE(this->screen->activeSelf());
    // The extra parentheses keep the commas inside the array from being read as separate macro
    // arguments.
    EXPECT_EQ(this->shownPanels(), (std::array<bool, 4>{false, false, false, true}));
}

TYPED_TEST(WeaponShopTest, EachStepMovesOnePanelPlaysThePageSoundAndHidesAnOwnedBuyButton) {
    using Shop = TypeParam;
    struct Step {
        void (Shop::*handler)();
        int from;
        int to;
    };
    // The number in a handler's name is the one-based panel it leaves: next2 leaves index 1 for 2,
    // and back2 leaves index 1 for 0.
    const Step steps[] = {{&Shop::next1, 0, 1}, {&Shop::next2, 1, 2}, {&Shop::next3, 2, 3},
                          {&Shop::back2, 1, 0}, {&Shop::back3, 2, 1}, {&Shop::back4, 3, 2}};
    this->frame();
    // Set after the first frame, so a button that vanishes was hidden by the step and not by
    // start-up.
    this->setOwned(true);
    for (const Step& s : steps) {
        SCOPED_TRACE("from " + std::to_string(s.from) + " to " + std::to_string(s.to));
        for (int i = 0; i < 4; ++i) this->panels[i]->setActive(i == s.from);
        for (auto* b : this->buyButtons) b->setActive(true);
        int pagesBefore = this->pages();

        std::invoke(s.handler, *this->shop);

        std::array<bool, 4> expected{};
        expected[s.to] = true;
        EXPECT_EQ(this->shownPanels(), expected);
        EXPECT_EQ(this->pages(), pagesBefore + 1);
        // Only the panel arrived at is checked for ownership: stepping from 2 to 3 hides button 3
        // and leaves 0, 1 and 2 showing, although all four weapons are owned.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(this->buyButtons[i]->activeSelf(), i != s.to) << i;
    }
}

TYPED_TEST(WeaponShopTest, SelectingWritesOnlyThatWeaponsKeyAndKeepsEarlierSelections) {
    this->frame();
    int before = this->clicks();
    std::invoke(TestFixture::selectHandlers()[0], *this->shop);
    std::invoke(TestFixture::selectHandlers()[2], *this->shop);
    EXPECT_EQ(this->prefs().getInt("Gun2"), 1);
    EXPECT_EQ(this->prefs().getInt("Gun3"), 0);
    EXPECT_EQ(this->prefs().getInt("Gun4"), 1);
    EXPECT_EQ(this->prefs().getInt("Gun5"), 0);
    EXPECT_EQ(this->clicks(), before + 2);
    // Selection does not require ownership.
    EXPECT_EQ(this->prefs().getInt("shotgun"), 0);
}

TYPED_TEST(WeaponShopTest, RewardButtonArmsTheCashRewardWithAClick) {
    this->frame();
    this->prefs().setInt("rewardCash", 30);
    this->shop->rewardBtn();
    // The press adds 10 to the stored reward instead of overwriting it, and the balance below
    // stays at 0 because nothing is paid out yet.
    EXPECT_EQ(this->prefs().getInt("rewardCash"), 40);
    EXPECT_EQ(this->clicks(), 1);
    EXPECT_EQ(this->prefs().getInt("totalpoints"), 0);
}

TYPED_TEST(WeaponShopTest, DismissingPanelsHidesThemWithAClick) {
    engine::GameObject* notice = this->object("notice");
    // The notice is not wired to any field of the shop; closenetpanel has to find it by this tag.
    notice->setTag("network");
    this->noCash->setActive(true);
    this->frame();

    this->shop->close_NotenoughCash();
    this->shop->closenetpanel();
    this->shop->closenetpanel();  // nothing left to find: only the click

    EXPECT_FALSE(this->noCash->activeSelf());
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(this->clicks(), 3);
}

// The same presses on both screens: the click cue is where they differ.
TYPED_TEST(WeaponShopTest, ClickCuesFollowEachScreensOwnOrder) {
    // The last two columns are the clicks each screen adds for that press, not running totals.
    struct Press {
        const char* what;
        int cash;
        void (TypeParam::*handler)();
        int storescreenClicks;
        int storescreen1Clicks;
    };
    // Row order matters, since all presses hit one shop: the refusal at 2999 leaves the rifle
    // unowned, so the next row is a real purchase.
    const Press presses[] = {
        {"short-cash buy", 2999, &TypeParam::buysniper, 0, 1},
        {"successful buy", 3000, &TypeParam::buysniper, 1, 1},
        {"open", 0, &TypeParam::storedd, 0, 1},
        {"close", 0, &TypeParam::mainback3, 0, 0},
    };
    constexpr bool plain = std::is_same_v<TypeParam, storescreen>;
    this->frame();
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        this->prefs().setInt("totalpoints", p.cash);
        int before = this->clicks();
        std::invoke(p.handler, *this->shop);
        EXPECT_EQ(this->clicks() - before, plain ? p.storescreenClicks : p.storescreen1Clicks);
    }
}

using StorescreenTest = WeaponShopTest<storescreen>;
using Storescreen1Test = WeaponShopTest<storescreen1>;

TEST_F(StorescreenTest, PurchaseStaysInTheShopAndClosingReturnsToTheMenuPanel) {
    // Makes the menu loadable, so a count of zero loads shows that none was requested rather than
    // that one failed.
    engine.setBuildList({{"MainMenu", [](engine::Engine&) {}}});
    frame();
    shop->storedd();
    prefs().setInt("totalpoints", 20000);
    shop->buyshotgun();
    // Two frames, because a background load would only switch scenes on the second.
    frame();
    frame();
    EXPECT_EQ(engine.scenesLoaded(), 0);
    EXPECT_EQ(prefs().getInt("levelsmenu"), 0);
    EXPECT_EQ(cash->text, "scene text");

    shop->mainback2();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(shop->mainmenu->activeSelf());
    EXPECT_EQ(pages(), 1);
}

TEST_F(Storescreen1Test, PurchaseLoadsTheMainMenuInTheBackgroundOnItsLevelScreen) {
    engine.setBuildList({{"MainMenu", [](engine::Engine&) {}}});
    frame();
    prefs().setInt("totalpoints", 3000);
    shop->buysniper();
    // The key is already written when the handler returns, before the scene changes, and the last
    // check shows it outlives the switch.
    EXPECT_EQ(prefs().getInt("levelsmenu"), 1);
    EXPECT_EQ(prefs().getInt("totalpoints"), 0);

    frame();
    EXPECT_EQ(engine.scenesLoaded(), 0) << "a background load never switches in the frame it is asked for";
    frame();
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    EXPECT_EQ(prefs().getInt("levelsmenu"), 1);
}

TEST_F(Storescreen1Test, ShortCashNeitherLeavesNorAsksForTheLevelScreen) {
    engine.setBuildList({{"MainMenu", [](engine::Engine&) {}}});
    frame();
    prefs().setInt("totalpoints", 2999);
    shop->buysniper();
    // Waits as long as a successful purchase needs to reach the menu.
    frame();
    frame();
    EXPECT_EQ(engine.scenesLoaded(), 0);
    EXPECT_EQ(prefs().getInt("levelsmenu"), 0);
}

TEST_F(Storescreen1Test, CashTextFollowsTheBalanceEveryFrameAndClosingShowsNothing) {
    prefs().setInt("totalpoints", 1234);
    frame();
    EXPECT_EQ(cash->text, "1234");
    prefs().setInt("totalpoints", 40);
    frame();
    EXPECT_EQ(cash->text, "40");

    // The fixture starts with the screen hidden, so it is shown first to make the closing check
    // meaningful.
    screen->setActive(true);
    shop->mainback1();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(pages(), 1);
}

}  // namespace
