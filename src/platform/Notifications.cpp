#include "platform/Notifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"

extern char** environ;

namespace platform {

namespace {

constexpr auto kCommandWait = std::chrono::seconds(3);  // a command of the session answers well within this
constexpr const char* kAccuracy = "AccuracySec=5min";   // the reminder is not exact: the system may batch it

Notifications* current = nullptr;

// Starts argv without a shell and waits for it a short while; false when it did not
// start or did not end well in time.
bool runAndWait(const std::vector<std::string>& words) {
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (std::string& w : copy) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    const auto until = std::chrono::steady_clock::now() + kCommandWait;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            // Left to finish on its own; reaped when it ends.
            std::thread([pid] {
                int s = 0;
                waitpid(pid, &s, 0);
            }).detach();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One command as a reader would type it (for the dry run and the log only; never run).
std::string shown(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        bool plain = !w.empty() && w.find_first_not_of(
                                       "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                       "0123456789-_=./:,+@") == std::string::npos;
        if (plain) {
            out += w;
            continue;
        }
        out += '\'';
        for (char c : w) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += '\'';
    }
    return out;
}

}  // namespace

std::string DesktopNotifications::unitName(int id) { return "lintarparuvel-reminder-" + std::to_string(id); }

std::string DesktopNotifications::fireTime(const std::string& nowLocal, std::int64_t seconds) {
    auto ticks = eng::Clock::parseIso(nowLocal);
    if (!ticks) return "";
    std::string iso = eng::Clock::formatIso(*ticks + seconds * eng::Clock::kTicksPerSecond);
    iso = iso.substr(0, 19);  // whole seconds
    if (iso.size() == 19 && iso[10] == 'T') iso[10] = ' ';
    return iso;
}

std::vector<std::vector<std::string>> DesktopNotifications::scheduleCommands(const LocalNotification& n,
                                                                             const std::string& fireLocal) {
    // A calendar time of the wall clock: a machine that sleeps meanwhile still shows it on time.
    std::vector<std::string> run = {"systemd-run",
                                    "--user",
                                    "--unit=" + unitName(n.id),
                                    "--collect",
                                    "--on-calendar=" + fireLocal,
                                    std::string("--timer-property=") + kAccuracy,
                                    "--description=" + n.title + " reminder",
                                    "notify-send",
                                    "--app-name=" + n.title,
                                    "--urgency=normal",
                                    "--hint=string:sound-name:message-new-instant"};
    if (!n.largeIcon.empty()) run.push_back("--icon=" + n.largeIcon);
    // After "--" a message that begins with "-" is still the message.
    run.insert(run.end(), {"--", n.title, n.message});
    std::vector<std::vector<std::string>> commands = cancelCommands(n.id);
    commands.push_back(std::move(run));
    return commands;
}

std::vector<std::vector<std::string>> DesktopNotifications::cancelCommands(int id) {
    return {{"systemctl", "--user", "stop", unitName(id) + ".timer"}};
}

bool DesktopNotifications::hasUserSession() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus && *bus) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

void DesktopNotifications::run(const std::vector<std::vector<std::string>>& commands) {
    if (mode == Mode::DryRun) {
        for (const auto& c : commands) std::printf("reminder: %s\n", shown(c).c_str());
        std::fflush(stdout);
        return;
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Stopping a timer that is not there fails: only the last command has to succeed.
        bool ok = runAndWait(commands[i]);
        if (!ok && i + 1 == commands.size()) spdlog::warn("Reminder: \"{}\" failed", shown(commands[i]));
    }
}

void DesktopNotifications::send(const LocalNotification& n, const std::string& nowLocal) {
    const std::string at = fireTime(nowLocal, n.delaySeconds);
    if (at.empty()) {
        spdlog::warn("Reminder: the time \"{}\" does not read; nothing scheduled", nowLocal);
        return;
    }
    if (mode == Mode::LogOnly || (mode == Mode::System && !hasUserSession())) {
        spdlog::info("Reminder for {} (not scheduled: {}): {} {}", at,
                     mode == Mode::LogOnly ? "this run schedules none" : "no user session", n.title, n.message);
        return;
    }
    run(scheduleCommands(n, at));
    if (mode == Mode::System) spdlog::info("Reminder scheduled for {}", at);
}

void DesktopNotifications::cancel(int id) {
    if (mode == Mode::LogOnly || (mode == Mode::System && !hasUserSession())) return;
    run(cancelCommands(id));
}

DesktopNotifications& desktopNotifications() {
    static DesktopNotifications desktop;
    return desktop;
}

Notifications& notifications() { return current ? *current : desktopNotifications(); }

void setNotifications(Notifications* n) { current = n; }

}  // namespace platform
