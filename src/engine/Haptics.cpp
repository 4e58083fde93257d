/*
 * Counts each requested vibration but logs only the first, so repeated calls stay quiet.
 */
#include "engine/Haptics.h"

#include <spdlog/spdlog.h>

namespace eng {

void NullHaptics::vibrate(int milliseconds) {
    ++pulses;
    if (!logged_) {
        logged_ = true;
        spdlog::info("No vibration device; vibration of {} ms (and later ones) ignored", milliseconds);
    }
}

}  // namespace eng
