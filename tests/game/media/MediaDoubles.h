#pragma once
// Stand-ins for the platform's permission service and share request, and the
// user folders of a test: each test's pictures and music in its own folder.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/Permissions.h"
#include "platform/Share.h"

namespace mediatest {

// Remembers every share request; nothing leaves the test.
class RecordingShare : public platform::Share {
public:
    std::vector<platform::ShareRequest> sent;
    RecordingShare() { platform::setShare(this); }
    ~RecordingShare() override { platform::setShare(nullptr); }
    bool send(const platform::ShareRequest& r) override {
        sent.push_back(r);
        return true;
    }
};

// A permission service that is not granted and answers requests as told.
class ScriptedPermissions : public platform::Permissions {
public:
    enum class Reply { Grant, Deny, DenyForGood };
    Reply reply = Reply::Deny;
    std::vector<std::string> asked;
    ScriptedPermissions() { platform::setPermissions(this); }
    ~ScriptedPermissions() override { platform::setPermissions(nullptr); }
    bool isGranted(const std::string&) const override { return false; }
    void request(const std::string& name, Answer granted, Answer denied, Answer deniedForGood) override {
        asked.push_back(name);
        if (reply == Reply::Grant) granted(name);
        else if (reply == Reply::Deny) denied(name);
        else if (deniedForGood) deniedForGood(name);
        else denied(name);
    }
};

// XDG_PICTURES_DIR and XDG_MUSIC_DIR pointed into root for the test's life.
class UserFoldersIn {
public:
    explicit UserFoldersIn(const std::filesystem::path& root) : pictures(root / "Pictures"), music(root / "Music") {
        keep("XDG_PICTURES_DIR", pictures);
        keep("XDG_MUSIC_DIR", music);
    }
    ~UserFoldersIn() {
        for (const auto& [name, value] : before) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    std::filesystem::path pictures, music;

private:
    void keep(const char* name, const std::filesystem::path& to) {
        const char* v = std::getenv(name);
        before.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        setenv(name, to.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> before;
};

}  // namespace mediatest

#include <cstdint>
#include <fstream>

namespace mediatest {

// A mono 16-bit WAV of a quiet tone lasting seconds.
inline void writeWav(const std::filesystem::path& file, float seconds, int rate = 8000) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
    const std::uint32_t bytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i / 8) % 2 ? 600 : -600));
}

// MPEG-1 layer III frames of silence (128 kbit/s, 44.1 kHz): a real, if quiet, mp3.
inline void writeSilentMp3(const std::filesystem::path& file, int frames = 40) {
    std::ofstream out(file, std::ios::binary);
    const std::string frame = std::string("\xFF\xFB\x90\x00", 4) + std::string(417 - 4, '\0');
    for (int i = 0; i < frames; ++i) out << frame;
}

}  // namespace mediatest
