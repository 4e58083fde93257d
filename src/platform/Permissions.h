#pragma once
// The platform's runtime permissions as the game sees them. A desktop has no
// such permissions: every one is granted, and a request answers at once.
#include <functional>
#include <string>

namespace platform {

// The names the game asks for.
namespace permission {
inline constexpr const char* kReadStorage = "android.permission.READ_EXTERNAL_STORAGE";
inline constexpr const char* kWriteStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
}  // namespace permission

class Permissions {
public:
    using Answer = std::function<void(const std::string& name)>;
    virtual ~Permissions() = default;
    // Whether the permission is held now.
    virtual bool isGranted(const std::string& name) const = 0;
    // Asks the player; exactly one answer runs, on the main thread. A refusal
    // that the platform will not ask again is reported to deniedForGood when
    // given, else to denied.
    virtual void request(const std::string& name, Answer granted, Answer denied, Answer deniedForGood = {}) = 0;
};

// Every permission granted.
class DesktopPermissions : public Permissions {
public:
    bool isGranted(const std::string&) const override { return true; }
    void request(const std::string& name, Answer granted, Answer, Answer) override {
        if (granted) granted(name);
    }
};

Permissions& permissions();
void setPermissions(Permissions* p);  // nullptr: back to the desktop's

}  // namespace platform
