// The canvas's text, headless: UTF-8 read a code point at a time (a broken sequence reads as '?' and
// never runs past the end), and measuring and word wrapping with the real font.
#include "app/sdl_gl/text_atlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> codePoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) out.push_back(app::decodeUtf8(s, i));
    return out;
}

TEST(TextAtlas, Utf8IsReadACodePointAtATimeAndBrokenBytesReadAsQuestionMarks) {
    using V = std::vector<uint32_t>;
    EXPECT_EQ(codePoints("Ab"), (V{'A', 'b'}));
    EXPECT_EQ(codePoints("60\u00b0"), (V{'6', '0', 0xB0}));
    EXPECT_EQ(codePoints("\u20ac1"), (V{0x20AC, '1'}));
    EXPECT_EQ(codePoints("\xF0\x9F\x98\x80"), (V{0x1F600}));
    // A lone continuation byte, a cut-off sequence at the end, an invalid lead byte.
    EXPECT_EQ(codePoints("\x80x"), (V{'?', 'x'}));
    EXPECT_EQ(codePoints("x\xE2\x82"), (V{'x', '?', '?'}));
    EXPECT_EQ(codePoints("\xFFy"), (V{'?', 'y'}));
}

struct TextAtlasWithFont : ::testing::Test {
    app::TextAtlas atlas;
    void SetUp() override {
        std::string error;
        if (!atlas.load(app::TextAtlas::findFont(), error)) GTEST_SKIP() << error;
        atlas.bake(1);
    }
};

TEST_F(TextAtlasWithFont, MeasuresAndWrapsBetweenWordsAndAtLineBreaks) {
    const float size = 24;
    EXPECT_GT(atlas.measure("PLAY", size), 0);
    EXPECT_FLOAT_EQ(atlas.measure("", size), 0);
    EXPECT_NEAR(atlas.measure("ab", size * 2), 2 * atlas.measure("ab", size), 0.5f)
        << "width scales with size";
    EXPECT_GT(atlas.measure("WWWW", size), atlas.measure("iiii", size)) << "a proportional font";
    EXPECT_GT(atlas.lineHeight(size), atlas.ascent(size) * 0.9f);

    const std::string text = "Target Enemy : 4 left in the city";
    EXPECT_EQ(atlas.wrap(text, size, 0), std::vector<std::string>{text}) << "no width: one line";
    const float narrow = atlas.measure("Target Enemy", size) + 1;
    const std::vector<std::string> lines = atlas.wrap(text, size, narrow);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(atlas.measure(line, size), narrow) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text) << "wrapping loses or adds nothing";
    // A word longer than the width stands on a line of its own rather than being cut.
    EXPECT_EQ(atlas.wrap("a Supercalifragilistic b", size, atlas.measure("a", size) * 3),
              (std::vector<std::string>{"a", "Supercalifragilistic", "b"}));
    EXPECT_EQ(atlas.wrap("one\ntwo", size, 1000), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
