/*
 * Reads and writes the account as a small JSON object. Reading checks size, syntax and required
 * fields in turn and gives an account only when all of them hold. Writing fills a temporary file
 * beside the target, flushes it to disk and only then renames it over the target.
 */
#include "game/online/AccountFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game::online {

namespace {

// An account file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxAccountFileBytes = 64 * 1024;
constexpr std::size_t kTokenLength = 64;

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so the loop goes on from what was taken. A call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A missing field and one that is not a string both come back empty, so readAccount needs only one
// test for each.
std::string textField(const nlohmann::json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::filesystem::path accountFile(const std::filesystem::path& dataDir) { return dataDir / "account.json"; }

bool isWellFormedToken(const std::string& token) {
    if (token.size() != kTokenLength) return false;
    // The cast matters: isxdigit is undefined for a negative char other than EOF.
    for (char c : token)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::optional<Account> readAccount(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // No file is not a failure: error stays untouched, which sets this case apart from an
    // unreadable account.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxAccountFileBytes) {
        error = "the account file " + file.string() + " is not an account file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "the account file " + file.string() + " cannot be read";
        return std::nullopt;
    }
    // Parsing without exceptions gives a discarded value on bad syntax; like an array or a number,
    // it is not an object. An empty file ends here too.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object()) {
        error = "the account file " + file.string() + " is not JSON";
        return std::nullopt;
    }
    Account a{textField(j, "server"), textField(j, "accountId"), textField(j, "displayName"), textField(j, "token")};
    if (a.server.empty() || a.accountId.empty() || !isWellFormedToken(a.token)) {
        error = "the account file " + file.string() + " lacks a server, an account or a valid token";
        return std::nullopt;
    }
    return a;
}

bool writeAccount(const std::filesystem::path& file, const Account& account, std::string& error) {
    const nlohmann::json j = {{"server", account.server},
                              {"accountId", account.accountId},
                              {"displayName", account.displayName},
                              {"token", account.token}};
    const std::string text = j.dump(1) + "\n";
    std::error_code ec;
    // The result is not checked here: a folder that could not be made shows when the open below
    // fails.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path tmp = file.string() + ".tmp";
    // A temporary file left by an interrupted write would make the O_EXCL open fail.
    std::filesystem::remove(tmp, ec);
    // Mode 0600 applies from creation, so the token is at no moment readable by other users.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    // The mode is set again: a umask cannot widen it, but a restrictive one must not narrow it to nothing.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    // Kept before close, which may overwrite errno.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(savedErrno);
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // Must follow the fsync, or after a crash the name could point at contents that never reached
    // the disk.
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "cannot replace " + file.string() + ": " + std::strerror(errno);
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. A bare file name has no
    // parent path, so the current folder stands in. A failure here is ignored, since the new file
    // is already in place.
    const std::string dir = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
    if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace game::online
