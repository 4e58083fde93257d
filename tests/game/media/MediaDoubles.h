#pragma once
// Stand-ins for the platform's permission service and share request, and the
// user folders of a test: each test's pictures and music in its own folder.
#include <cstdlib>
#include <filesystem>
#include <functional>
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
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    }
    ~UserFoldersIn() {
        unsetenv("XDG_PICTURES_DIR");
        unsetenv("XDG_MUSIC_DIR");
    }
    std::filesystem::path pictures, music;
};

}  // namespace mediatest
