// The headless frame loop.
#include "app/drivers/headless_runner.h"

#include <cmath>
#include <cstdio>

#include "app/cli/game_setup.h"
#include "app/drivers/autoplay.h"
#include "app/drivers/monkey.h"
#include "app/drivers/script_runner.h"
#include "platform/engine/log.h"

namespace app {

// Steps a game session at a fixed frame time and turns the outcome into a process exit status.
// runHeadless gives way to autoplay, then a script, then the monkey, and otherwise runs plain
// frames. A frame count takes precedence over seconds in frameBudget, and the fallback serves when
// neither gives a number.
int64_t frameBudget(const Options& o, int64_t fallback) {
    if (o.frames) return *o.frames;
    if (o.seconds) return framesForSeconds(*o.seconds).value_or(fallback);
    return fallback;
}

engine::FrameInput headlessInput() {
    engine::FrameInput in;
    in.realDeltaSeconds = static_cast<float>(kHeadlessFrameSeconds);
    return in;
}

int runScript(GameSession& session, const Options& options) {
    ScriptRunner runner;
    if (!runner.load(options.scriptPath)) {
        std::fprintf(stderr, "iron-viper-raid: %s\n", runner.error().c_str());
        return 2;
    }
    engine::Engine& engine = session.engine();
    ScriptRunner::Status status = ScriptRunner::Status::Running;
    // The driver stores the script's status in the local variable; once run() returns false, the
    // loop reads it to tell a failed script from a passed one.
    session.setDriver([&](engine::Engine& e, int64_t) {
        status = runner.beforeFrame(e);
        return status == ScriptRunner::Status::Running;
    });
    // The fallback only stops a script that never ends: 50,000,000 frames at 1/60 s are about 231
    // hours of game time.
    int64_t budget = frameBudget(options, 50'000'000);
    for (int64_t i = 0; i < budget; ++i) {
        if (!session.run(headlessInput())) {
            if (status == ScriptRunner::Status::Failed) return 1;
            std::printf("%s\n", runner.passedLine(engine).c_str());
            std::fflush(stdout);
            return savedRunStatus(engine, 0);
        }
        runner.afterFrame(engine);
    }
    std::fprintf(stderr, "script %s did not finish within %lld frames\n", options.scriptPath.c_str(),
                 static_cast<long long>(budget));
    return 1;
}

int runHeadless(GameSession& session, const Options& options) {
    if (options.autoplay) return runAutoplay(session, options);
    if (!options.scriptPath.empty()) return runScript(session, options);
    if (options.monkeyFrames) return runMonkey(session, options);
    engine::Engine& engine = session.engine();
    int64_t frames = frameBudget(options, 600);
    // Without options this is 600 frames, or 10 s; a session already finished runs none.
    for (int64_t i = 0; i < frames && !session.finished(); ++i) session.run(headlessInput());
    engine.prefs().save();
    std::printf("ran %lld frames in scene %s\n", static_cast<long long>(engine.time().frameCount),
                engine.activeSceneName().c_str());
    return 0;
}

}  // namespace app
