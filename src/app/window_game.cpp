// A window run as the command line asks for it.
#include "app/window_game.h"

#include <cstdio>
#include <memory>

#include "app/cli/game_setup.h"
#include "app/drivers/autoplay.h"
#include "app/drivers/headless_runner.h"
#include "app/drivers/script_runner.h"
#include "app/sdl_gl/desktop_app.h"
#include "app/web/page_lifetime.h"
#ifdef __EMSCRIPTEN__
#include "app/web/page_hooks.h"
#endif
#if IVR_HAS_DESKTOP_TOOLS
#include "app/sdl_gl_tools/desktop_tools.h"
#include "app/sdl_gl_tools/injection_probe.h"
#endif

namespace app {

int runWindowGame(GameSession& session, const Options& o) {
    IVR_PAGE_LIFETIME DesktopOptions d;
    d.fullscreen = o.fullscreen;
    d.frames = frameBudget(o, 0);
    d.realTime = o.realTime;
#if IVR_HAS_DESKTOP_TOOLS
    // The test tools ride along the window's loop (the desktop program's only: the browser's has none).
    GameInjectionProbe probe(session.engine());
    DesktopTools tools({o.injectPath, o.replayPath, o.recordPath, o.screenshotPath}, &probe);
    d.taps = tools.taps();
#else
    if (!o.injectPath.empty() || !o.replayPath.empty() || !o.recordPath.empty() ||
        !o.screenshotPath.empty()) {
        std::fprintf(stderr,
                     "iron-viper-raid: --inject, --replay, --record and --screenshot are the desktop "
                     "program's\n");
        return 2;
    }
#endif
    // Injected input counts fixed frames, so that the same steps end in the same state every time.
    if (!o.injectPath.empty()) d.fixedFrameSeconds = static_cast<float>(kHeadlessFrameSeconds);
    IVR_PAGE_LIFETIME int exitCode = 0;
    IVR_PAGE_LIFETIME ScriptRunner script;
    IVR_PAGE_LIFETIME std::unique_ptr<Autoplay> bot;
    if (!o.scriptPath.empty()) {
        if (!script.load(o.scriptPath)) {
            std::fprintf(stderr, "iron-viper-raid: %s\n", script.error().c_str());
            return 2;
        }
        // A scripted run counts fixed frames, so the same script ends in the same state every time.
        d.fixedFrameSeconds = static_cast<float>(kHeadlessFrameSeconds);
        session.setDriver([&](engine::Engine& e, int64_t frame) {
            if (frame > 0) script.afterFrame(e);
            auto status = script.beforeFrame(e);
            if (status == ScriptRunner::Status::Running) return true;
            exitCode = status == ScriptRunner::Status::Failed ? 1 : 0;
            if (exitCode == 0) {
                std::printf("%s\n", script.passedLine(e).c_str());
                std::fflush(stdout);
            }
            return false;
        });
    } else if (o.autoplay) {
        bot = std::make_unique<Autoplay>(o);
        session.setDriver([&](engine::Engine& e, int64_t) {
            if (bot->beforeFrame(e)) return true;
            exitCode = bot->exitCode();
            return false;
        });
    }
    const bool driven = !o.scriptPath.empty() || o.autoplay;
    // Fixed frames and replays draw the same pictures on any machine: the world keeps the quality's
    // own scale there.
    d.dynamicResolution = d.fixedFrameSeconds <= 0 && o.replayPath.empty();
    if (o.fewDraws) d.fewDraws = *o.fewDraws;
#ifdef __EMSCRIPTEN__
    if (!driven) installPageHooks(session);
#endif
    const int* verdict = &exitCode;
    d.finishRun = [&session, driven, verdict](int rc) {
        // What a script or the bot reports must have reached the file.
        if (rc == 0 && driven) return savedRunStatus(session.engine(), *verdict);
        session.engine().prefs().save();
        return rc != 0 ? rc : *verdict;
    };
    return runDesktop(session, d);
}

}  // namespace app
