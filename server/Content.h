#pragma once
// The public texts: files of an operator's content folder (read again when they
// change) or the embedded default.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace lsrv {

class Content {
public:
    // An empty folder serves the embedded default.
    explicit Content(std::filesystem::path folder = {});

    // Why a text could not be served.
    enum class Miss { NotFound, TooLarge, Unreadable };
    struct Result {
        std::shared_ptr<const std::string> body;  // null on a miss
        Miss miss = Miss::NotFound;
    };

    // The text of a file of the folder by its name (one of the known names).
    Result file(const std::string& name) const;

    bool embedded() const { return folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    struct Cached {
        std::shared_ptr<const std::string> body;
        std::int64_t mtimeNs = 0;
        std::int64_t size = -1;
        std::uint64_t inode = 0;
    };
    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::string, Cached> cache_;
};

}  // namespace lsrv
