// Frame times of the drawn game at its heaviest: level 160 of each location with all 26 enemies, in
// the desktop front end's own loop (update, draw, GL finished), plus start-up time and peak memory.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sdl_gl/desktop_app.h"
#include "app/sdl_gl/gl_api.h"
#include "app/sdl_gl_tools/desktop_tools.h"
#include "app/session/game_session.h"
#include "app/session/quality_picker.h"
#include "menu/mainmenu.h"
#include "platform/ads_sdk/test_ad_network.h"
#include "platform/engine/log.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"
#include "scenes/build_list.h"

namespace {

using Clock = std::chrono::steady_clock;

// The name is also the value --location accepts, the label of the printed row and the screenshot's
// file name, so it must suit all three.
struct Location {
    const char* name;
    int scene;
};
const Location kLocations[] = {{"city", scenes::kMapCity},
                               {"desert", scenes::kMapDesert},
                               {"jungle", scenes::kMapJungle},
                               {"beach", scenes::kMapBeach}};

struct Args {
    int warmup = 120;
    int frames = 600;
    int width = 1280, height = 720;
    std::string location = "all";
    std::string screenshotDir;
    // The game's own loop leaves the renderer's threads working on one frame while it prepares the
    // next; by default every frame is finished before the next starts, so each counts in full.
    bool pipelined = false;
    std::string quality = "high";
    // Measured at the quality's own fixed render scale unless asked to follow the frame time.
    bool dynamicResolution = false;
    // Low in few draws, as the browser draws it; the desktop's own choice unless told.
    std::string fewDraws;
};

void usage() {
    std::fputs(
        "usage: ivr_render_bench [--frames N] [--warmup N] [--size WxH] [--location "
        "city|desert|jungle|beach|all]\n"
        "                        [--screenshots DIR] [--pipelined] [--quality low|high]\n"
        "                        [--dynamic-resolution on|off] [--few-draws on|off]\n"
        "Runs under SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy and LP_NUM_THREADS=2 unless the\n"
        "environment says otherwise.\n",
        stderr);
}

// Fills `a` over its defaults. --pipelined stands alone; each other option takes the next argument
// as its value, so a trailing option without one is refused. The location name is not checked here
// but by main, against kLocations.
bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        if (k == "--pipelined") {
            a.pipelined = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (k == "--frames")
            a.frames = std::atoi(v.c_str());
        else if (k == "--warmup")
            a.warmup = std::atoi(v.c_str());
        else if (k == "--location")
            a.location = v;
        else if (k == "--screenshots")
            a.screenshotDir = v;
        else if (k == "--dynamic-resolution" && (v == "on" || v == "off"))
            a.dynamicResolution = v == "on";
        else if (k == "--few-draws" && (v == "on" || v == "off"))
            a.fewDraws = v;
        else if (k == "--quality")
            a.quality = v;
        else if (k == "--size") {
            if (std::sscanf(v.c_str(), "%dx%d", &a.width, &a.height) != 2) return false;
        } else {
            return false;
        }
    }
    // atoi gives 0 for text that is not a number, so "--frames abc" is refused here. One measured
    // frame is the least that works: runLocation divides by the count and percentile needs a
    // non-empty list. A warm-up of 0 is allowed.
    return (a.quality == "low" || a.quality == "high") && a.frames > 0 && a.warmup >= 0 && a.width > 0 &&
           a.height > 0;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Nearest rank: the result is a time that was really measured, not a blend of two. For 600 times,
// p = 0.99 gives index ceil(594) - 1 = 593, the 594th smallest, and p = 0.5 gives index 299. `v`
// is a copy because it gets sorted; it must not be empty.
double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = size_t(std::max(0.0, std::ceil(p * double(v.size())) - 1));
    return v[std::min(i, v.size() - 1)];
}

// CPU time so far of this process's threads, split into the main thread and the others (the
// software renderer's rasteriser threads, the sound thread), from /proc in clock ticks.
struct CpuSplit {
    double mainMs = 0, otherMs = 0;
};
// The counters run from each thread's start, so a caller takes two readings and subtracts. A task
// list that cannot be opened gives zeros.
CpuSplit cpuSplit() {
    CpuSplit c;
    // At 100 ticks per second one tick is 10 ms: coarse for a single frame, but under 0.02 ms per
    // frame when spread over 600.
    const double msPerTick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    const std::string self = std::to_string(getpid());
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "stat");
        std::string line;
        std::getline(in, line);
        // The second field is the thread's name in parentheses, which may itself hold spaces or a
        // ')', so counting starts after the last one. A thread that ended since it was listed
        // leaves an empty line and is skipped.
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        // Fields 3..13 precede utime (14) and stime (15).
        for (int i = 3; i <= 13 && rest >> field; ++i) {
        }
        rest >> utime >> stime;
        double ms = double(utime + stime) * msPerTick;
        (task.path().filename() == self ? c.mainMs : c.otherMs) += ms;
    }
    return c;
}

// Linux gives kilobytes, and the highest value in the life of the process, so after several
// locations this stands for the heaviest, not the last.
long peakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Times are in milliseconds and the two CPU figures are averages per measured frame. When rc is
// not 0 the run failed and the other fields are no measurement.
struct Result {
    double median = 0, p99 = 0, worst = 0, firstFrame = 0, mainCpu = 0, otherCpu = 0;
    // The world's render scale over the measured frames (one figure unless it followed the frame time).
    float minScale = 1, maxScale = 0, scale = 0;
    int enemiesActive = 0, enemiesAlive = 0;
    bool playerAlive = false;
    int rc = 0;
};

int livingActiveEnemies(engine::Engine& e) {
    int n = 0;
    for (kit::EnemyController* c : e.findObjectsOfType<kit::EnemyController>())
        if (kit::isLivingEnemy(c)) ++n;
    return n;
}

// Runs one location in an engine of its own. The session's driver notes the time at each call, and
// the gaps between neighbouring marks are the frame times. The callbacks write to r and marks by
// reference, so both must live until runDesktop returns.
Result runLocation(const Location& loc, const Args& a) {
    Result r;
    const Clock::time_point start = Clock::now();
    engine::Engine engine(1);
    ads_sdk::TestAdNetwork::of(engine).reset(ads_sdk::TestAdSettings::headless());
    engine.setBuildList(scenes::buildList());
    app::QualityPicker::choose(engine.prefs(),
                               a.quality == "low" ? engine::Quality::Low : engine::Quality::High);
    // These two live outside the engine, so they are set for each location before its scene
    // starts.
    mainmenu::currentlevel = 160;
    mainmenu::totalEnemy_ = 26;
    if (!engine.startScene(loc.scene)) {
        std::fprintf(stderr, "ivr_render_bench: the %s mission scene did not start\n", loc.name);
        r.rc = 1;
        return r;
    }

    std::vector<Clock::time_point> marks;
    CpuSplit cpuAtWarmup;
    marks.reserve(size_t(a.warmup + a.frames + 2));
    app::DesktopOptions d;
    d.width = a.width;
    d.height = a.height;
    // One frame more than is measured, because N intervals need N + 1 marks: 120 + 600 + 1 gives
    // 721 marks, and marks 120 to 720 bound the 600 measured frames.
    d.frames = a.warmup + a.frames + 1;
    d.fixedFrameSeconds = 1.0f / 60;
    d.dynamicResolution = a.dynamicResolution;
    if (!a.fewDraws.empty()) d.fewDraws = a.fewDraws == "on";
    d.renderScaleChanged = [&](float scale) { r.scale = scale; };
    app::DesktopToolPaths tools;
    if (!a.screenshotDir.empty()) tools.screenshotPath = a.screenshotDir + "/" + loc.name + ".png";
    app::DesktopTools taps(tools, nullptr);
    d.taps = taps.taps();
    app::GameSession session(engine);
    session.setDriver([&](engine::Engine& e, int64_t frame) {
        // What the last frame drew is finished before the clock is read, so draw time counts in full;
        // pipelined, only the last measured frame is waited for.
        if (!a.pipelined || frame == a.warmup + a.frames) app::gl::glFinish();
        marks.push_back(Clock::now());
        // The briefing covers the world; skipping it shows what a player fights in.
        if (frame == 1) e.ui().pressByName("canvass");
        // Warm-up scales are left out, so a resolution still settling does not widen the range.
        if (frame > a.warmup) {
            r.minScale = std::min(r.minScale, r.scale);
            r.maxScale = std::max(r.maxScale, r.scale);
        }
        // The CPU baseline is read where the first measured interval opens, which keeps loading
        // and warm-up out of the per-frame figures.
        if (frame == a.warmup) {
            r.enemiesActive = livingActiveEnemies(e);
            cpuAtWarmup = cpuSplit();
        }
        if (frame == a.warmup + a.frames) {
            CpuSplit now = cpuSplit();
            r.mainCpu = (now.mainMs - cpuAtWarmup.mainMs) / a.frames;
            r.otherCpu = (now.otherMs - cpuAtWarmup.otherMs) / a.frames;
        }
        return true;
    });
    r.rc = app::runDesktop(session, d);
    // A loop that ended early may still return 0; too few marks turn that into a failure, which
    // also guards the indexing below.
    if (r.rc != 0 || marks.size() < size_t(a.warmup + a.frames + 1)) {
        r.rc = r.rc ? r.rc : 1;
        return r;
    }
    // Counted from before the engine was built, so it holds the scene's start and the front end's
    // set-up too. marks[1] exists because at least one frame is measured.
    r.firstFrame = ms(marks[1] - start);
    std::vector<double> times;
    for (size_t i = size_t(a.warmup) + 1; i < marks.size(); ++i) times.push_back(ms(marks[i] - marks[i - 1]));
    r.median = percentile(times, 0.5);
    r.p99 = percentile(times, 0.99);
    r.worst = *std::max_element(times.begin(), times.end());
    r.enemiesAlive = livingActiveEnemies(engine);
    auto* pc = kit::PlayerController::of(engine);
    r.playerAlive = pc && pc->isAlive();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) {
        usage();
        return 2;
    }
    // The final 0 keeps a value the user has already set. This comes before the first runLocation,
    // so the values stand before SDL and the renderer start, and the getenv calls below cannot
    // hand printf a null.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    engine::Log::setEcho(false);
    std::printf(
        "render bench: %dx%d, %s quality, %d warm-up + %d measured frames (%s), dynamic resolution %s, "
        "low's draws %s, SDL_VIDEODRIVER=%s LP_NUM_THREADS=%s\n",
        a.width, a.height, a.quality.c_str(), a.warmup, a.frames, a.pipelined ? "pipelined" : "each finished",
        a.dynamicResolution ? "on" : "off",
        a.fewDraws == "on"    ? "few (still shapes merged, no instancing)"
        : a.fewDraws == "off" ? "instanced"
                              : "as the desktop draws them",
        std::getenv("SDL_VIDEODRIVER"), std::getenv("LP_NUM_THREADS"));
    std::printf("%-8s %10s %10s %10s %10s %9s %9s %8s %6s %7s %11s\n", "location", "median ms", "p99 ms",
                "worst ms", "first ms", "main cpu", "gl thr cpu", "enemies", "alive", "player", "scale");
    int rc = 0;
    bool any = false;
    for (const Location& loc : kLocations) {
        if (a.location != "all" && a.location != loc.name) continue;
        any = true;
        Result r = runLocation(loc, a);
        // One failed location does not stop the others; it only turns the exit status into 1.
        if (r.rc != 0) {
            std::printf("%-8s failed (exit %d)\n", loc.name, r.rc);
            rc = 1;
            continue;
        }
        char scale[32];
        // A scale that held still prints as one figure, such as 0.750; one that moved prints as a
        // range, such as 0.60-1.00.
        if (r.maxScale - r.minScale < 1e-4f)
            std::snprintf(scale, sizeof scale, "%.3f", double(r.maxScale));
        else
            std::snprintf(scale, sizeof scale, "%.2f-%.2f", double(r.minScale), double(r.maxScale));
        std::printf("%-8s %10.2f %10.2f %10.2f %10.1f %9.2f %10.2f %8d %6d %7s %11s\n", loc.name, r.median,
                    r.p99, r.worst, r.firstFrame, r.mainCpu, r.otherCpu, r.enemiesActive, r.enemiesAlive,
                    r.playerAlive ? "alive" : "dead", scale);
        std::fflush(stdout);
    }
    if (!any) {
        usage();
        return 2;
    }
    std::printf("peak resident memory: %.1f MB\n", double(peakRssKb()) / 1024.0);
    return rc;
}
