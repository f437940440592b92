// Costs of the engine's foundations: one committed store write (with its fsync), opening a store of
// many keys, and one frame of a scene of 1,000 updating objects.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs_store.h"

namespace {
namespace fs = std::filesystem;

using bench_support::TempDir;

// One set plus its commit: what a frame that changed one key costs at its end. Arg 1 keeps the store
// in progress.db in a temporary directory (one WAL transaction, synchronous FULL); Arg 0 is the same
// store never opened (memory only), to show what the file costs.
void BM_StoreCommittedWrite(benchmark::State& state) {
    engine::Log::setEcho(false);
    const bool fileBacked = state.range(0) == 1;
    TempDir dir;
    engine::PrefsStore store;
    if (fileBacked && (dir.path().empty() || !store.open(dir.path()))) {
        state.SkipWithError("cannot open a store in a temporary directory");
        return;
    }
    int32_t value = 0;
    for (auto _ : state) {
        store.setInt("totalpoints", ++value);
        store.commitIfDirty();
    }
    if (fileBacked && store.hasPendingChanges()) state.SkipWithError("a commit did not reach the file");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(fileBacked ? "file" : "memory");
}
BENCHMARK(BM_StoreCommittedWrite)->ArgName("file")->Arg(1)->Arg(0);

// Opening (checking and loading) a store of N keys: what a start costs, and what each retry of a
// read-only store costs. It should grow linearly with N.
void BM_StoreOpen(benchmark::State& state) {
    engine::Log::setEcho(false);
    const auto keys = static_cast<int>(state.range(0));
    TempDir dir;
    {
        engine::PrefsStore store;
        if (dir.path().empty() || !store.open(dir.path())) {
            state.SkipWithError("cannot open a store in a temporary directory");
            return;
        }
        for (int i = 0; i < keys; ++i) store.setInt("key" + std::to_string(i), i);
    }
    for (auto _ : state) {
        engine::PrefsStore store;
        if (!store.open(dir.path()) || store.getInt("key" + std::to_string(keys - 1)) != keys - 1) {
            state.SkipWithError("the store did not load");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_StoreOpen)->ArgName("keys")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The least a script can be: one counter bumped per update.
class Ticker : public engine::Component {
public:
    int64_t updates = 0;
    void update() override { benchmark::DoNotOptimize(++updates); }
};

// One frame (fixed 1/60 s) of a scene of 1,000 root objects with one Ticker each; the objects are
// awake and started before the timing begins, and nothing writes the store.
void BM_EngineFrame1000Objects(benchmark::State& state) {
    engine::Log::setEcho(false);
    constexpr int kObjects = 1000;
    engine::Engine engine(1);
    std::vector<Ticker*> tickers;
    tickers.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        tickers.push_back(&engine.createObject("ticker" + std::to_string(i)).addComponent<Ticker>());
    }
    engine.runFrame(1.0f / 60);
    for (auto _ : state) engine.runFrame(1.0f / 60);
    for (const Ticker* t : tickers) {
        if (t->updates != state.iterations() + 1) {
            state.SkipWithError("an object missed its update");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EngineFrame1000Objects);

}  // namespace
