// The menu's weapon chooser: wrap-around stepping, the recorded choice, and its events.
#include "menu/weapon_choose.h"

#include <gtest/gtest.h>

#include "events/events.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "state/keys.h"

namespace keys = state::keys;

namespace {

// A chooser panel with a text and three tagged weapons as its children. The events outlive a test,
// so whatever SetUp subscribes, TearDown has to remove again; a handler left behind would keep a
// pointer to a destroyed fixture.
struct WeaponChooseTest : ::testing::Test {
    engine::Engine engine{5};
    WeaponChoose* chooser = nullptr;
    engine::Text* info = nullptr;
    int clicks = 0;

    void SetUp() override {
        engine::Log::setEcho(false);
        auto& panel = engine.createObject("WeaponChoose");
        info = &engine.createObject("info", &panel).addComponent<engine::Text>();
        chooser = &panel.addComponent<WeaponChoose>();
        chooser->infoText = info;
        for (const char* tag : {"Pistol", "Shotgun", "AK47"}) {
            auto& w = engine.createObject(tag, &panel);
            w.setTag(tag);
            chooser->weapons.push_back(&w);
        }
        // Subscribed by hand, so a test can also unsubscribe and check that requests are then
        // ignored.
        chooser->Subscribe();
        Events::MenuClickSound.subscribe(this, "clicks", [this] { ++clicks; });
    }
    void TearDown() override {
        chooser->Unsubscribe();
        Events::MenuClickSound.unsubscribe(this, "clicks");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(1.0f / 60);
    }
    // The weapon's tag serves as both the shown text and the stored choice, and exactly one of the
    // three weapons may be active.
    void expectShown(int index, const char* tag) {
        EXPECT_EQ(chooser->weaponIndex, index);
        EXPECT_EQ(info->text, tag);
        EXPECT_EQ(engine.prefs().getString(keys::Weapon, ""), tag);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(chooser->weapons[i]->activeSelf(), i == index) << "weapon " << i;
    }
};

TEST_F(WeaponChooseTest, StepsWrapAroundAndRecordThePosition) {
    // Stepping back from the first of three weapons lands on index 2; the next step forward wraps
    // to 0 again.
    chooser->OnPrevious();
    expectShown(2, "AK47");
    EXPECT_EQ(engine.prefs().getInt(keys::Gunz), 2);
    chooser->OnNext();
    expectShown(0, "Pistol");
    EXPECT_EQ(engine.prefs().getInt(keys::Gunz), 0);
    chooser->OnNext();
    expectShown(1, "Shotgun");
    EXPECT_EQ(engine.prefs().getInt(keys::Gunz), 1);
    EXPECT_EQ(clicks, 3);
}

TEST_F(WeaponChooseTest, MenuRequestShowsThePanelOnTheCurrentWeapon) {
    // The request has to reach the chooser while its panel is inactive, since it is what brings
    // the panel back.
    chooser->gameObject().setActive(false);
    chooser->weaponIndex = 1;
    Events::RequestMenuWeapon.call();
    EXPECT_TRUE(chooser->gameObject().activeSelf());
    expectShown(1, "Shotgun");
    // TearDown unsubscribes once more after this, so a second Unsubscribe() must do no harm.
    chooser->Unsubscribe();
    chooser->gameObject().setActive(false);
    Events::RequestMenuWeapon.call();
    EXPECT_FALSE(chooser->gameObject().activeSelf());
}

TEST_F(WeaponChooseTest, PlayHandsOverToTheMenuAndHides) {
    int menuRequests = 0;
    Events::RequestMenu.subscribe(this, "menu", [&] { ++menuRequests; });
    frames(1);
    chooser->OnPlay();
    EXPECT_EQ(engine.prefs().getInt(keys::weaponz), 10);
    EXPECT_EQ(clicks, 1);
    // The panel is checked only after half a second of frames, not directly after the press.
    // OnPlay() raises no menu request of its own, whereas OnBack() below raises one at once.
    frames(30);
    EXPECT_FALSE(chooser->gameObject().activeSelf());
    EXPECT_EQ(menuRequests, 0);

    chooser->show();
    frames(30);
    chooser->OnBack();
    EXPECT_EQ(menuRequests, 1);
    EXPECT_EQ(clicks, 2);
    frames(30);
    EXPECT_FALSE(chooser->gameObject().activeSelf());
    // The handler refers to a local variable, so it must go before the test returns.
    Events::RequestMenu.unsubscribe(this, "menu");
}

TEST_F(WeaponChooseTest, PositionOutsideTheListShowsNothing) {
    // With three weapons the valid positions are 0 to 2. For 7 the text is emptied and no choice
    // is stored.
    chooser->weaponIndex = 7;
    chooser->UpdateInfo();
    EXPECT_EQ(info->text, "");
    EXPECT_FALSE(engine.prefs().hasKey(keys::Weapon));
}

}  // namespace
