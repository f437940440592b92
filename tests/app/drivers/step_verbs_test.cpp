// The step text that scripted runs and injected input share: which lines are steps, where the verb
// ends, and how quoted words keep their spaces.
#include "app/drivers/step_verbs.h"

#include <gtest/gtest.h>

namespace {

TEST(StepLines, SkipBlankLinesAndCommentsAndKeepLineNumbers) {
    const auto lines = app::readStepLines(
        "# a comment\n\n  press \"Level 1\"  \r\n\t# indented comment\nkill\n"
        "wait\t2s\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, 3);
    EXPECT_EQ(lines[0].text, "press \"Level 1\"");
    EXPECT_EQ(lines[0].verb, "press");
    EXPECT_EQ(lines[0].tail, "\"Level 1\"");
    EXPECT_EQ(lines[1].line, 5);
    EXPECT_EQ(lines[1].verb, "kill");
    EXPECT_EQ(lines[1].tail, "");
    EXPECT_EQ(lines[2].verb, "wait");
    EXPECT_EQ(lines[2].tail, "2s");
}

TEST(StepWords, QuotedWordsKeepTheirSpacesAndAnOpenQuoteIsAnError) {
    std::string error;
    EXPECT_EQ(app::splitScriptWords("a \"b c\"\t d", &error), (std::vector<std::string>{"a", "b c", "d"}));
    EXPECT_EQ(app::splitScriptWords("\"\"", &error), (std::vector<std::string>{""}));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(app::splitScriptWords("a \"b c", &error).empty());
    EXPECT_EQ(error, "unclosed quote");
}

}  // namespace
