// The preference store opening a file of any bytes. Nothing throws; a file
// that opens for writing keeps every value it held through a write and a
// reopen, and a value of either type reads back as what was stored; a write
// that fails is told and loses nothing.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <spdlog/spdlog.h>

#include "../FuzzCheck.h"
#include "engine/PrefStore.h"

namespace fs = std::filesystem;

namespace {

fs::path folder;

std::map<std::string, std::string> snapshot(const eng::PrefStore& s) {
    std::map<std::string, std::string> out;
    for (const auto& k : s.keys()) out[k] = s.describe(k).value_or("<absent>");
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("lp-fuzz-store-" + std::to_string(::getpid()));
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path file = folder / "lintarparuvel.sqlite";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::map<std::string, std::string> held;
    {
        auto store = eng::PrefStore::open(file);
        held = snapshot(*store);
        if (!store->isPersistent() || store->isReadOnly()) return 0;
        store->setString("LintParFuzzText", "a; b");
        store->setInt("LintParFuzzInt", -7);
        held["LintParFuzzText"] = "a; b";
        held["LintParFuzzInt"] = "-7";
        if (!store->flush()) {
            // Damage SQLite finds only when writing: the player is told, and nothing is lost meanwhile.
            FUZZ_CHECK(store->saveProblem() != eng::PrefStore::SaveProblem::None);
            FUZZ_CHECK(snapshot(*store) == held && store->dirtyCount() == 2);
            return 0;
        }
    }
    auto again = eng::PrefStore::open(file);
    FUZZ_CHECK(again->lastOpenProblem().empty());
    FUZZ_CHECK(snapshot(*again) == held);
    FUZZ_CHECK(again->getInt("LintParFuzzInt") == -7 && again->getString("LintParFuzzText") == "a; b");
    return 0;
}
