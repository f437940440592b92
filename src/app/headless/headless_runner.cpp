// The headless frame loop.
#include "app/headless/headless_runner.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/log.h"

namespace app {

int64_t frameBudget(const Options& o, int64_t fallback) {
    if (o.frames) return *o.frames;
    if (o.seconds) return static_cast<int64_t>(std::llround(*o.seconds / kHeadlessFrameSeconds));
    return fallback;
}

int runHeadless(engine::Engine& engine, const Options& options) {
    int64_t frames = frameBudget(options, 600);
    for (int64_t i = 0; i < frames && !engine.app().quitRequested(); ++i)
        engine.runFrame(static_cast<float>(kHeadlessFrameSeconds));
    engine.prefs().save();
    engine::Log::info("ran " + std::to_string(engine.time().frameCount) + " frames in scene " +
                      engine.activeSceneName());
    return 0;
}

}  // namespace app
