// Scripted runs: parsing, waits, presses and expectations against a small scene.
#include "app/headless/script_runner.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

using app::ScriptRunner;

namespace {

// These tests play short scripts against a hand-built scene of one canvas, one button and one
// label. Pressing the button rewrites the label and stores a key, so a script can cause an effect
// and then check it. run() gives the script and the engine turns frame by frame until the script
// ends, and the tests judge the returned status, the error text kept in lastError and the engine's
// frame count.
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
        // The listener reads label only when the button is pressed, so it can be added before the
        // label exists.
        b.addComponent<engine::Button>().addListener([this] {
            ++presses;
            label->text = "Desert Level 12";
            engine.prefs().setInt("nextlvl", 2);
        });
        auto& t = engine.createObject("levelLabel", &canvas);
        label = &t.addComponent<engine::Text>();
        engine.runFrame(1.0f / 60);
    }
    // Running as the result means the script was still going after maxFrames, so a script that
    // hangs fails its test instead of blocking it.
    ScriptRunner::Status run(const std::string& src, int maxFrames = 1000) {
        ScriptRunner r;
        EXPECT_TRUE(r.parse(src)) << r.error();
        for (int i = 0; i < maxFrames; ++i) {
            auto st = r.beforeFrame(engine);
            if (st != ScriptRunner::Status::Running) {
                // The runner dies with this call, so its error is copied out first.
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
    // Ten frames plus 0.5 s at 60 frames a second, which is 30, make 40. Presses and expectations
    // therefore take no frame of their own.
    EXPECT_EQ(engine.time().frameCount - f0, 40);
    EXPECT_EQ(presses, 1);
}

TEST_F(ScriptFixture, FailedStepNamesItsLineAndWhatWasFound) {
    struct Case {
        std::string script, expected;
    };
    // The cases share one engine and none of them presses the button, so the label stays empty and
    // nextlvl stays unwritten throughout. The first case opens with a wait to show that the
    // reported line is that of the failing step, 2, and not always 1.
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

TEST(ScriptParse, RejectsMalformedSteps) {
    for (const char* bad : {"wait\n", "wait x\n", "wait -3\n", "press\n", "press \"open\n", "kill now\n",
                            "expect-interactable a maybe\n", "jump 3\n",
                            // Waits no frame counter holds would overflow to no wait at all.
                            "wait 1e18s\n", "wait 99999999999999999999\n", "wait nans\n", "wait -1s\n"}) {
        ScriptRunner r;
        EXPECT_FALSE(r.parse(bad)) << bad;
        EXPECT_NE(r.error().find("script:1:"), std::string::npos) << r.error();
    }
}

}  // namespace
