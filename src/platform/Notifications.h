#pragma once
// Local notifications that appear after the game has ended. A desktop schedules
// them with a transient systemd timer of the user's session that runs
// notify-send; one unit name per id, so a new one replaces the old. Without a
// user session the notification is only logged.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct LocalNotification {
    int id = 1;
    std::int64_t delaySeconds = 0;
    std::string title;
    std::string message;
    std::string largeIcon;  // an icon name or file; "" for the desktop's default
};

class Notifications {
public:
    virtual ~Notifications() = default;
    // Schedules the notification to appear delaySeconds after nowLocal (a local time,
    // "2026-03-05T10:00:00"); it replaces an earlier one of the same id.
    virtual void send(const LocalNotification& n, const std::string& nowLocal) = 0;
    // Withdraws the notification of this id if one is pending.
    virtual void cancel(int id) = 0;
};

class DesktopNotifications : public Notifications {
public:
    enum class Mode {
        LogOnly,  // a line in the log (headless runs and tests)
        DryRun,   // each command printed on standard output, nothing run
        System,   // systemd-run and systemctl of the user's session, when there is one
    };

    void send(const LocalNotification& n, const std::string& nowLocal) override;
    void cancel(int id) override;

    Mode mode = Mode::LogOnly;

    // The unit that carries notification id.
    static std::string unitName(int id);
    // The argument lists that schedule n at the local time fireLocal ("2026-03-06 06:00:00").
    static std::vector<std::vector<std::string>> scheduleCommands(const LocalNotification& n,
                                                                  const std::string& fireLocal);
    // The argument lists that withdraw notification id.
    static std::vector<std::vector<std::string>> cancelCommands(int id);
    // nowLocal plus seconds as systemd's calendar time; "" when nowLocal does not read.
    static std::string fireTime(const std::string& nowLocal, std::int64_t seconds);
    // Whether a user session bus is there to take a timer.
    static bool hasUserSession();

private:
    void run(const std::vector<std::vector<std::string>>& commands);
};

Notifications& notifications();
DesktopNotifications& desktopNotifications();
void setNotifications(Notifications* n);  // nullptr: back to the desktop's

}  // namespace platform
