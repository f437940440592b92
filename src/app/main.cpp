// iron-viper-raid: the game in a window, or the same frames headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/game_setup.h"
#include "app/cli/instance_lock.h"
#include "app/cli/store_guard.h"
#include "app/drivers/headless_runner.h"
#include "app/session/game_session.h"
#include "platform/engine/log.h"

#ifdef IVR_HAS_DESKTOP
#include "app/window_game.h"
#endif
#include "app/web/page_lifetime.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseArgs(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "iron-viper-raid: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("iron-viper-raid %s\n", IVR_VERSION);
        return 0;
    }
    if (const std::string clash = app::outputOverStore(o); !clash.empty()) {
        std::fprintf(stderr, "iron-viper-raid: %s\n", clash.c_str());
        return 2;
    }
    // By default a person sees warnings and errors; the details (ad network, window, sound) with --verbose.
    engine::Log::setEcho(!o.quiet);
    engine::Log::setEchoLevel(o.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    // Taken before the store opens and held until after its last commit.
    IVR_PAGE_LIFETIME app::InstanceLock lock;
    if (int status = app::lockDataDirectory(lock, o); status != 0) return status;
    IVR_PAGE_LIFETIME engine::Engine engine(o.seed);
    bool headless = o.headless;
#ifndef IVR_HAS_DESKTOP
    if (!headless) {
        std::fprintf(stderr,
                     "iron-viper-raid: this build has no window (it was configured with -DIVR_DESKTOP=OFF);\n"
                     "run it with --headless, or build the window with scripts/play.sh\n");
        return 1;
    }
#endif
    // Driven runs (scripts, the bot, the monkey) let test ads close by themselves, also in a window.
    bool driven = !o.scriptPath.empty() || o.autoplay || o.monkeyFrames.has_value();
    if (!app::setupGame(engine, o, headless || driven)) return 1;
    IVR_PAGE_LIFETIME app::GameSession session(engine);
    if (!o.frameDigestsPath.empty() && !session.writeDigests(o.frameDigestsPath)) {
        std::fprintf(stderr, "iron-viper-raid: cannot write the frame digests to %s\n",
                     o.frameDigestsPath.c_str());
        return 1;
    }
    if (headless) return app::runHeadless(session, o);
#ifdef IVR_HAS_DESKTOP
    return app::runWindowGame(session, o);
#else
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
#ifdef __EMSCRIPTEN__
    // A game that stops before its first frame tells the page why it ended, as the frame loop does.
    if (status != 0) {
        EM_ASM(
            {
                if (Module.onGameEnd) Module.onGameEnd($0);
            },
            status);
    }
#endif
    return status;
}
