// The game's own pick of the graphics quality: made once from the median frame time of two seconds of
// frames that draw a world after each stretch's first second, and never over the player's choice.
#include "app/session/quality_picker.h"

#include <gtest/gtest.h>

#include "state/keys.h"
#include "support/session_fixture.h"

namespace {

using app::QualityPicker;
using engine::Quality;

struct QualityPickerTest : ::testing::Test {
    engine::PrefsStore prefs;
    QualityPicker picker;

    void play(int frames, float seconds, bool measuring = true) {
        for (int i = 0; i < frames; ++i) picker.frame(prefs, seconds, measuring);
    }
    int stored() const { return prefs.getInt(QualityPicker::kKey); }
};

TEST_F(QualityPickerTest, PicksByTheMedianFrameOnceASecondHasSettledAndTwoAreMeasured) {
    struct Case {
        float frameSeconds;
        int framesToPick, expected;
    };
    // A slow device picks within a short mission: at 4 frames a second, after 4 settling frames and
    // the least number measured.
    for (Case c :
         {Case{1.0f / 60, 60 + 120, QualityPicker::kHigh}, Case{1.0f / 50, 50 + 100, QualityPicker::kHigh},
          Case{1.0f / 30, 30 + 60, QualityPicker::kLow}, Case{0.05f, 20 + 40, QualityPicker::kLow},
          Case{0.25f, 4 + QualityPicker::kLeastMeasuredFrames, QualityPicker::kLow}}) {
        engine::PrefsStore fresh;
        QualityPicker p;
        for (int i = 0; i < c.framesToPick - 1; ++i) p.frame(fresh, c.frameSeconds, true);
        EXPECT_EQ(fresh.getInt(QualityPicker::kKey), QualityPicker::kUnchosen)
            << "picked before enough was measured at " << c.frameSeconds;
        EXPECT_EQ(p.quality(fresh), Quality::High) << "unchosen plays high";
        p.frame(fresh, c.frameSeconds, true);
        EXPECT_EQ(fresh.getInt(QualityPicker::kKey), c.expected) << c.frameSeconds;
    }
}

TEST_F(QualityPickerTest, LoadingHitchesAndAFewSlowFramesDoNotMakeItLow) {
    // The first second of each stretch is slow (a load), then a few spikes among fast frames.
    play(5, 0.2f);
    for (int i = 0; i < 120; ++i) picker.frame(prefs, i % 5 == 0 ? 0.1f : 1.0f / 60, true);
    EXPECT_EQ(stored(), QualityPicker::kHigh);
}

TEST_F(QualityPickerTest, OnlyMeasuredFramesCountAndAPauseSettlesAgain) {
    play(1000, 0.05f, false);
    EXPECT_EQ(stored(), QualityPicker::kUnchosen) << "pauses and loading screens are not measured";
    // A second settles, one of slow play is measured, a pause; the fast second after it settles again
    // and is not measured (it would have made two seconds, and a fast median).
    play(60, 1.0f / 60);
    play(20, 0.05f);
    play(1, 0.05f, false);
    play(60, 1.0f / 60);
    EXPECT_EQ(stored(), QualityPicker::kUnchosen);
    // The measure goes on across the pause: two seconds of slow frames.
    play(20, 0.05f);
    EXPECT_EQ(stored(), QualityPicker::kLow);
}

TEST_F(QualityPickerTest, ThePlayersChoiceIsKeptWhateverTheFrameTimes) {
    QualityPicker::choose(prefs, Quality::High);
    play(1000, 0.1f);
    EXPECT_EQ(picker.quality(prefs), Quality::High);
    QualityPicker::choose(prefs, Quality::Low);
    play(1000, 1.0f / 60);
    EXPECT_EQ(picker.quality(prefs), Quality::Low);
}

// The session measures what a player sees first: the menus over their backdrop, not only missions.
struct QualityInTheSession : SessionFixture {
    void frames(int count, float seconds, bool focused) {
        for (int i = 0; i < count; ++i) {
            engine::FrameInput in;
            in.realDeltaSeconds = seconds;
            in.focused = focused;
            session->run(std::move(in));
        }
    }
    int stored() { return e().prefs().getInt(state::keys::graphicsQuality); }
};

TEST_F(QualityInTheSession, SlowMenuFramesPickLowBeforeAnyMissionButHiddenOnesDoNot) {
    begin();
    frames(100, 0.1f, false);
    EXPECT_EQ(stored(), QualityPicker::kUnchosen) << "a page in the background measures nothing";
    frames(60, 0.1f, true);
    EXPECT_EQ(stored(), QualityPicker::kLow) << "ten frames a second over the menu's backdrop";
}

TEST_F(QualityInTheSession, TheSplashsQuickFramesOverNothingPickNothing) {
    begin();
    ASSERT_EQ(e().activeSceneName(), "Splash");
    while (e().activeSceneName() == "Splash" && e().time().unscaledTime < 30) frames(1, 1.0f / 60, true);
    EXPECT_EQ(stored(), QualityPicker::kUnchosen) << "sixty frames a second of a dark backdrop";
    frames(60, 0.1f, true);
    EXPECT_EQ(stored(), QualityPicker::kLow) << "the menu that follows at ten frames a second";
}

}  // namespace
