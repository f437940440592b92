// Speed of the simulation on one core: mission frames of level 160 with all 26 enemies fighting the
// autoplay bot, and whole autoplay runs through the real menus and missions.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/cli/cli.h"
#include "app/cli/game_setup.h"
#include "app/drivers/autoplay.h"
#include "app/drivers/bot_pilot.h"
#include "bench_support.h"
#include "menu/mainmenu.h"
#include "mission/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"
#include "scenes/process_state.h"
#include "state/level_catalog.h"

namespace {
namespace fs = std::filesystem;

using bench_support::TempDir;

constexpr float kFrame = static_cast<float>(app::kHeadlessFrameSeconds);

// Loads City level 160 as the menu would launch it and skips the briefing.
void startLevel160(engine::Engine& e) {
    mainmenu::currentlevel = 160;
    mainmenu::totalEnemy_ = 26;
    e.setTimeScale(1);
    e.loadScene("Map_v1");
    // The switch comes at the end of the first frame; the mission starts in the second.
    e.runFrame(kFrame);
    e.ui().pressByName("canvass");
    e.runFrame(kFrame);
}

int livingEnemies(engine::Engine& e) {
    int n = 0;
    for (auto* enemy : e.findObjectsOfType<kit::EnemyController>())
        if (kit::isLivingEnemy(enemy)) ++n;
    return n;
}

// One iteration is one frame of the mission: the bot's controls, then the engine's frame. The
// player cannot be healed, so the scene starts again (outside the timing) when the player dies or
// the level is won, and the figure always stands for a full squad at level 160.
void BM_MissionFrameLevel160(benchmark::State& state) {
    engine::Log::setEcho(false);
    scenes::resetProcessState();
    TempDir dir;
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path().string();
    engine::Engine e(1);
    if (dir.path().empty() || !app::setupGame(e, o, true)) {
        state.SkipWithError("cannot set the game up in a temporary directory");
        return;
    }
    e.prefs().setInt("alllevelSelection", 1);
    e.prefs().setInt("nextlvl", 1);
    startLevel160(e);
    if (livingEnemies(e) != 26) {
        state.SkipWithError("level 160 did not activate all 26 enemies");
        return;
    }
    app::BotPilot pilot;
    int64_t frames = 0, restarts = 0;
    for (auto _ : state) {
        pilot.step(e);
        e.runFrame(kFrame);
        ++frames;
        auto* player = kit::PlayerController::of(e);
        if (!player || !player->isAlive() || gameController::maakiAnkh <= 0 || e.suspended()) {
            state.PauseTiming();
            startLevel160(e);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(BM_MissionFrameLevel160)->MinTime(2.0)->Unit(benchmark::kMicrosecond);

// A whole autoplay run of City levels 1..N from a fresh data directory, as
// `iron-viper-raid --headless --autoplay --location city --levels 1-N` plays it.
void BM_AutoplayCity(benchmark::State& state) {
    engine::Log::setEcho(false);
    const int last = static_cast<int>(state.range(0));
    int64_t frames = 0;
    double wall = 0;
    for (auto _ : state) {
        // Each run is a new game in this process.
        scenes::resetProcessState();
        TempDir dir;
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.autoplayLocation = "city";
        o.levelFrom = 1;
        o.levelTo = last;
        o.dataDir = dir.path().string();
        engine::Engine e(o.seed);
        if (dir.path().empty() || !app::setupGame(e, o, true)) {
            state.SkipWithError("cannot set the game up in a temporary directory");
            return;
        }
        std::FILE* sink = std::tmpfile();
        auto t0 = std::chrono::steady_clock::now();
        {
            app::Autoplay bot(o, sink ? sink : stdout);
            while (bot.beforeFrame(e)) e.runFrame(kFrame);
            if (bot.exitCode() != 0) state.SkipWithError(("autoplay lost: " + bot.failure()).c_str());
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += e.time().frameCount;
        if (sink) std::fclose(sink);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames) / wall);
    state.counters["wall s/run"] = benchmark::Counter(wall / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AutoplayCity)->Arg(20)->Arg(160)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
