// iron-viper-raid: the game in a window, or the same frames headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/headless/cli.h"
#include "app/headless/game_setup.h"
#include "app/headless/headless_runner.h"
#include "platform/engine/log.h"

#ifdef IVR_HAS_DESKTOP
#include "app/desktop/desktop_app.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseArgs(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "iron-viper-raid: %s\n%s", parsed.error.c_str(), app::usage().c_str());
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
    engine::Log::setEcho(!o.quiet);
#ifdef __EMSCRIPTEN__
    // In the browser the frames run after main has returned: the engine lives as long as the page.
    static engine::Engine engine(o.seed);
#else
    engine::Engine engine(o.seed);
#endif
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
    if (headless) return app::runHeadless(engine, o);
#ifdef IVR_HAS_DESKTOP
    return app::runDesktopGame(engine, o);
#else
    return 0;
#endif
}
