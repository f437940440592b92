// A hand-edited store as it is opened: a negative balance reads as 0 with one warning naming the key;
// values the game gives a meaning (any progress, a chooser position out of range) stay as they are.
#include "state/stored_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/prefs_store.h"
#include "support/temp_dir.h"

namespace {

// Writes a store to disk, opens it again as a second store and settles it, once per starting
// balance. Each round checks the value read back, the warnings returned and logged, and three
// unrelated keys that must survive untouched. Zero is the boundary row: it is valid and gives no
// warning.
TEST(StoredValuesTest, ANegativeBalanceReadsAsZeroOnceAndOtherValuesKeepTheirMeaning) {
    engine::Log::setEcho(false);
    struct Row {
        std::optional<int32_t> stored;
        int32_t reads;
        int warnings;
    };
    for (Row r :
         {Row{-5, 0, 1}, Row{INT_MIN, 0, 1}, Row{0, 0, 0}, Row{500, 500, 0}, Row{std::nullopt, 0, 0}}) {
        SCOPED_TRACE(r.stored ? std::to_string(*r.stored) : "absent");
        // A new directory per row keeps one balance from leaking into the next.
        const testing_support::TempDir dir("stored-values");
        {
            // The inner scope ends the writing store before the same directory is opened again.
            engine::PrefsStore edited;
            ASSERT_TRUE(edited.open(dir));
            if (r.stored) edited.setInt("totalpoints", *r.stored);
            edited.setInt("citylvl", -5);
            edited.setInt("desertlvl", 200);
            edited.setInt("Gunz", 9);
            edited.save();
        }
        // Drops earlier log lines, so the count below covers only the reopening and settling.
        engine::Log::clear();
        engine::PrefsStore prefs;
        ASSERT_TRUE(prefs.open(dir));
        EXPECT_EQ(state::settleStoredValues(prefs), r.warnings);
        // The first call replaced the negative value, so a second finds nothing to warn about.
        EXPECT_EQ(state::settleStoredValues(prefs), 0) << "put right once";
        EXPECT_EQ(prefs.getInt("totalpoints"), r.reads);
        EXPECT_EQ(prefs.getInt("citylvl"), -5);
        EXPECT_EQ(prefs.getInt("desertlvl"), 200);
        EXPECT_EQ(prefs.getInt("Gunz"), 9);
        int named = 0;
        for (const std::string& line : engine::Log::lines())
            if (line.find("\"totalpoints\"") != std::string::npos) ++named;
        EXPECT_EQ(named, r.warnings);
        if (r.warnings) {
            EXPECT_TRUE(engine::Log::contains("saved \"totalpoints\" holds " + std::to_string(*r.stored) +
                                              ", a negative balance: it reads as 0"));
        }
    }
}

}  // namespace
