// The monkey soak: the frame checks against hand-made store changes, and a short soak of the real game.
#include "app/drivers/monkey.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "mission/enemy_health_bar.h"
#include "platform/engine/log.h"
#include "support/game_binary.h"

namespace {

using app::InvariantChecker;
using Store = engine::PrefsStore;

// Tests the per-frame checker by itself, then the game with the monkey playing. Each table row
// prepares a store, takes a baseline with begin, changes the store as a frame might and looks for
// part of the message from check. Further tests cover a screen with nothing left to press and
// banners laid over controls, and the soaks judge the game by its exit status and output.
// EnemyHealthBar::count is shared by the whole process, so the table sets it for each row and
// clears it at the end.
struct Case {
    const char* name;
    // Runs before begin, so what it writes is the baseline and is not itself judged as a change.
    std::function<void(Store&)> before;
    std::function<void(Store&)> during;
    // Handed to check as the number of rewarded videos that may explain a payout or a cleared code
    // in this step.
    int rewardedVideos;
    const char* broke;  // a part of the message, or "" when the frame is fine
};

TEST(MonkeyInvariants, EveryChangeOfCashProgressAndOwnershipIsExplainedOrReported) {
    engine::Log::setEcho(false);
    // The inner lambda copies v, so the setter stays valid after this call returns.
    auto cash = [](int v) { return [v](Store& s) { s.setInt("totalpoints", v); }; };
    const Case cases[] = {
        {"negative cash", cash(100), cash(-5), 0, "cash is negative"},
        {"cash at the edge of overflow", cash(100), cash(INT_MAX - 3), 0, "about to overflow"},
        {"a drop without a purchase", cash(5000), cash(1000), 0, "a drop that no purchase explains"},
        {"a purchase pays its price", cash(5000),
         [](Store& s) {
             // A drop of 3000 passes because the sniper becomes owned in the same step.
             s.setInt("totalpoints", 2000);
             s.setInt("sniper", 1);
         },
         0, ""},
        {"gun 4 owned only at value 4, so its price is unexplained", cash(20000),
         [](Store& s) {
             // The key does change, but to 1 rather than 4, so the gun does not count as bought
             // and the drop of 15000 is left unexplained.
             s.setInt("totalpoints", 5000);
             s.setInt("purchazedfinal4", 1);
         },
         0, "a drop that no purchase explains"},
        {"a second charge for an owned weapon",
         [](Store& s) {
             // The sniper is already owned in the baseline, so the later fall from 9000 to 6000
             // has no new weapon behind it.
             s.setInt("totalpoints", 9000);
             s.setInt("sniper", 1);
         },
         cash(6000), 0, "a drop that no purchase explains"},
        {"a win pays the kill tally and 50", cash(100),
         [](Store& s) {
             // With the kill count at 30 a win pays 30 + 50 = 80, taking 100 to 180. The change of
             // Completedscore in the same step sets this apart from a bare rise.
             s.setInt("totalpoints", 180);
             s.setInt("Completedscore", 5);
         },
         0, ""},
        {"a win that pays short", cash(100),
         [](Store& s) {
             // Only 50 arrives here, the fixed part without the 30 for kills.
             s.setInt("totalpoints", 150);
             s.setInt("Completedscore", 5);
         },
         0, "a won level pays 80"},
        {"a rise without a win or reward", cash(100), cash(110), 0, "no win or reward explains"},
        {"a rewarded video pays 40", [](Store& s) { s.setInt("rewardCash", 40); },
         [](Store& s) {
             s.setInt("totalpoints", 40);
             s.setInt("rewardCash", 0);
         },
         1, ""},
        {"40 without a rewarded video", [](Store&) {}, cash(40), 0, "paid for 0 rewarded video"},
        {"one video paying twice", [](Store& s) { s.setInt("rewardCash", 40); },
         [](Store& s) {
             // 80 is two payments of 40, one more than the single video allows.
             s.setInt("totalpoints", 80);
             s.setInt("rewardCash", 0);
         },
         1, "2 cash reward(s) paid for 1 rewarded video"},
        {"code 40 cleared without its cash", [](Store& s) { s.setInt("rewardCash", 40); },
         [](Store& s) { s.setInt("rewardCash", 0); }, 1, "cleared without paying its 40"},
        {"a level skip for a rewarded video",
         [](Store& s) {
             s.setInt("rewardCash", 30);
             s.setInt("citylvl", 4);
         },
         [](Store& s) {
             // The code is cleared and the level goes up by one, from 4 to 5, with no cash
             // involved.
             s.setInt("rewardCash", 0);
             s.setInt("citylvl", 5);
         },
         1, ""},
        {"a skip code cleared without a video", [](Store& s) { s.setInt("rewardCash", 30); },
         [](Store& s) { s.setInt("rewardCash", 0); }, 0, "cleared without a rewarded video"},
        {"progress falls", [](Store& s) { s.setInt("desertlvl", 7); },
         [](Store& s) { s.setInt("desertlvl", 6); }, 0, "desertlvl fell from 7 to 6"},
        {"progress moved above 160", [](Store&) {}, [](Store& s) { s.setInt("waterlvl", 161); }, 0,
         "outside 0..160"},
        {"progress moved to a level below 0", [](Store& s) { s.setInt("citylvl", -5); },
         [](Store& s) { s.setInt("citylvl", -2); }, 0, "citylvl went from -5 to -2, outside 0..160"},
        {"a hand-edited progress outside 0..160 kept as it was",
         [](Store& s) {
             // Both values are out of range but already in the baseline. Only a change is judged,
             // which is why moving from -5 to -2 is reported and standing still is not.
             s.setInt("citylvl", -5);
             s.setInt("desertlvl", 200);
         },
         [](Store&) {}, 0, ""},
        {"a hand-edited negative progress raised by a win", [](Store& s) { s.setInt("citylvl", -5); },
         [](Store& s) {
             // The jump from -5 ends inside 0..160, and cash goes from nothing to 30 + 50 = 80, so
             // both changes are covered by the win.
             s.setInt("citylvl", 1);
             s.setInt("totalpoints", 80);
             s.setInt("Completedscore", 5);
         },
         0, ""},
        {"an owned gun lost", [](Store& s) { s.setInt("purchazedfinal6", 6); },
         [](Store& s) { s.setInt("purchazedfinal6", 0); }, 0, "owned purchazedfinal6 was lost"},
    };
    for (const Case& c : cases) {
        // A new engine for each row keeps keys written by one row out of the next row's baseline.
        engine::Engine e(1);
        EnemyHealthBar::count = 30;
        c.before(e.prefs());
        InvariantChecker checker;
        checker.begin(e);
        c.during(e.prefs());
        std::string broke = checker.check(e, c.rewardedVideos);
        // An empty string is found in every string, so a row that expects silence needs an exact
        // comparison; find would pass on any message.
        if (*c.broke == '\0')
            EXPECT_EQ(broke, "") << c.name;
        else
            EXPECT_NE(broke.find(c.broke), std::string::npos) << c.name << ": " << broke;
    }
    EnemyHealthBar::count = 0;
}

TEST(MonkeyInvariants, StuckOnlyAfterThirtySecondsWithoutAnyButton) {
    engine::Log::setEcho(false);
    engine::Engine e(1);
    auto& canvas = e.createObject("canvas");
    canvas.addComponent<engine::Canvas>();
    auto& b = e.createObject("only way out", &canvas);
    engine::RectTransform::at(b, {0.5f, 0.5f}, {}, {100, 40});
    auto& button = b.addComponent<engine::Button>();
    InvariantChecker checker;
    checker.begin(e);
    // Twice the limit with a pressable button must stay silent, and these checks must not count
    // towards the limit measured below.
    for (int64_t i = 0; i < 2 * InvariantChecker::kStuckFrames; ++i) ASSERT_EQ(checker.check(e, 0), "");

    // The button stays on the canvas but takes no press, and it was the only one there.
    button.interactable = false;
    std::string broke;
    int64_t frames = 0;
    // The cap ends the loop if the checker never reports; the exact frame count below then fails
    // instead of the test hanging.
    while (broke.empty() && frames < 2 * InvariantChecker::kStuckFrames) {
        e.runFrame(1.0f / 60);
        broke = checker.check(e, 0);
        ++frames;
    }
    EXPECT_EQ(frames, InvariantChecker::kStuckFrames);
    EXPECT_NE(broke.find("no button to press for 30 s"), std::string::npos) << broke;
}

TEST(MonkeyInvariants, ABannerOverAControlATextAPopUpOrTheHudIsReported) {
    engine::Log::setEcho(false);
    engine::Engine e(1);
    auto& canvas = e.createObject("canvas");
    canvas.addComponent<engine::Canvas>();
    engine::RectTransform::stretch(canvas);
    // Anchor y runs from 0 at the top to 1 at the bottom, so {0, 1} with offset {20, -20} sits
    // just inside the bottom-left corner. The other three objects take the remaining corners.
    auto& b = e.createObject("buy", &canvas);
    engine::RectTransform::at(b, {0, 1}, {20, -20}, {200, 60});
    b.addComponent<engine::Button>();
    auto& hp = e.createObject("health", &canvas);
    // This object has neither a button nor a text, so the flag is what makes the checker guard it.
    engine::RectTransform::at(hp, {1, 0}, {-20, 20}, {300, 30}).keepClearOfAds = true;
    // A closed level is a control a player sees, though it takes no press.
    auto& closed = e.createObject("Level 2", &canvas);
    engine::RectTransform::at(closed, {0, 0}, {20, 20}, {200, 60});
    closed.addComponent<engine::Button>().interactable = false;
    auto& cash = e.createObject("cash", &canvas);
    engine::RectTransform::at(cash, {1, 1}, {-20, -20}, {300, 40});
    cash.addComponent<engine::Text>().text = "Total Cash 500";
    e.runFrame(1.0f / 60);
    auto at = [](ads_sdk::AdSize size, ads_sdk::AdPosition p) {
        ads_sdk::BannerDraw d;
        d.size = size;
        d.rect = ads_sdk::placeAd(size, p, 1280, 720);
        return d;
    };
    using ads_sdk::AdPosition;
    using ads_sdk::AdSize;
    struct Placed {
        AdSize size;
        AdPosition position;
        const char* covers;  // "" when the banner is clear
    };
    // One banner goes to each occupied corner. The first, 320 wide and centred on 1280, spans 480
    // to 800 and so misses the corner controls.
    const Placed screen[] = {
        {AdSize::Banner(), AdPosition::Bottom, ""},
        {AdSize::MediumRectangle(), AdPosition::BottomLeft, "covers button buy"},
        {AdSize::Banner(), AdPosition::TopRight, "covers HUD health"},
        {AdSize::Banner(), AdPosition::TopLeft, "covers button Level 2"},
        {AdSize::Banner(), AdPosition::BottomRight, "covers text \"Total Cash 500\""},
    };
    auto expect = [&](const Placed& c) {
        std::string broke = InvariantChecker::checkBanners(e, {at(c.size, c.position)});
        if (*c.covers == '\0')
            EXPECT_EQ(broke, "");
        else
            EXPECT_NE(broke.find(c.covers), std::string::npos) << c.covers << ": " << broke;
    };
    for (const Placed& c : screen) expect(c);

    // Beneath a pop-up the screen takes no press, so a banner may sit over it, but not over the pop-up.
    auto& popUp = e.createObject("pop-up", &canvas);
    engine::RectTransform::at(popUp, {0.5f, 0.5f}, {}, {300, 200});
    // Being modal takes the controls behind it out of the check; without it the next placement
    // would still be reported for covering the buy button.
    popUp.addComponent<engine::UiPanel>().modal = true;
    e.runFrame(1.0f / 60);
    // The same placement was reported above, before the pop-up opened.
    expect({AdSize::MediumRectangle(), AdPosition::BottomLeft, ""});
    expect({AdSize::MediumRectangle(), AdPosition::Center, "covers pop-up pop-up"});
}

// A store edited by hand to values no play reaches: the balance is read as 0 with one warning, and the
// monkey plays on it.
TEST(MonkeySoak, AHandEditedStoreIsSoakedNotRefused) {
    const testing_support::TempDir dir("monkey-edited");
    {
        // The block closes this store before the game opens the same folder, and save has to come
        // before that.
        Store edited;
        ASSERT_TRUE(edited.open(dir));
        edited.setInt("totalpoints", -5);
        edited.setInt("citylvl", -5);
        edited.setInt("desertlvl", 200);
        edited.setInt("Gunz", 9);
        edited.save();
    }
    auto r = testing_support::runGame("--headless --monkey 3000 --seed 5 --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("monkey: seed 5, 3000 frames: ok"), std::string::npos) << r.output;
    const std::string warning = "saved \"totalpoints\" holds -5, a negative balance: it reads as 0";
    // The second search starts one character past the first hit, so it finds only a repeat of the
    // warning.
    const size_t at = r.output.find(warning);
    EXPECT_NE(at, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(warning, at + 1), std::string::npos) << "warned once";
}

// The seed is fixed and the folder starts empty, so a failing soak can be repeated with the same
// options.
TEST(MonkeySoak, ShortSoakOfTheGameKeepsEveryRule) {
    const testing_support::TempDir dir("monkey");
    auto r =
        testing_support::runGame("--headless --quiet --monkey 20000 --seed 11 --data-dir " + dir.string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("monkey: seed 11, 20000 frames: ok"), std::string::npos) << r.output;
}

}  // namespace
