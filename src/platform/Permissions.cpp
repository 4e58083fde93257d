/*
 * Hands out the permission service that was set, unowned, or a shared desktop one.
 */
#include "platform/Permissions.h"

namespace platform {

namespace {
Permissions* current = nullptr;
}

Permissions& permissions() {
    static DesktopPermissions desktop;
    return current ? *current : desktop;
}

void setPermissions(Permissions* p) { current = p; }

}  // namespace platform
