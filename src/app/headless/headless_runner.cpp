// The headless frame loop.
#include "app/headless/headless_runner.h"

#include <cmath>
#include <cstdio>

#include "app/headless/autoplay.h"
#include "app/headless/game_setup.h"
#include "app/headless/monkey.h"
#include "app/headless/script_runner.h"
#include "platform/engine/log.h"

namespace app {

// Runs an engine for a bounded number of equal time steps, in one of several modes that
// runHeadless picks: autoplay comes before a script, and a script before monkey input. With none
// of these, a plain loop runs until its budget is spent or the game asks to quit, then saves
// progress.
int64_t frameBudget(const Options& o, int64_t fallback) {
    if (o.frames) return *o.frames;
    // Rounded, not cut off, because the quotient can land just under a whole number. At 1/60 s a
    // frame, 1.5 s makes 90 frames.
    if (o.seconds) return static_cast<int64_t>(std::llround(*o.seconds / kHeadlessFrameSeconds));
    return fallback;
}

int runScript(engine::Engine& engine, const Options& options) {
    ScriptRunner runner;
    if (!runner.load(options.scriptPath)) {
        std::fprintf(stderr, "iron-viper-raid: %s\n", runner.error().c_str());
        return 2;
    }
    int64_t budget = frameBudget(options, 50'000'000);
    for (int64_t i = 0; i < budget; ++i) {
        // The end of a script is noticed only here, before a frame: with a budget of 10, it must
        // be reported after at most 9 frames, or the run counts as unfinished.
        ScriptRunner::Status st = runner.beforeFrame(engine);
        if (st == ScriptRunner::Status::Failed) return 1;
        if (st == ScriptRunner::Status::Finished) return savedRunStatus(engine, 0);
        engine.runFrame(static_cast<float>(kHeadlessFrameSeconds));
        runner.afterFrame(engine);
    }
    std::fprintf(stderr, "script %s did not finish within %lld frames\n", options.scriptPath.c_str(),
                 static_cast<long long>(budget));
    return 1;
}

int runHeadless(engine::Engine& engine, const Options& options) {
    if (options.autoplay) return runAutoplay(engine, options);
    if (!options.scriptPath.empty()) return runScript(engine, options);
    if (options.monkeyFrames) return runMonkey(engine, options);
    int64_t frames = frameBudget(options, 600);
    for (int64_t i = 0; i < frames && !engine.app().quitRequested(); ++i)
        engine.runFrame(static_cast<float>(kHeadlessFrameSeconds));
    engine.prefs().save();
    engine::Log::info("ran " + std::to_string(engine.time().frameCount) + " frames in scene " +
                      engine.activeSceneName());
    return 0;
}

}  // namespace app
