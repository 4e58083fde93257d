// A backup of the preference store, as the game makes one at start and every ten
// minutes of play, inside the frame whose clock save committed: the copy (online
// backup API into a new file) and the rotation of a folder that already holds
// a week of copies. Argument: the store's size in kB (the store of a played
// game is about 12 kB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/PrefStore.h"
#include "engine/StoreBackup.h"

namespace {

namespace fs = std::filesystem;

void BM_StoreBackup(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("lp-bench-backup-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    auto store = eng::PrefStore::open(dir / "preferences.sqlite");
    // Upgrade-record-like texts until a copy has the size asked for.
    const fs::path probe = dir / "probe.sqlite";
    std::string error;
    for (int i = 0; !fs::exists(probe) || fs::file_size(probe) < static_cast<std::uintmax_t>(state.range(0)) * 1024;
         ++i) {
        for (int j = 0; j < 20; ++j) store->setString("UpgGOManager" + std::to_string(i * 20 + j), "1500; 2; 3");
        store->flush();
        eng::StoreBackups::copyDatabase(dir / "preferences.sqlite", probe, error);
    }
    const eng::StoreBackups backups(dir / "backups");
    std::int64_t ticks = *eng::Clock::parseIso("2026-03-05T10:00:00");
    for (auto _ : state) {
        ticks += 600 * eng::Clock::kTicksPerSecond;
        if (!backups.make(dir / "preferences.sqlite", ticks, error)) state.SkipWithError(error.c_str());
    }
    state.counters["store_kB"] = static_cast<double>(fs::file_size(probe)) / 1024.0;
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreBackup)->Arg(12)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
