#pragma once
// A small tmpfs mounted on a folder for the life of the object, to give a test a
// disk that fills up or turns read-only. Only root may mount; ok() tells.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace lptest {

class TmpfsMount {
public:
    TmpfsMount(const std::filesystem::path& at, std::size_t bytes)
        : at_(at), options_("size=" + std::to_string(bytes)) {
        if (::geteuid() != 0) {
            whyNot_ = "mounting a small tmpfs needs root";
            return;
        }
        std::filesystem::create_directories(at_);
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
            whyNot_ = std::string("mount -t tmpfs failed: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~TmpfsMount() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool ok() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }

    bool remount(bool readOnly) {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), options_.c_str()) == 0;
    }
    // Writes a file until the disk is full; its path, for freeing the space again.
    std::filesystem::path fill() const {
        const std::filesystem::path filler = at_ / "filler";
        std::FILE* f = std::fopen(filler.c_str(), "wb");
        if (!f) return filler;
        static const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {}
        while (std::fwrite("x", 1, 1, f) == 1 && std::fflush(f) == 0) {}
        std::fclose(f);
        return filler;
    }

private:
    std::filesystem::path at_;
    std::string options_;
    std::string whyNot_;
    bool mounted_ = false;
};

}  // namespace lptest
