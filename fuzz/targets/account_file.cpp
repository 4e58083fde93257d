// The account file of a data folder. An account that reads is written and read
// back as itself; an account that does not read is refused with a reason that
// never repeats the token.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../FuzzCheck.h"
#include "game/online/AccountFile.h"

namespace fs = std::filesystem;

namespace {

fs::path folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when there is such a folder: every run writes and renames a file.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("lp-fuzz-account-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = folder / "account.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    const auto account = game::online::readAccount(file, error);
    if (!account) {
        FUZZ_CHECK(!error.empty());
        const auto j = nlohmann::json::parse(fuzz::text(data, size), nullptr, false);
        if (j.is_object() && j.contains("token") && j["token"].is_string()) {
            const std::string token = j["token"].get<std::string>();
            if (token.size() >= 16) FUZZ_CHECK(error.find(token) == std::string::npos);
        }
        return 0;
    }
    FUZZ_CHECK(game::online::isWellFormedToken(account->token));
    std::string writeError;
    FUZZ_CHECK(game::online::writeAccount(file, *account, writeError));
    const auto back = game::online::readAccount(file, error);
    FUZZ_CHECK(back && back->server == account->server && back->accountId == account->accountId &&
               back->displayName == account->displayName && back->token == account->token);
    return 0;
}
