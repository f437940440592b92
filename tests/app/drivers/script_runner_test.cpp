// Scripted runs: parsing, waits, presses and expectations against a small scene.
#include "app/drivers/script_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/log.h"

using app::ScriptRunner;

namespace {

// Drives ScriptRunner against a scene with one button and one label. The helper run parses a
// script, then alternates beforeFrame, an engine frame and afterFrame until the script finishes or
// fails. A press goes through the button's listener, which changes the label and a saved key that
// later steps can read back. The remaining tests call parse and app::printable directly to check
// rejected scripts and the form of error messages.
struct ScriptFixture : ::testing::Test {
    engine::Engine engine{1};
    engine::Text* label = nullptr;
    int presses = 0;
    void SetUp() override {
        engine::Log::setEcho(false);
        auto& canvas = engine.createObject("canvas");
        canvas.addComponent<engine::Canvas>();
        engine::RectTransform::stretch(canvas);
        auto& b = engine.createObject("Level 12", &canvas);
        engine::RectTransform::at(b, {0.5f, 0.5f}, {}, {100, 40});
        b.addComponent<engine::Button>().addListener([this] {
            ++presses;
            // The label is created further down in SetUp, after this listener is added. That works
            // because the listener runs on a press, when the pointer is already set.
            label->text = "Desert Level 12";
            engine.prefs().setInt("nextlvl", 2);
        });
        auto& t = engine.createObject("levelLabel", &canvas);
        label = &t.addComponent<engine::Text>();
        engine.runFrame(1.0f / 60);
    }
    // Gives back Running when maxFrames is used up, so a script that never ends fails the caller's
    // expectation instead of hanging the test.
    ScriptRunner::Status run(const std::string& src, int maxFrames = 1000) {
        ScriptRunner r;
        EXPECT_TRUE(r.parse(src)) << r.error();
        for (int i = 0; i < maxFrames; ++i) {
            auto st = r.beforeFrame(engine);
            if (st != ScriptRunner::Status::Running) {
                // The runner is local to this call, so its message is copied out before it is
                // destroyed.
                lastError = r.error();
                return st;
            }
            engine.runFrame(1.0f / 60);
            r.afterFrame(engine);
        }
        return ScriptRunner::Status::Running;
    }
    std::string lastError;
};

TEST_F(ScriptFixture, PressesWaitsAndExpectations) {
    int64_t f0 = engine.time().frameCount;
    auto st =
        run("# a comment\n"
            "wait 10\n"
            "wait 0.5s\n"
            "press \"Level 12\"\n"
            "expect-text levelLabel Desert Level 12\n"
            "expect-key nextlvl 2\n"
            "expect-key totalpoints 0\n"
            "expect-active \"Level 12\"\n"
            "expect-interactable \"Level 12\" yes\n");
    EXPECT_EQ(st, ScriptRunner::Status::Finished) << lastError;
    // 10 frames plus 0.5 s at 60 frames a second, 30 more, make 40. The press and the expectations
    // add no frames of their own.
    EXPECT_EQ(engine.time().frameCount - f0, 40);
    EXPECT_EQ(presses, 1);
}

TEST_F(ScriptFixture, FailedStepNamesItsLineAndWhatWasFound) {
    struct Case {
        std::string script, expected;
    };
    // The rows share one engine. None of them presses the button, so the label stays empty and
    // nextlvl stays absent throughout.
    std::vector<Case> cases{
        {"wait 1\npress nothing\n", "script:2: press nothing: no active button of that name"},
        {"expect-text levelLabel Jungle\n", "script:1: expect-text levelLabel Jungle: the text reads \"\""},
        {"expect-key nextlvl 3\n", "script:1: expect-key nextlvl 3: the key holds absent"},
        {"expect-interactable \"Level 12\" no\n", "the button is interactable"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), ScriptRunner::Status::Failed) << c.script;
        EXPECT_NE(lastError.find(c.expected), std::string::npos) << lastError;
    }
}

TEST(ScriptMessages, ShowControlBytesAsEscapesAndCutLongText) {
    struct Row {
        std::string text, shown;
    };
    // One short of the 200-character limit. Adding two é keeps the first and cuts the second, so
    // the limit counts characters, not bytes. Adding \x01 shows that an escape, four characters
    // long, is dropped whole rather than split.
    const std::string x199(199, 'x');
    for (const Row& r : {
             Row{"press \x1b[2Jplay\a", "press \\x1B[2Jplay\\x07"},
             Row{std::string("press a\0b", 9), "press a\\x00b"},
             Row{"expect-text levelLabel Città ✓", "expect-text levelLabel Città ✓"},
             Row{"bad \xff\xc3 and \xc2\x9b", "bad \\xFF\\xC3 and \\xC2\\x9B"},
             Row{"tab\there\r", "tab\\x09here\\x0D"},
             Row{std::string(200, 'x'), std::string(200, 'x')},
             Row{std::string(10'000'000, 'x'), std::string(200, 'x') + "…"},
             Row{x199 + "éé", x199 + "é…"},
             Row{x199 + "\x01", x199 + "…"},
         }) {
        SCOPED_TRACE(r.shown.substr(0, 40));
        EXPECT_EQ(app::printable(r.text), r.shown);
    }
}

// A script that holds terminal controls, a NUL or a huge line gets an error message that shows them
// whole on one short line.
TEST_F(ScriptFixture, ErrorMessagesOfHostileScriptsStayPrintableAndShort) {
    const std::string huge(10'000'000, 'j');
    // The explicit lengths 16 and 7 carry the NUL into the string; without them the literal would
    // end at it.
    for (const std::string& script :
         {"jump " + huge, huge, std::string("jump\0 \x1b]0;owned\x07", 16), std::string("wait 1\0", 7)}) {
        ScriptRunner r;
        ASSERT_FALSE(r.parse(script + "\n"));
        const std::string& e = r.error();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(e.rfind("script:1: ", 0), 0u) << e.substr(0, 300);
        EXPECT_LT(e.size(), 1000u);
        EXPECT_TRUE(std::none_of(e.begin(), e.end(), [](char c) {
            // Where char is signed, the bytes of the closing … are negative and would pass for
            // control characters without the cast.
            return static_cast<unsigned char>(c) < 0x20;
        })) << e.substr(0, 300);
    }
    // This script parses and fails only when run, so it shows that messages from running steps are
    // escaped too.
    EXPECT_EQ(run("expect-key nextlvl \x1b[31mred\n"), ScriptRunner::Status::Failed);
    EXPECT_EQ(lastError, "script:1: expect-key nextlvl \\x1B[31mred: the key holds absent");
    EXPECT_EQ(run("press " + std::string(5000, 'b') + "\n"), ScriptRunner::Status::Failed);
    // "press " takes 6 of the 200 characters, which leaves 194 for the name. The reason follows
    // the cut step and is kept whole.
    EXPECT_EQ(lastError, "script:1: press " + std::string(194, 'b') + "…: no active button of that name");
}

TEST(ScriptParse, RejectsMalformedSteps) {
    for (const char* bad : {"wait\n", "wait x\n", "wait -3\n", "press\n", "press \"open\n", "kill now\n",
                            "expect-interactable a maybe\n", "jump 3\n",
                            // Waits no frame counter holds would overflow to no wait at all.
                            "wait 1e18s\n", "wait 99999999999999999999\n", "wait nans\n", "wait -1s\n"}) {
        // A new runner for each script, so an error left by the previous one cannot satisfy the
        // check on the message.
        ScriptRunner r;
        EXPECT_FALSE(r.parse(bad)) << bad;
        EXPECT_NE(r.error().find("script:1:"), std::string::npos) << r.error();
    }
}

}  // namespace
