// Tests of the combat rules: the difficulty curve, hit chances, damage, ray tests against each hit
// shape, line of sight through boxes, and the spread of shots.
#include "platform/kit/combat_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace kit {
namespace {

using engine::Vec3;

// Expected damage per second: the share of shots that hit, times the damage of a hit, over the
// seconds between shots. An accuracy of 0.5 with 10 damage every 2 s gives 2.5.
float dps(const EnemyDifficulty& d) {
    return d.accuracy * d.damagePerHit / d.fireInterval;
}

TEST(DifficultyTest, RisesGentlyAndSteadilyWithLevel) {
    EnemyDifficulty prev = difficultyForLevel(kFirstLevel);
    // Starts at the second level, because each level is compared with the one before it.
    for (int level = kFirstLevel + 1; level <= kLastLevel; ++level) {
        SCOPED_TRACE(level);
        EnemyDifficulty d = difficultyForLevel(level);
        EXPECT_GE(d.accuracy, prev.accuracy);
        EXPECT_GE(d.damagePerHit, prev.damagePerHit);
        EXPECT_GE(d.sightRange, prev.sightRange);
        EXPECT_GE(d.moveSpeed, prev.moveSpeed);
        EXPECT_GE(d.hearingRange, prev.hearingRange);
        EXPECT_LE(d.reactionTime, prev.reactionTime);
        EXPECT_LE(d.fireInterval, prev.fireInterval);
        // Single values may stay level from one step to the next, but together they must make
        // every level strictly harder.
        EXPECT_GT(dps(d), dps(prev));
        // Caps the jump between neighbouring levels. The bands in the next test allow at most 7.5
        // - 1.5 = 6 over 159 steps, about 0.04 a step on average, so 0.1 leaves room for uneven
        // steps but not for a sudden leap.
        EXPECT_LT(dps(d) - dps(prev), 0.1f);
        prev = d;
    }
}

TEST(DifficultyTest, StaysWithinBoundsAtBothEnds) {
    struct Row {
        int level;
        float minDps, maxDps;
    };
    // The band for level 1 ends at 2.5, below the 3.0 where the band for level 80 starts, so the
    // middle of the campaign must be clearly harder than its start.
    for (Row row : {Row{1, 1.5f, 2.5f}, Row{80, 3.0f, 5.0f}, Row{160, 5.0f, 7.5f}}) {
        SCOPED_TRACE(row.level);
        EnemyDifficulty d = difficultyForLevel(row.level);
        EXPECT_GE(dps(d), row.minDps);
        EXPECT_LE(dps(d), row.maxDps);
        EXPECT_GT(d.accuracy, 0.0f);
        EXPECT_LT(d.accuracy, 1.0f);
        EXPECT_GT(d.reactionTime, 0.0f);
        EXPECT_GT(d.fireInterval, 0.0f);
        // A target beyond sightRange can't be hit at all, so the reference distance has to lie
        // inside it at every level checked.
        EXPECT_GT(d.sightRange, kReferenceDistance);
        EXPECT_GT(d.moveSpeed, 0.0f);
    }
}

TEST(DifficultyTest, LevelsOutsideTheCampaignClamp) {
    // Each pair names a level and the campaign level it must behave like: 0 and -7 act as level 1,
    // 161 and 100000 as level 160.
    for (auto [level, like] : {std::pair{0, 1}, {-7, 1}, {161, 160}, {100000, 160}}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(difficultyForLevel(level).accuracy, difficultyForLevel(like).accuracy);
        EXPECT_EQ(difficultyForLevel(level).damagePerHit, difficultyForLevel(like).damagePerHit);
    }
}

TEST(HitChanceTest, FallsWithDistanceMovementCrouchAndCover) {
    EnemyDifficulty d = difficultyForLevel(80);
    auto chance = [&](ShotTarget t) { return hitChance(d, t); };
    // A target with default values is the baseline: the chance to hit it is the enemy's accuracy
    // itself, with nothing added or taken away.
    float reference = chance({});
    EXPECT_FLOAT_EQ(reference, d.accuracy);
    // Each row spoils the aim more than the one before it, one cause at a time.
    const std::vector<std::pair<const char*, std::vector<ShotTarget>>> worse = {
        {"distance", {{.distance = 5}, {.distance = 15}, {.distance = 30}, {.distance = 40}}},
        {"speed", {{.speed = 0}, {.speed = 2}, {.speed = 4}, {.speed = 7}}},
        {"cover", {{.exposure = 1}, {.exposure = 2 / 3.0f}, {.exposure = 1 / 3.0f}}},
        {"crouch", {{.crouching = false}, {.crouching = true}}},
    };
    for (const auto& [cause, rows] : worse) {
        SCOPED_TRACE(cause);
        // Fields that a row doesn't name keep their defaults, so only one cause changes. The
        // comparison is strict, so two neighbours may not tie; the distances therefore start at 5,
        // beyond the close range where the chance stays flat.
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(chance(rows[i]), chance(rows[i - 1])) << i;
    }
    // A body twice as far looks half as big: the aim error is an angle, so the chance falls faster
    // than the distance grows.
    EXPECT_LT(chance({.distance = 30}), reference / 2);
    EXPECT_EQ(chance({.exposure = 0}), 0.0f) << "hidden behind cover";
    // The cut is sharp: 0.1 past the sight range already gives exactly zero, not merely a small
    // chance.
    EXPECT_EQ(chance({.distance = d.sightRange + 0.1f}), 0.0f) << "beyond sight";
}

TEST(HitChanceTest, StaysAProbabilityForAnyInput) {
    EnemyDifficulty hardest = difficultyForLevel(kLastLevel);
    // Each value goes into one field at a time. A result of NaN would fail too, because NaN
    // compares false with both bounds below.
    for (float v : {-5.0f, 0.0f, 0.01f, 1.0f, 15.0f, 44.9f, 1e9f, NAN, INFINITY}) {
        SCOPED_TRACE(v);
        for (ShotTarget t : {ShotTarget{.distance = v}, ShotTarget{.speed = v}, ShotTarget{.exposure = v}}) {
            float c = hitChance(hardest, t);
            EXPECT_GE(c, 0.0f);
            EXPECT_LE(c, 0.9f);
        }
    }
    // Closing in helps, but only up to a point.
    EXPECT_EQ(hitChance(hardest, {.distance = 0.5f}), hitChance(hardest, {.distance = 3.0f}));
}

TEST(NoticeTest, UnawareEnemiesSeeOnlyAheadOrVeryNear) {
    // The eye is at standing height above the origin and at yaw 0 looks along +z, so a positive z
    // is ahead and a negative one behind.
    const Vec3 eye{0, 1.6f, 0};
    struct Row {
        const char* name;
        Vec3 point;
        bool alert, noticed;
    };
    // The two side rows bracket the edge of the field of view: {15, 10} lies about 56 degrees off
    // the aim and is seen, {20, -2} about 96 degrees off and is not. Being alert lifts the angle
    // limit but not the range of 30, and a point 2.5 behind is noticed even without it.
    const Row rows[] = {
        {"ahead", {0, 1.3f, 20}, false, true},
        {"off to the side, inside the field of view", {15, 1.3f, 10}, false, true},
        {"behind", {0, 1.3f, -20}, false, false},
        {"beside, past the field of view", {20, 1.3f, -2}, false, false},
        {"behind, but alert", {0, 1.3f, -20}, true, true},
        {"behind, within arm's reach", {0, 1.3f, -2.5f}, false, true},
        {"ahead, out of range", {0, 1.3f, 30.1f}, false, false},
        {"behind, out of range even when alert", {0, 1.3f, -30.1f}, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(canNotice(eye, 0, r.point, 30, r.alert), r.noticed);
    }
    // The field of view turns with the enemy.
    EXPECT_TRUE(canNotice(eye, 180, {0, 1.3f, -20}, 30, false));
    // At yaw 180 the enemy faces -z, so the answers for the points ahead and behind swap.
    EXPECT_FALSE(canNotice(eye, 180, {0, 1.3f, 20}, 30, false));
}

TEST(NoticeTest, CoverHidesTheShareOfTheBodyBehindIt) {
    // A waist-high wall just in front of a player at z = 10.
    const std::vector<Obstacle> lowWall = {{{0, 0.5f, 9}, {3, 0.5f, 0.3f}}};
    const Vec3 eye{0, 1.6f, 0};
    // Three sample points down the body. The wall's top is at height 1.0. The line to the lowest
    // point is at 1.6 - 0.8 * 0.9 = 0.88 when it reaches z = 9 and is blocked, while the line to
    // the middle one is at 1.33 and passes over.
    const Vec3 body[] = {{0, 1.6f, 10}, {0, 1.3f, 10}, {0, 0.8f, 10}};
    EXPECT_FLOAT_EQ(visibleShare(eye, body, {}), 1.0f);
    float share = visibleShare(eye, body, lowWall);
    EXPECT_GT(share, 0.0f);
    EXPECT_LT(share, 1.0f);
    // Reaches from the ground to height 4, so it covers all three points.
    const std::vector<Obstacle> highWall = {{{0, 2, 5}, {3, 2, 0.3f}}};
    EXPECT_EQ(visibleShare(eye, body, highWall), 0.0f);
    // With no body points there is nothing to see, and the share must be 0 rather than the NaN of
    // 0 / 0.
    EXPECT_EQ(visibleShare(eye, {}, {}), 0.0f);
}

TEST(RegenerationTest, HealsOnlyAfterTheDelayOutOfFire) {
    struct Row {
        const char* name;
        float health, outOfFire, dt, after;
    };
    // The delay is inclusive: 0.1 s short of it heals nothing, while exactly kRegenDelay heals for
    // the whole time step. Zero health stays zero however long the wait, and a NaN wait counts as
    // no healing.
    const Row rows[] = {
        {"still under fire", 50, kRegenDelay - 0.1f, 1, 50},
        {"out of fire long enough", 50, kRegenDelay, 1, 50 + kRegenPerSecond},
        {"never past full", 95, kRegenDelay + 10, 1, 100},
        {"already full", 100, 100, 1, 100},
        {"dead stay dead", 0, 100, 1, 0},
        {"no time passed", 50, 100, 0, 50},
        {"bad time", 50, NAN, 1, 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_FLOAT_EQ(regeneratedHealth(r.health, 100, r.outOfFire, r.dt), r.after);
    }
}

TEST(DamageTest, ClampsAtZeroAndIgnoresBadDamage) {
    struct Row {
        float health, damage, after;
        bool dead;
    };
    // Damage beyond the remaining health stops at zero, so 20 - 50 gives 0 and not -30. Negative
    // or NaN damage leaves health as it was, so it can neither heal nor spread NaN. A remainder of
    // 0.25 still counts as alive.
    const Row rows[] = {{100, 30, 70, false}, {20, 50, 0, true},          {20, 20, 0, true},
                        {0, 10, 0, true},     {50, -10, 50, false},       {50, NAN, 50, false},
                        {50, 0, 50, false},   {0.5f, 0.25f, 0.25f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.health << " - " << row.damage);
        float after = applyDamage(row.health, row.damage);
        EXPECT_FLOAT_EQ(after, row.after);
        EXPECT_EQ(isDead(after), row.dead);
    }
    // No row above ends below zero, so negative health is checked directly.
    EXPECT_TRUE(isDead(-3));
}

struct RayCase {
    const char* name;
    Vec3 origin, dir;
    // Distance along the ray to the first contact, 0 when the ray starts inside the shape, and
    // empty when it misses.
    std::optional<float> expected;
};

// Takes any callable with an origin and a direction, so boxes, spheres and capsules share one set
// of checks.
void expectHits(const std::vector<RayCase>& cases, auto shapeTest) {
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction is made unit length, so the result can be compared as a plain distance
        // however the row was written.
        std::optional<float> hit = shapeTest(c.origin, c.dir.normalized());
        // Leaves the helper on a mismatch, so expected is known to hold a value wherever hit does
        // below. The remaining cases of that list are then skipped.
        ASSERT_EQ(hit.has_value(), c.expected.has_value());
        if (hit) {
            EXPECT_NEAR(*hit, *c.expected, 1e-4f);
        }
    }
}

TEST(RayTest, Box) {
    // Box 2 x 2 x 2 at (0, 1, 5).
    expectHits(
        {
            {"front", {0, 1, 0}, {0, 0, 1}, 4.0f},
            {"beside", {1.5f, 1, 0}, {0, 0, 1}, std::nullopt},
            {"behind", {0, 1, 0}, {0, 0, -1}, std::nullopt},
            {"inside", {0, 1, 5.5f}, {1, 0, 0}, 0.0f},
            {"past it", {0, 1, 7}, {0, 0, 1}, std::nullopt},
            {"from above", {0, 10, 5}, {0, -1, 0}, 8.0f},
            {"along the top face outside", {0, 2.5f, 0}, {0, 0, 1}, std::nullopt},
        },
        [](Vec3 o, Vec3 d) {
            // The last argument is half the size, so the box spans z from 4 to 6 and y from 0 to
            // 2. That gives 4 from the front and 10 - 2 = 8 from above.
            return rayBox(o, d, {0, 1, 5}, {1, 1, 1});
        });
}

TEST(RayTest, BoxTurnedAboutItsCentre) {
    // A wall 4 wide (x) and 0.2 thick (z); turned 90 degrees it runs along z instead.
    auto wall = [](float yaw) {
        return [yaw](Vec3 o, Vec3 d) { return rayBox(o, d, {0, 1, 5}, {2, 1, 0.1f}, yaw); };
    };
    // The ray at x = 1.5 is within the half width of 2 and meets the near face at 5 - 0.1 = 4.9.
    expectHits({{"flat on", {1.5f, 1, 0}, {0, 0, 1}, 4.9f}}, wall(0));
    // Turned, the wall spans x from -0.1 to 0.1 and z from 3 to 7. The ray at x = 1.5 now misses,
    // the one down the middle meets the end at 3, and the one from x = -5 travels 4.9 to the side.
    expectHits({{"turned: passes beside", {1.5f, 1, 0}, {0, 0, 1}, std::nullopt},
                {"turned: hits its end", {0, 1, 0}, {0, 0, 1}, 3.0f},
                {"turned: side on", {-5, 1, 6}, {1, 0, 0}, 4.9f}},
               wall(90));
    // At 45 degrees a ray down the middle meets the diagonal face at the centre minus the half thickness
    // measured along the ray.
    expectHits({{"diagonal", {0, 1, 0}, {0, 0, 1}, 5.0f - 0.1f * std::sqrt(2.0f)}}, wall(45));
}

TEST(RayTest, Sphere) {
    expectHits(
        {
            {"front", {0, 0, 0}, {0, 0, 1}, 4.0f},
            {"beside", {1.1f, 0, 0}, {0, 0, 1}, std::nullopt},
            {"behind", {0, 0, 0}, {0, 0, -1}, std::nullopt},
            {"inside", {0, 0.5f, 5}, {0, 1, 0}, 0.0f},
            {"grazing", {1, 0, 0}, {0, 0, 1}, 5.0f},
            {"slanted through the centre", {0, -3, 1}, {0, 0.6f, 0.8f}, 4.0f},
        },
        [](Vec3 o, Vec3 d) {
            // A ray that only touches the sphere counts as a hit, at 5, level with the centre. The
            // slanted ray starts 5 from the centre, a 3-4-5 triangle, so it meets the surface at 5
            // - 1 = 4.
            return raySphere(o, d, {0, 0, 5}, 1.0f);
        });
}

TEST(RayTest, Capsule) {
    // Upright capsule, end spheres at heights 0.5 and 1.5, radius 0.5: from the floor up to 2.
    auto capsule = [](Vec3 o, Vec3 d) { return rayCapsule(o, d, {0, 0.5f, 5}, {0, 1.5f, 5}, 0.5f); };
    // The shoulder ray passes 0.3 above the upper sphere's centre. Half the chord there is
    // sqrt(0.25 - 0.09) = 0.4, so it enters at 5 - 0.4; a flat-ended cylinder would give 4.5.
    expectHits(
        {
            {"side", {0, 1, 0}, {0, 0, 1}, 4.5f},
            {"beside", {0.6f, 1, 0}, {0, 0, 1}, std::nullopt},
            {"behind", {0, 1, 0}, {0, 0, -1}, std::nullopt},
            {"inside", {0, 1.8f, 5}, {1, 0, 0}, 0.0f},
            {"top cap from above", {0, 10, 5}, {0, -1, 0}, 8.0f},
            {"bottom cap from below", {0, -3, 5}, {0, 1, 0}, 3.0f},
            {"over the head", {0, 2.1f, 0}, {0, 0, 1}, std::nullopt},
            {"round shoulder", {0, 1.5f + 0.3f, 0}, {0, 0, 1}, 5.0f - 0.4f},
        },
        capsule);
    // Equal ends make it a sphere.
    EXPECT_NEAR(*rayCapsule({0, 0, 0}, {0, 0, 1}, {0, 0, 5}, {0, 0, 5}, 1.0f), 4.0f, 1e-4f);
}

TEST(LineOfSightTest, BlockedOnlyByBoxesOnTheSegment) {
    const std::vector<Obstacle> scene = {
        {{0, 1.5f, 5}, {3, 1.5f, 0.2f}},  // wall, 3 m high, across z = 5
        {{10, 0.5f, 5}, {1, 0.5f, 1}},    // crate, 1 m high
    };
    struct Row {
        const char* name;
        Vec3 from, to;
        bool clear;
    };
    // Touching is not blocking: a line along the crate's top at height 1.0, or one that ends on
    // its face at z = 4, stays clear. The wall's near face is at z = 4.8, so a line that ends at
    // 4.7 never reaches it. A point inside a box is blocked even when the line has no length.
    const Row rows[] = {
        {"through the wall", {0, 1.6f, 0}, {0, 1.6f, 10}, false},
        {"round the wall's end", {4, 1.6f, 0}, {4, 1.6f, 10}, true},
        {"over the crate", {10, 1.6f, 0}, {10, 1.6f, 10}, true},
        {"into the crate", {10, 0.5f, 0}, {10, 0.5f, 10}, false},
        {"stops short of the wall", {0, 1.6f, 0}, {0, 1.6f, 4.7f}, true},
        {"grazing the crate's top", {10, 1.0f, 0}, {10, 1.0f, 10}, true},
        {"ends on the crate's face", {10, 0.5f, 0}, {10, 0.5f, 4}, true},
        {"starts inside the wall", {0, 1, 5}, {0, 1, 0}, false},
        {"no length, in open air", {0, 1, 0}, {0, 1, 0}, true},
        {"no length, inside the crate", {10, 0.5f, 5}, {10, 0.5f, 5}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lineOfSight(row.from, row.to, scene), row.clear);
        // Asked in both directions, so that whether two characters see each other can't depend on
        // which one looks.
        EXPECT_EQ(lineOfSight(row.to, row.from, scene), row.clear);
    }
    EXPECT_TRUE(lineOfSight({0, 1.6f, 0}, {0, 1.6f, 10}, {}));
}

float angleBetweenDeg(Vec3 a, Vec3 b) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN,
    // so it is clamped first.
    return std::acos(std::clamp(a.normalized().dot(b.normalized()), -1.0f, 1.0f)) * engine::kRadToDeg;
}

TEST(SpreadTest, StaysInsideTheConeAndFillsIt) {
    // Straight up and straight down are included because a sideways axis built from the world's up
    // direction would shrink to zero there. The second aim is not unit length.
    for (Vec3 aim : {Vec3{0, 0, 1}, Vec3{1, 0.2f, -3}, Vec3{0, 1, 0}, Vec3{0, -1, 0}}) {
        for (float spread : {0.5f, 3.0f, 10.0f}) {
            SCOPED_TRACE(::testing::Message()
                         << aim.x << "," << aim.y << "," << aim.z << " spread " << spread);
            float widest = 0;
            Vec3 sum;
            constexpr int kSteps = 16;
            // Walks a fixed 16 x 16 grid in place of random numbers, so every run checks the same
            // 256 directions.
            for (int i = 0; i < kSteps; ++i) {
                for (int j = 0; j < kSteps; ++j) {
                    Vec3 dir = spreadDirection(aim, spread, i / float(kSteps), j / float(kSteps));
                    ASSERT_NEAR(dir.length(), 1.0f, 1e-4f);
                    float angle = angleBetweenDeg(dir, aim);
                    EXPECT_LE(angle, spread + 1e-2f);
                    widest = std::max(widest, angle);
                    // Offsets on opposite sides cancel in the sum, which leaves the aim if the
                    // spread leans to no side.
                    sum += dir;
                }
            }
            // The grid stops at 15/16 and may miss the very edge of the cone, so nine tenths of
            // the spread is enough.
            EXPECT_GT(widest, 0.9f * spread);
            // Even on all sides: the mean direction is the aim.
            EXPECT_LT(angleBetweenDeg(sum, aim), 0.1f * spread);
        }
    }
}

TEST(SpreadTest, NoSpreadOrBadInputKeepsTheAim) {
    Vec3 aim = Vec3{1, 2, 3}.normalized();
    // The first three rows have no usable spread. In the fourth the spread is real but u is 0,
    // which stands for the middle of the cone, and in the last the random inputs are NaN.
    for (auto [spread, u, v] : {std::tuple{0.0f, 0.7f, 0.3f},
                                {-4.0f, 0.7f, 0.3f},
                                {NAN, 0.7f, 0.3f},
                                {5.0f, 0.0f, 0.5f},
                                {5.0f, NAN, NAN}}) {
        // The aim is passed at four times unit length, so a result that depends on its length
        // would show.
        Vec3 dir = spreadDirection(aim * 4, spread, u, v);
        // Near 1, acos turns a single float rounding step into about 0.02 degrees, hence the wide
        // tolerance.
        EXPECT_NEAR(angleBetweenDeg(dir, aim), 0.0f, 0.05f);
    }
    // A zero aim has no direction to spread around, so it comes back as zero and not as the NaN of
    // a division by its length.
    EXPECT_EQ(spreadDirection({}, 5, 0.5f, 0.5f), Vec3{});
}

}  // namespace
}  // namespace kit
