// The server's storage import: a file of any bytes loads into an empty
// storage whole or not at all, refused only with a storage error that says
// why; a file that loads exports to a file that loads again and exports to
// the same bytes.
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "../FuzzCheck.h"
#include "DataTransfer.h"
#include "SqlEngine.h"
#include "Storage.h"

namespace fs = std::filesystem;

namespace {

fs::path folder;
std::string emptyExport;  // what an empty storage exports

struct Fresh {
    int schema = 0;
    std::unique_ptr<lsrv::SqlEngine> engine;
};

// An empty storage of the current schema in its own file.
Fresh fresh(const char* name) {
    const fs::path file = folder / name;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
    const std::string url = "sqlite:" + file.string();
    Fresh f;
    f.schema = lsrv::openStorage(url, 1)->schemaVersion();
    f.engine = lsrv::openSqlEngine(url, 1);
    return f;
}

// The rows loaded, or -1 when the file was refused.
std::int64_t load(const std::string& file, Fresh& into) {
    std::istringstream in(file);
    try {
        return lsrv::importStorage(*into.engine, into.schema, in);
    } catch (const lsrv::StorageError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
        return -1;
    }
}

std::string save(Fresh& from) {
    std::ostringstream out;
    lsrv::exportStorage(*from.engine, from.schema, out);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("lp-fuzz-import-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Fresh empty = fresh("empty.sqlite");
    emptyExport = save(empty);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fresh first = fresh("first.sqlite");
    const std::int64_t rows = load(std::string(fuzz::text(data, size)), first);
    if (rows < 0) {
        // Refused: nothing of it stayed.
        FUZZ_CHECK(save(first) == emptyExport);
        return 0;
    }
    const std::string exported = save(first);
    Fresh second = fresh("second.sqlite");
    FUZZ_CHECK(load(exported, second) == rows);
    FUZZ_CHECK(save(second) == exported);
    return 0;
}
