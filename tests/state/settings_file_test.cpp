// The settings file reader: what it takes from a line, and what it refuses with a warning.
#include "state/settings_file.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace {

// Feeds parseSettings one text that mixes good, odd and bad lines, then checks the entries kept
// and the warnings logged. This helper counts log lines holding a given text, so the log must be
// cleared before parsing.
int warningsContaining(const std::string& part) {
    int n = 0;
    for (const auto& line : engine::Log::lines()) n += line.find(part) != std::string::npos;
    return n;
}

TEST(SettingsFile, TakesKeyValueLinesAndWarnsOnceForEachBadOne) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    const std::string longAddress = "https://example.org/" + std::string(5 * 1024 * 1024, 'a');
    auto entries = state::parseSettings(
        "\xEF\xBB\xBF"
        "this_game = https://example.org/raid\r\n"
        "# a comment\n; another\n[links]\n\n"
        "  banner_id=  ca-app-pub-1  \n"
        "no equals sign here\n"
        "= no key\n"
        "maker_page = " +
            longAddress +
            "\n"
            "video_game_id =\n"
            "more_game_1 = https://example.org/" +
            std::string(4000, 'b') + "\n",
        "settings.ini");
    // Kept are this_game, banner_id, video_game_id with its empty value, and more_game_1, whose
    // 4020 bytes fit under 4096.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "this_game");  // the byte-order mark is not part of the first key
    EXPECT_EQ(entries[0].value, "https://example.org/raid");
    EXPECT_EQ(entries[0].where, "settings.ini:1: ");
    EXPECT_EQ(entries[1].key, "banner_id");
    EXPECT_EQ(entries[1].value, "ca-app-pub-1");
    EXPECT_EQ(entries[2].key, "video_game_id");
    EXPECT_EQ(entries[2].value, "");
    EXPECT_EQ(entries[3].key, "more_game_1");
    EXPECT_EQ(warningsContaining("expected key = value"), 2);
    EXPECT_EQ(warningsContaining("settings.ini:9: maker_page ignored: its value is " +
                                 std::to_string(longAddress.size()) + " bytes long, more than the 4096"),
              1);
    // The refused value of over 5 MB must not be copied into its warning.
    for (const auto& line : engine::Log::lines()) EXPECT_LT(line.size(), 200u);
}

}  // namespace
