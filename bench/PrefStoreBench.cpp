// The preference store's flush: the game flushes once a second (the clock save),
// and on quit after writing every key it owns.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Numeric.h"
#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;

// A store on a fresh file in the temp folder, removed afterwards.
struct TempStore {
    fs::path dir;
    std::unique_ptr<eng::PrefStore> store;
    explicit TempStore(const char* name) {
        dir = fs::temp_directory_path() / ("lp-bench-prefs-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        store = eng::PrefStore::open(dir / "prefs.db");
    }
    ~TempStore() {
        store.reset();
        fs::remove_all(dir);
    }
};

// 100 keys, half integers and half number texts, all changed, then one flush.
void BM_PrefStoreSet100AndFlush(benchmark::State& state) {
    TempStore t("set100");
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("UpgGOManager" + std::to_string(i));
    long long round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 100; ++i) {
            if (i % 2) t.store->setInt(keys[static_cast<std::size_t>(i)], static_cast<int>(round * 100 + i));
            else t.store->setString(keys[static_cast<std::size_t>(i)], eng::num::formatRecord({round * 1500, i, 3}));
        }
        if (!t.store->flush()) state.SkipWithError("flush failed");
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PrefStoreSet100AndFlush)->Unit(benchmark::kMicrosecond);

// The per-second save: one text key (the clock) changed, then a flush.
void BM_PrefStoreClockSaveFlush(benchmark::State& state) {
    TempStore t("clock");
    for (int i = 0; i < 100; ++i) t.store->setInt("k" + std::to_string(i), i);
    t.store->flush();
    double minutes = 1065098400.0;
    for (auto _ : state) {
        minutes += 1.0 / 60.0;
        t.store->setString("LintParDataTime", eng::num::formatDouble(minutes));
        if (!t.store->flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_PrefStoreClockSaveFlush)->Unit(benchmark::kMicrosecond);

// Nothing changed since the last flush: must cost next to nothing.
void BM_PrefStoreFlushWithoutChanges(benchmark::State& state) {
    TempStore t("nochange");
    for (int i = 0; i < 100; ++i) t.store->setInt("k" + std::to_string(i), i);
    t.store->flush();
    for (auto _ : state) benchmark::DoNotOptimize(t.store->flush());
}
BENCHMARK(BM_PrefStoreFlushWithoutChanges);

}  // namespace
