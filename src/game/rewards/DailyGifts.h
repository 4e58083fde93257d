#pragma once
// The daily gifts behind the HUD's gift button: the wheel's free spin and the
// login calendar share the button and its badge (2: the wheel waits, 1: only
// the calendar, hidden: nothing left or the calendar was looked at).
#include <cstdint>
#include <string>

namespace game {

class PopupDailyReward;

namespace gifts {

// The calendar on the popup canvas, or null in a scene without it.
PopupDailyReward* calendar();
// Today's free spin of the wheel is still to take (and the scene has a wheel).
bool wheelSpinWaiting();
// Shows the wheel.
void openWheel();
// Shows the calendar, redrawn for today.
void openCalendar();
// Sets the badge of the gift button: hidden at 0, else shows the count.
void setGiftBadge(std::int32_t count);
// The count the badge shows for the current flags.
std::int32_t giftsWaiting();
// print and expect see the calendar's claimable token (-1: none), its counter and the gift badge.
void addProbes(const void* owner);
// Today's local date, "YYYY-MM-DD".
std::string todayText();
// The last stored clock of a run lies on another date than today, whatever the day of the month.
bool lastRunOnAnotherDate();

}  // namespace gifts
}  // namespace game
