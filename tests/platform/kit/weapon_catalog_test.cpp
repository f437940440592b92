// Tests of the weapon table: chooser order, lookup by saved tag, and that every gun can
// carry a careful player through the hardest level.
#include "platform/kit/weapon_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "platform/kit/combat_rules.h"

namespace kit {
namespace {

TEST(WeaponCatalogTest, ChooserOrder) {
    const std::string_view tags[] = {"SMG", "Pistol", "Shotgun", "AK47", "M4", "Sniper", "LMG"};
    for (size_t i = 0; i < std::size(tags); ++i) EXPECT_EQ(weapons()[i].tag, tags[i]) << i;
    EXPECT_EQ(defaultWeaponIndex(), 1);
}

TEST(WeaponCatalogTest, LookupBySavedTag) {
    std::set<std::string_view> tags;
    for (const WeaponStats& w : weapons()) {
        tags.insert(w.tag);
        // The saved string comes back as an owned std::string, not the table's own view.
        EXPECT_EQ(weaponByTag(std::string(w.tag)), &w);
    }
    EXPECT_EQ(tags.size(), weapons().size());
    EXPECT_EQ(weaponByTag(""), nullptr);
    EXPECT_EQ(weaponByTag("pistol"), nullptr);
    EXPECT_EQ(weaponByTag("Pistol "), nullptr);
    EXPECT_EQ(weaponByTag("Rocket"), nullptr);
}

TEST(WeaponCatalogTest, OnlyTheSniperRifleScopesInFirstPerson) {
    const WeaponStats* sniper = weaponByTag("Sniper");
    ASSERT_NE(sniper, nullptr);
    for (const WeaponStats& w : weapons()) {
        SCOPED_TRACE(std::string(w.tag));
        EXPECT_EQ(w.scopeFirstPerson, &w == sniper);
        EXPECT_GT(w.aimZoom, 0.0f);
        EXPECT_LE(w.aimZoom, 1.0f);
        if (&w != sniper) {
            EXPECT_GT(w.aimZoom, sniper->aimZoom);
        }
        EXPECT_EQ(w.pellets > 1, w.tag == "Shotgun");
        EXPECT_GT(w.damage, 0.0f);
        EXPECT_GT(w.fireInterval, 0.0f);
        EXPECT_GT(w.magazineSize, 0);
        EXPECT_GT(w.reloadTime, 0.0f);
        EXPECT_GE(w.spreadDegrees, 0.0f);
        EXPECT_GT(w.range, 0.0f);
    }
}

// Damage per second over whole magazines, reloads included.
float sustainedDps(const WeaponStats& w) {
    return w.damage * static_cast<float>(w.pellets * w.magazineSize) /
           (static_cast<float>(w.magazineSize) * w.fireInterval + w.reloadTime);
}

TEST(WeaponCatalogTest, FreeGunIsTheWeakest) {
    const WeaponStats& free = weapons()[defaultWeaponIndex()];
    for (const WeaponStats& w : weapons()) {
        if (&w != &free) {
            EXPECT_GT(sustainedDps(w), sustainedDps(free)) << w.tag;
        }
    }
}

// Share of pellets that hit a torso-sized sphere at `distance`, sampled over the gun's spread cone,
// scaled down for a careful but human aim.
float pelletHitShare(const WeaponStats& w, float distance) {
    constexpr int kSamples = 24;
    constexpr float kTorsoRadius = 0.3f;
    constexpr float kAimFactor = 0.85f;
    int hits = 0;
    for (int i = 0; i < kSamples; ++i) {
        for (int j = 0; j < kSamples; ++j) {
            float u = (static_cast<float>(i) + 0.5f) / kSamples,
                  v = (static_cast<float>(j) + 0.5f) / kSamples;
            engine::Vec3 dir = spreadDirection({0, 0, 1}, w.spreadDegrees, u, v);
            if (raySphere({}, dir, {0, 0, distance}, kTorsoRadius)) ++hits;
        }
    }
    return kAimFactor * static_cast<float>(hits) / (kSamples * kSamples);
}

// Health a crouching player loses while killing `enemies` enemies one after another with `w`,
// fighting at the gun's own distance; the enemies open fire after their reaction time.
float healthLostInFight(const WeaponStats& w, int level, int enemies) {
    float distance = std::min(kReferenceDistance, 0.5f * w.range);
    float damagePerShot = w.damage * static_cast<float>(w.pellets) * pelletHitShare(w, distance);
    float shotsPerKill = std::max(1.0f, 100.0f / damagePerShot);
    EnemyDifficulty d = difficultyForLevel(level);
    float enemyDps =
        hitChance(d, {.distance = distance, .crouching = true}) * d.damagePerHit / d.fireInterval;

    // Shot n (from 1) leaves at timeOfShot(n); enemy k (from 1) falls to shot ceil(k * shotsPerKill).
    auto timeOfShot = [&](int n) {
        int reloads = (n - 1) / w.magazineSize;
        return static_cast<float>(n - 1 - reloads) * w.fireInterval +
               static_cast<float>(reloads) * w.reloadTime;
    };
    float lost = 0;
    for (int k = 1; k <= enemies; ++k) {
        int shot = static_cast<int>(std::ceil(static_cast<float>(k) * shotsPerKill - 1e-4f));
        lost += enemyDps * std::max(0.0f, timeOfShot(shot) - d.reactionTime);
    }
    return lost;
}

TEST(WeaponCatalogTest, EveryGunWinsThreeEnemiesAtEveryLevel) {
    for (const WeaponStats& w : weapons()) {
        for (int level : {1, 40, 80, 120, 160}) {
            SCOPED_TRACE(std::string(w.tag) + " level " + std::to_string(level));
            EXPECT_LT(healthLostInFight(w, level, 3), 40.0f);
        }
    }
}

}  // namespace
}  // namespace kit
