/*
 * Sends a request in two independent steps: the text goes to the clipboard writer, then the
 * picture's path goes to a detached viewer process. Either step succeeding makes the answer true.
 * share() hands out the object last set, which stays the caller's to keep alive, or else one
 * desktop instance made on first use.
 */
#include "platform/Share.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

extern char** environ;

namespace platform {

namespace {

Share* current = nullptr;
ClipboardWriter clipboard;

bool hasDisplay() {
    // A variable that is set but empty counts as no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

}  // namespace

bool startDetached(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete by now and stay unchanged
    // until the spawn returns.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped when it ends, so no finished child stays behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool DesktopShare::send(const ShareRequest& request) {
    bool started = false;
    if (clipboard && clipboard(request.text)) {
        spdlog::info("Share: the text is on the clipboard");
        started = true;
    } else {
        spdlog::info("Share: no clipboard; the text is \"{}\"", request.text);
    }
    // With no picture the clipboard alone decides the answer; below, a picture that cannot be
    // shown leaves that answer as it was.
    if (request.stream.empty()) return started;
    if (!hasDisplay()) {
        spdlog::info("Share: no display to show {}", request.stream.string());
        return started;
    }
    if (startDetached("xdg-open", {request.stream.string()})) return true;
    spdlog::warn("Share: xdg-open could not start for {}", request.stream.string());
    return started;
}

Share& share() {
    static DesktopShare desktop;
    return current ? *current : desktop;
}

void setShare(Share* s) { current = s; }

void setClipboardWriter(ClipboardWriter writer) { clipboard = std::move(writer); }

}  // namespace platform
