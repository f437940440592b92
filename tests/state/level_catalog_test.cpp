// Tests of the level catalog (locations, targets, enemy ranges, spawn points) and of recording progress
// in a location's progress key.
#include "state/level_catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/prefs_store.h"
#include "state/keys.h"
#include "state/progress.h"

namespace state {
namespace {

// Checks the level and location lookups against hand-written values, then exercises the progress
// writer built on them. The level tests require each kill target to equal the size of the enemy
// index range, since a mismatch would leave a mission short of enemies or with some to spare. The
// location tests pin the strings tied to codes 1 to 4. recordProgress runs on two unrelated store
// types, MapStore and engine::PrefsStore, so both must offer getInt and setInt with matching
// parameters.
TEST(LevelCatalogTest, EveryLevelActivatesExactlyTheEnemiesItNeedsKilled) {
    EXPECT_EQ(targetEnemyCount(1), 1);
    for (int level = 2; level <= kLevelCount; ++level) {
        SCOPED_TRACE(level);
        const auto target = targetEnemyCount(level);
        const auto range = enemyIndexRange(level);
        // Stops the test here when either lookup is empty, because the lines below dereference
        // both.
        ASSERT_TRUE(target && range);
        EXPECT_EQ(*target, range->count());
        EXPECT_GE(range->first, 0);
        // Indices run from 0 to 25, which is why a target can reach 26 but not more.
        EXPECT_LE(range->last, 25);
        EXPECT_GE(*target, 1);
        EXPECT_LE(*target, 26);
    }
}

TEST(LevelCatalogTest, TargetsAndRangesOfChosenLevels) {
    struct Row {
        int level;
        int target;
        EnemyRange range;
    };
    // Both ends of a range are inclusive, so the target is last - first + 1: level 120 has 16 - 3
    // + 1 = 14.
    const Row rows[] = {
        {2, 2, {22, 23}},   {3, 3, {23, 25}},   {12, 4, {0, 3}},    {57, 7, {0, 6}},    {98, 12, {1, 12}},
        {120, 14, {3, 16}}, {151, 17, {5, 21}}, {154, 20, {0, 19}}, {155, 21, {5, 25}}, {160, 26, {0, 25}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        EXPECT_EQ(targetEnemyCount(row.level), row.target);
        EXPECT_EQ(enemyIndexRange(row.level), row.range);
    }
}

TEST(LevelCatalogTest, NumbersOutsideTheTablesHaveNoEntry) {
    // 0 and 161 are the nearest numbers on either side of the levels that have a target.
    for (int level : {-1, 0, 161, 1000}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(targetEnemyCount(level), std::nullopt);
        EXPECT_EQ(enemyIndexRange(level), std::nullopt);
    }
    // Level 1 has a target but no range: the mission activates the lone enemy 0 itself.
    EXPECT_EQ(enemyIndexRange(1), std::nullopt);
}

TEST(LevelCatalogTest, SpawnPointByParity) {
    // The odd levels listed give 1 when divisible by 3 (3, 9, 15, 159) and 2 otherwise (1, 5, 7,
    // 11).
    const std::pair<int, int> cases[] = {{1, 2}, {2, 0},  {3, 1},  {5, 2},  {7, 2},
                                         {9, 1}, {11, 2}, {15, 1}, {159, 1}};
    for (auto [level, child] : cases) EXPECT_EQ(spawnPoint(level), child) << "level " << level;
    for (int level = 2; level <= kLevelCount; level += 2)
        EXPECT_EQ(spawnPoint(level), 0) << "level " << level;
}

TEST(LevelCatalogTest, LocationTable) {
    struct Row {
        int code;
        std::string_view name, button, key, routine, scene, titleFromButton, titleAtStart, prefix;
    };
    // Strings can't be derived from the name: code 4 shows "Beach" but uses "water" for its
    // button, "waterlvl" for its key and "Map_Navi" for its scene. The two titles differ only in
    // word order.
    const Row rows[] = {
        {1, "City", "city", "citylvl", "citylvl", "Map_v1", "City Levels 160", "City 160 Levels",
         "City Level "},
        {2, "Desert", "desertlevels", "desertlvl", "desertlvl", "Map_desert", "Desert Levels 160",
         "Desert 160 Levels", "Desert Level "},
        {3, "Jungle", "jungle", "junglelvl", "junglelvl", "Map_jungle", "Jungle Levels 160",
         "Jungle 160 Levels", "Jungle Level "},
        {4, "Beach", "water", "waterlvl", "waterlvl", "Map_Navi", "Beach Levels 160", "Beach 160 Levels",
         "Beach Level "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const auto info = location(row.code);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->code, row.code);
        EXPECT_EQ(info->name, row.name);
        EXPECT_EQ(info->buttonOperation, row.button);
        EXPECT_EQ(info->progressKey, row.key);
        EXPECT_EQ(info->routine, row.routine);
        EXPECT_EQ(info->scene, row.scene);
        EXPECT_EQ(info->titleFromButton, row.titleFromButton);
        EXPECT_EQ(info->titleAtMenuStart, row.titleAtStart);
        EXPECT_EQ(info->levelLabelPrefix, row.prefix);
        EXPECT_EQ(info->briefingWord, row.name);
        // The separate key lookup must agree with the table's own progressKey, or progress would
        // be read and written under different keys.
        EXPECT_EQ(progressKeyFor(row.code), row.key);
    }
    // The prefix ends in a space, so the level number is appended directly.
    EXPECT_EQ(std::string(location(2)->levelLabelPrefix) + std::to_string(12), "Desert Level 12");
    for (int code : {-1, 0, 5, 20, 30}) {
        EXPECT_EQ(location(code), std::nullopt) << "code " << code;
        EXPECT_EQ(progressKeyFor(code), nullptr) << "code " << code;
    }
}

TEST(KeysTest, PurchasedMarkerOfGunN) {
    EXPECT_STREQ(keys::purchazedfinal(1), "purchazedfinal1");
    EXPECT_STREQ(keys::purchazedfinal(6), "purchazedfinal6");
    // Guns are numbered 1 to 6; a number outside gives a null pointer, which callers must check
    // before using it as a key.
    EXPECT_EQ(keys::purchazedfinal(0), nullptr);
    EXPECT_EQ(keys::purchazedfinal(7), nullptr);
}

// Integer keys in memory, counting writes so that "writes nothing" can be checked.
struct MapStore {
    // The transparent std::less<> lets find() take a string_view without building a string.
    std::map<std::string, int32_t, std::less<>> values;
    int writes = 0;
    // A missing key reads as 0, so a first win at level 1 is above the stored progress.
    int32_t getInt(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    }
    // Counts a write even when the value stays the same, which is how rewriting 7 over 7 is seen.
    void setInt(std::string_view key, int32_t value) {
        values[std::string(key)] = value;
        ++writes;
    }
};

TEST(RecordProgressTest, WritesOnlyWhenNotBelowStoredProgress) {
    struct Case {
        int code;
        int stored;  // in the location's key, when the code names one
        int level;
        bool counts;
        int32_t after;
    };
    // A level counts when it is at least the stored one: with 7 stored, 5 is refused, while 7 and
    // 8 are written.
    const Case cases[] = {
        {2, 7, 5, false, 7},                           // replaying an older level
        {2, 7, 7, true, 7},                            // the same level again still counts
        {2, 7, 8, true, 8},       {1, 0, 1, true, 1},  // fresh installation
        {4, 159, 160, true, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << " stored " << c.stored << " level " << c.level);
        MapStore store;
        // Fills the map directly, so this preparation doesn't add to the write count.
        store.values[progressKeyFor(c.code)] = c.stored;
        // An unrelated key that must still hold 300 afterwards.
        store.values[keys::totalpoints] = 300;
        EXPECT_EQ(recordProgress(store, c.code, c.level), c.counts);
        EXPECT_EQ(store.getInt(progressKeyFor(c.code)), c.after);
        EXPECT_EQ(store.writes, c.counts ? 1 : 0);
        EXPECT_EQ(store.getInt(keys::totalpoints), 300);
    }
}

TEST(RecordProgressTest, CodeNamingNoLocationWritesNothing) {
    for (int code : {0, -1, 5, 20, 30}) {
        MapStore store;
        EXPECT_FALSE(recordProgress(store, code, 3)) << "code " << code;
        EXPECT_EQ(store.writes, 0) << "code " << code;
    }
}

TEST(RecordProgressTest, WorksOnTheSavedProgressStore) {
    // The echo setting is static and outlives this test, hence the switch back at the end.
    engine::Log::setEcho(false);
    engine::PrefsStore store;  // in memory: never opened on a file
    store.setInt(keys::desertlvl, 7);
    EXPECT_FALSE(recordProgress(store, 2, 5));
    EXPECT_TRUE(recordProgress(store, 2, 8));
    EXPECT_EQ(store.getInt(keys::desertlvl), 8);
    // Progress in location 2 must not create the key of location 1.
    EXPECT_FALSE(store.hasKey(keys::citylvl));
    engine::Log::setEcho(true);
}

}  // namespace
}  // namespace state
