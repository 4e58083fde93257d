/*
 * Serves a named text either from the data compiled into the program or from a folder on disk, and
 * hands out shared, immutable strings. In folder mode a call first checks the file's status,
 * answers from the cache when modification time, size and inode all match, and otherwise reads the
 * file and replaces the entry. The mutex guards only the cache, so file reads run outside it and
 * two callers may load the same file at once.
 */
#include "Content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "EmbeddedContent.h"

namespace lsrv {

namespace {

// The texts are small; a bigger file is an operator's mistake, not something to send.
constexpr std::int64_t kMaxContentBytes = 1 << 20;

std::int64_t mtimeNs(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

}  // namespace

Content::Content(std::filesystem::path folder) : folder_(std::move(folder)) {}

Content::Result Content::file(const std::string& name) const {
    if (folder_.empty()) {
        for (const auto& f : embeddedContent())
            if (f.name == name) {
                std::lock_guard lock(mutex_);
                auto& c = cache_[name];
                if (!c.body) c.body = std::make_shared<const std::string>(f.data);
                return {c.body};
            }
        return {nullptr, Miss::NotFound};
    }
    const std::string path = (folder_ / name).string();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {nullptr, errno == ENOENT ? Miss::NotFound : Miss::Unreadable};
    if (!S_ISREG(st.st_mode)) return {nullptr, Miss::NotFound};
    if (st.st_size > kMaxContentBytes) return {nullptr, Miss::TooLarge};
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(name);
        if (it != cache_.end() && it->second.mtimeNs == mtimeNs(st) && it->second.size == st.st_size &&
            it->second.inode == st.st_ino)
            return {it->second.body};
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {nullptr, errno == ENOENT ? Miss::NotFound : Miss::Unreadable};
    // The status is taken again from the open descriptor, because the file may have been replaced
    // since stat().
    struct stat opened {};
    std::string data;
    bool ok = ::fstat(fd, &opened) == 0 && opened.st_size <= kMaxContentBytes;
    if (ok) {
        data.resize(static_cast<std::size_t>(opened.st_size));
        std::size_t got = 0;
        while (ok && got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        data.resize(got);
    }
    ::close(fd);
    if (!ok) return {nullptr, opened.st_size > kMaxContentBytes ? Miss::TooLarge : Miss::Unreadable};
    auto body = std::make_shared<const std::string>(std::move(data));
    std::lock_guard lock(mutex_);
    // The size stored is that of the bytes read: if 900 of 1000 arrived, the next call sees 1000,
    // misses and reads again.
    cache_[name] = Cached{body, mtimeNs(opened), static_cast<std::int64_t>(body->size()), opened.st_ino};
    return {body};
}

}  // namespace lsrv
