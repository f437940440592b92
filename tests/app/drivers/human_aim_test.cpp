// The human-model bot's hand: bounded turn speed, a flick that overshoots and settles, and a tremor
// that keeps the aim from resting exactly on the point.
#include "app/drivers/human_aim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Vec2;
constexpr float kFrame = 1.0f / 60;

TEST(HumanAimTest, AFlickTurnsNoFasterThanAHandOvershootsAndSettles) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        app::HumanAim hand(seed);
        // The target 40 degrees to the right, standing still.
        float aim = 0;
        const float target = 40;
        hand.newTarget({target, 0});
        float furthest = 0, fastest = 0, settledAt = -1, believedAt = -1;
        for (int f = 0; f < 120; ++f) {
            Vec2 turn = hand.step({target - aim, 0}, kFrame, false);
            fastest = std::max(fastest, std::fabs(turn.x) / kFrame);
            if (believedAt < 0 && hand.believesOnTarget({target - aim, 0}, turn, 0.8f))
                believedAt = f * kFrame;
            aim += turn.x;
            furthest = std::max(furthest, aim);
            if (settledAt < 0 && furthest > target && std::fabs(aim - target) < 1) settledAt = f * kFrame;
        }
        EXPECT_LE(fastest, app::HumanAim::kMaxTurnSpeed + 1e-3f);
        EXPECT_GT(furthest, target + 0.5f) << "carries past the target";
        EXPECT_LT(furthest, target * (1 + app::HumanAim::kMaxOvershootShare) + 2);
        ASSERT_GT(settledAt, 0) << "comes back to it";
        EXPECT_LT(settledAt, 1.0f);
        // A 40-degree flick takes a person a few tenths of a second before the first shot.
        ASSERT_GT(believedAt, 0);
        EXPECT_GT(believedAt, 0.15f);
        EXPECT_LT(believedAt, 1.0f);
    }
}

TEST(HumanAimTest, TheTremorKeepsTheAimOffThePointAndGrowsWhenMoving) {
    auto spread = [](bool moving) {
        app::HumanAim hand(9);
        float aim = 0, sum = 0;
        int n = 0;
        for (int f = 0; f < 6000; ++f) {
            aim += hand.step({-aim, 0}, kFrame, moving).x;
            if (f > 60) {
                sum += aim * aim;
                ++n;
            }
        }
        return std::sqrt(sum / static_cast<float>(n));
    };
    float still = spread(false), moving = spread(true);
    EXPECT_GT(still, 0.1f);
    EXPECT_LT(still, 1.0f);
    EXPECT_GT(moving, still * 1.5f);
}

}  // namespace
