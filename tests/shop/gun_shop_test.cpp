// The two cash gun shops, storeGP and cashInapp: prices and owned markers by chooser index, purchases at
// the price edge, and ownership that one screen records and the other shows on the next frame.
#include <array>
#include <functional>
#include <string>

#include "../support/shop_fixture.h"
#include "shop/cash_inapp.h"
#include "shop/store_gp.h"

namespace {

// Exercises two shop screens that share no state except the saved preferences: cash, the chooser
// position in Gunz, and these ownership keys. Tests write preferences, then either run a frame to
// see what a screen displays or call a button handler directly and look at cash, keys, buttons and
// click count. Guns 2 to 6 are owned when the key of their own number holds that same number,
// while gun 0 uses purchazedfinal1 with the value 1. Gun 1 is free and has no key of its own.
constexpr std::array<const char*, 6> kOwnedKeys{"purchazedfinal1", "purchazedfinal2", "purchazedfinal3",
                                                "purchazedfinal4", "purchazedfinal5", "purchazedfinal6"};

struct GunShopTest : ShopFixture {
    storeGP* gp = nullptr;
    cashInapp* inapp = nullptr;
    // storeGP's buy buttons by chooser index; index 1 (the free gun) has none.
    std::array<engine::GameObject*, 7> gpButtons{};
    engine::GameObject* gpNoCash = nullptr;
    engine::GameObject* inappNoCash = nullptr;
    engine::GameObject* inappButton = nullptr;

    // The base set-up runs first because the engine used here belongs to it. The buttons and
    // notices are assigned to the fixture as well as to the components, so tests can inspect them
    // directly.
    void SetUp() override {
        ShopFixture::SetUp();
        gp = &engine.createObject("storeGP").addComponent<storeGP>();
        gp->closep = object("gp_closep");
        gp->closestorez = object("closestorez");
        gp->noenoughCoin = gpNoCash = object("gp_noenoughCoin", false);
        // Index 1 is left out, so its entry in the array stays null and loops over the buttons
        // must skip it too.
        for (int i : {0, 2, 3, 4, 5, 6}) gpButtons[i] = object("buybtn" + std::to_string(i));
        gp->buybtn0 = gpButtons[0];
        gp->buybtn2 = gpButtons[2];
        gp->buybtn3 = gpButtons[3];
        gp->buybtn4 = gpButtons[4];
        gp->buybtn5 = gpButtons[5];
        gp->buybtn6 = gpButtons[6];
        gp->pricegun = text("gp_pricegun");

        inapp = &engine.createObject("cashInapp").addComponent<cashInapp>();
        inapp->closep = object("inapp_closep");
        inapp->noenoughCoin = inappNoCash = object("inapp_noenoughCoin", false);
        inapp->buybtn = inappButton = object("buybtn");
        inapp->pricegun = text("inapp_pricegun");
    }

    // Rows share one set of preferences, so this has to run before a row sets its own key;
    // afterwards it would wipe it.
    void clearOwned() {
        for (const char* k : kOwnedKeys) prefs().setInt(k, 0);
    }
    const std::string& inappText() const { return inapp->pricegun->text; }
};

TEST_F(GunShopTest, CashInappShowsThePriceOrStateOfTheChooserGun) {
    struct Case {
        int gunz;
        const char* ownedKey;  // null: nothing owned
        int ownedValue;
        const char* text;
        bool buyShown;
    };
    // The rows with a 1 in purchazedfinal2 or purchazedfinal4 still show a price: for those guns
    // the value must equal the gun's number, so gun 4 reads "Purchased" at 4 but not at 1.
    const Case cases[] = {
        {1, nullptr, 0, "FREE TO USE", false},           {0, nullptr, 0, "Price : 3000", true},
        {0, "purchazedfinal1", 1, "Purchased", false},   {2, nullptr, 0, "Price : 5000", true},
        {2, "purchazedfinal2", 1, "Price : 5000", true}, {3, nullptr, 0, "Price : 10000", true},
        {4, nullptr, 0, "Price : 15000", true},          {4, "purchazedfinal4", 1, "Price : 15000", true},
        {4, "purchazedfinal4", 4, "Purchased", false},   {5, nullptr, 0, "Price : 20000", true},
        {6, nullptr, 0, "Price : 25000", true},          {6, "purchazedfinal6", 6, "Purchased", false},
    };
    // More than the dearest gun costs, so lack of cash cannot be what hides the buy button.
    prefs().setInt("totalpoints", 1000000);
    for (const Case& c : cases) {
        SCOPED_TRACE("Gunz " + std::to_string(c.gunz) + (c.ownedKey ? std::string(" ") + c.ownedKey : ""));
        clearOwned();
        if (c.ownedKey) prefs().setInt(c.ownedKey, c.ownedValue);
        prefs().setInt("Gunz", c.gunz);
        // Starts the button in the opposite state to the expected one, so the frame has to change
        // it. A state left over from the previous row could otherwise pass.
        inappButton->setActive(!c.buyShown);
        frame();
        EXPECT_EQ(inappText(), c.text);
        EXPECT_EQ(inappButton->activeSelf(), c.buyShown);
    }
}

TEST_F(GunShopTest, CashInappKeepsItsLastStateForAPositionOutsideTheChooser) {
    for (int gunz : {7, -1}) {
        SCOPED_TRACE(gunz);
        // Shows a valid gun first, so there is a known text to keep. 7 is one past the last gun
        // and -1 one before the first.
        prefs().setInt("Gunz", 3);
        frame();
        ASSERT_EQ(inappText(), "Price : 10000");
        prefs().setInt("Gunz", gunz);
        frame();
        EXPECT_EQ(inappText(), "Price : 10000");
        EXPECT_TRUE(inappButton->activeSelf());
    }
}

TEST_F(GunShopTest, BuyGunWithCashBuysTheChooserGunOnlyWhenTheCashCoversItsPrice) {
    struct Case {
        int gunz;
        int cash;
        int ownedIndex;  // index into kOwnedKeys of the key written, or -1 when refused
        int ownedValue;
        int cashLeft;
    };
    // For example, gun 6 with 30000 cash costs 25000: 5000 is left, and entry 5 of the key list,
    // purchazedfinal6, becomes 6. With 24999 nothing is written and the cash stays whole.
    const Case cases[] = {
        {6, 25000, 5, 6, 0},          {6, 24999, -1, 0, 24999},
        {5, 20000, 4, 5, 0},          {4, 15000, 3, 4, 0},
        {3, 10000, 2, 3, 0},          {2, 5000, 1, 2, 0},
        {2, 4999, -1, 0, 4999},       {0, 3000, 0, 1, 0},
        {0, 2999, -1, 0, 2999},       {6, 30000, 5, 6, 5000},
        {1, 1000000, -1, 0, 1000000},  // the free gun is not for sale
        {7, 1000000, -1, 0, 1000000}, {-1, 1000000, -1, 0, 1000000},
    };
    // Gives the components a frame before their handlers are called directly.
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE("Gunz " + std::to_string(c.gunz) + " cash " + std::to_string(c.cash));
        clearOwned();
        prefs().setInt("Gunz", c.gunz);
        prefs().setInt("totalpoints", c.cash);
        inappButton->setActive(true);
        inappNoCash->setActive(false);
        // The counter keeps running over the rows, so the difference is what counts.
        int before = clicks();

        inapp->buygunwithcash();

        bool bought = c.ownedIndex >= 0;
        EXPECT_EQ(prefs().getInt("totalpoints"), c.cashLeft);
        // Looks at all six keys, so a purchase recorded under the wrong gun fails as well as a
        // missing one.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(prefs().getInt(kOwnedKeys[k]), k == c.ownedIndex ? c.ownedValue : 0) << k;
        EXPECT_EQ(inappButton->activeSelf(), !bought);
        // The notice is also expected for the free gun and for positions 7 and -1, even with
        // 1000000 cash. These refusals take the same path to the player as a real lack of money,
        // and like it they make no click.
        EXPECT_EQ(inappNoCash->activeSelf(), !bought);
        EXPECT_EQ(clicks() - before, bought ? 1 : 0);
    }
}

// Runs no frames, so the changes to buttons and notice must come from the handler itself and not
// from the screen's refresh.
TEST_F(GunShopTest, StoreGPBuysEachGunAtExactlyItsPriceAndRefusesOneBelow) {
    struct Case {
        void (storeGP::*handler)();
        int index;
        int price;
    };
    const Case cases[] = {{&storeGP::buygun0, 0, 3000},  {&storeGP::buygun2, 2, 5000},
                          {&storeGP::buygun3, 3, 10000}, {&storeGP::buygun4, 4, 15000},
                          {&storeGP::buygun5, 5, 20000}, {&storeGP::buygun6, 6, 25000}};
    for (const Case& c : cases) {
        // For gun 0 the two passes use 3000, which buys it and leaves 0, and 2999, which is
        // refused and stays 2999.
        for (int shortBy : {0, 1}) {
            SCOPED_TRACE("gun " + std::to_string(c.index) + (shortBy ? " short" : " exact"));
            clearOwned();
            gpButtons[c.index]->setActive(true);
            gpNoCash->setActive(false);
            prefs().setInt("totalpoints", c.price - shortBy);
            int before = clicks();

            std::invoke(c.handler, *gp);

            bool bought = shortBy == 0;
            // Turns the chooser index into a key position. Guns 0 and 1 would clash, but gun 1 is
            // not in the table: 0 gives entry 0, 2 gives entry 1 and 6 gives entry 5.
            const char* key = kOwnedKeys[c.index == 0 ? 0 : c.index - 1];
            int value = c.index == 0 ? 1 : c.index;
            EXPECT_EQ(prefs().getInt(key), bought ? value : 0);
            EXPECT_EQ(prefs().getInt("totalpoints"), bought ? 0 : c.price - 1);
            EXPECT_EQ(gpButtons[c.index]->activeSelf(), !bought);
            EXPECT_EQ(gpNoCash->activeSelf(), !bought);
            EXPECT_EQ(clicks() - before, bought ? 1 : 0);
        }
    }
}

TEST_F(GunShopTest, StoreGPShowsTheBalanceAndABuyButtonForEveryGunNotOwned) {
    prefs().setInt("totalpoints", 12345);
    // Hidden beforehand so that the frame has to bring them back.
    for (int i : {0, 2, 3, 4, 5, 6}) gpButtons[i]->setActive(false);
    frame();
    EXPECT_EQ(gp->pricegun->text, "Total Score : 12345");
    for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_TRUE(gpButtons[i]->activeSelf()) << i;

    prefs().setInt("purchazedfinal1", 1);
    // Stores each gun's own number under its own key, so gun 2 writes 2 to purchazedfinal2, which
    // is entry 1.
    for (int i : {2, 3, 4, 5, 6}) prefs().setInt(kOwnedKeys[i - 1], i);
    frame();
    for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_FALSE(gpButtons[i]->activeSelf()) << i;

    // A stray 1 in a key of guns 2..6 is not ownership.
    prefs().setInt("purchazedfinal4", 1);
    frame();
    EXPECT_TRUE(gpButtons[4]->activeSelf());
}

TEST_F(GunShopTest, AGunBoughtOnOneScreenIsOwnedOnTheOtherFromTheNextFrame) {
    prefs().setInt("totalpoints", 30000);
    prefs().setInt("Gunz", 3);
    frame();
    ASSERT_EQ(inappText(), "Price : 10000");
    // The cash is enough for exactly both purchases: gun 3 takes 10000 of the 30000, and gun 5
    // takes the remaining 20000 further down.
    gp->buygun3();
    frame();
    EXPECT_EQ(inappText(), "Purchased");
    EXPECT_FALSE(inappButton->activeSelf());

    prefs().setInt("Gunz", 5);
    frame();
    // Confirms that gun 5 is still on sale in the other shop, so the hidden button at the end can
    // be put down to this purchase.
    ASSERT_TRUE(gpButtons[5]->activeSelf());
    inapp->buygunwithcash();
    EXPECT_EQ(prefs().getInt("totalpoints"), 0);
    frame();
    EXPECT_FALSE(gpButtons[5]->activeSelf());
}

TEST_F(GunShopTest, RewardButtonsArmTheCashRewardWithoutAClick) {
    frame();
    prefs().setInt("totalpoints", 7);
    // Each lambda has a type of its own, and a braced list needs a single one. The plus sign turns
    // both into plain function pointers of the same type.
    for (auto press :
         {+[](GunShopTest& t) { t.gp->watchvideo(); }, +[](GunShopTest& t) { t.inapp->freecash(); }}) {
        // Set back before each press, so the second button cannot pass on the 40 left by the
        // first.
        prefs().setInt("rewardCash", 30);
        press(*this);
        EXPECT_EQ(prefs().getInt("rewardCash"), 40);
    }
    // The press itself pays nothing: the balance stays at 7 while rewardCash changes.
    EXPECT_EQ(prefs().getInt("totalpoints"), 7);
    EXPECT_EQ(clicks(), 0);
}

TEST_F(GunShopTest, ClosingPanelsIsSilentAndOnlyTheCashNoticeClicks) {
    frame();
    gp->closeit();
    gp->closepanel();
    inapp->closepanel();
    EXPECT_FALSE(gp->closestorez->activeSelf());
    EXPECT_FALSE(gp->closep->activeSelf());
    EXPECT_FALSE(inapp->closep->activeSelf());
    // Read before the notices are closed, because the final count of 2 covers the whole test and
    // should come from those two calls alone.
    EXPECT_EQ(clicks(), 0);

    gpNoCash->setActive(true);
    inappNoCash->setActive(true);
    gp->close_NotenoughCash();
    inapp->close_NotenoughCash();
    EXPECT_FALSE(gpNoCash->activeSelf());
    EXPECT_FALSE(inappNoCash->activeSelf());
    EXPECT_EQ(clicks(), 2);
}

}  // namespace
