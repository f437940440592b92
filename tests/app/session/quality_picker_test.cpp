// The game's own pick of the graphics quality: made once from the median frame time of a stretch of
// mission play, after its first frames, and never over the player's choice.
#include "app/session/quality_picker.h"

#include <gtest/gtest.h>

#include <vector>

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
    static constexpr int kEnough = QualityPicker::kSettleFrames + QualityPicker::kMeasuredFrames;
};

TEST_F(QualityPickerTest, PicksByTheMedianFrameOnceEnoughFramesAreMeasured) {
    struct Case {
        float frameSeconds;
        int expected;
    };
    for (Case c : {Case{1.0f / 60, QualityPicker::kHigh}, Case{1.0f / 50, QualityPicker::kHigh},
                   Case{1.0f / 30, QualityPicker::kLow}, Case{0.05f, QualityPicker::kLow}}) {
        engine::PrefsStore fresh;
        QualityPicker p;
        for (int i = 0; i < kEnough - 1; ++i) p.frame(fresh, c.frameSeconds, true);
        EXPECT_EQ(fresh.getInt(QualityPicker::kKey), QualityPicker::kUnchosen)
            << "picked before the window was full";
        EXPECT_EQ(p.quality(fresh), Quality::High) << "unchosen plays high";
        p.frame(fresh, c.frameSeconds, true);
        EXPECT_EQ(fresh.getInt(QualityPicker::kKey), c.expected) << c.frameSeconds;
    }
}

TEST_F(QualityPickerTest, LoadingHitchesAndAFewSlowFramesDoNotMakeItLow) {
    // The first frames of each stretch are slow (a load), then a few spikes among fast frames.
    play(QualityPicker::kSettleFrames, 0.2f);
    for (int i = 0; i < QualityPicker::kMeasuredFrames; ++i)
        picker.frame(prefs, i % 5 == 0 ? 0.1f : 1.0f / 60, true);
    EXPECT_EQ(stored(), QualityPicker::kHigh);
}

TEST_F(QualityPickerTest, OnlyMissionPlayCountsAndAPauseSettlesAgain) {
    play(1000, 0.05f, false);
    EXPECT_EQ(stored(), QualityPicker::kUnchosen) << "menus and pauses are not measured";
    // Half a window, a pause, then slow settling frames again: still nothing picked.
    play(QualityPicker::kSettleFrames + QualityPicker::kMeasuredFrames / 2, 1.0f / 60);
    play(1, 0.05f, false);
    play(QualityPicker::kSettleFrames, 0.05f);
    EXPECT_EQ(stored(), QualityPicker::kUnchosen);
    play(QualityPicker::kMeasuredFrames / 2, 0.05f);
    // The window now holds half fast and half slow frames; the median is on the slow side.
    EXPECT_EQ(stored(), QualityPicker::kLow);
}

TEST_F(QualityPickerTest, ThePlayersChoiceIsKeptWhateverTheFrameTimes) {
    QualityPicker::choose(prefs, Quality::High);
    play(kEnough * 3, 0.1f);
    EXPECT_EQ(picker.quality(prefs), Quality::High);
    QualityPicker::choose(prefs, Quality::Low);
    play(kEnough * 3, 1.0f / 60);
    EXPECT_EQ(picker.quality(prefs), Quality::Low);
}

}  // namespace
