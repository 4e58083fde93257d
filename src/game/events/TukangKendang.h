#pragma once
// What the drummer's pieces share: his state as scripts see it, and where his
// countdown stands beside him.
#include <string>

#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace game {

class MainScript;

// The drummer's mission: calls of the drummer.
inline constexpr int kMissionCallDrummer = 3;

// The text of the Text at path under base, when there is one.
void setKendangText(eng::GameObject* base, const char* path, const std::string& text);
// Opens a popup with the bounce, from full size when it still moved.
void bounceKendangPopup(eng::GameObject* popup);
// The failure action of every drummer advert: the message that no advert could be shown.
void kendangAdvertFailed();

// "away", "waiting" (on the bus, to be tapped) or "playing".
std::string tukangKendangState(const MainScript& hub);

// Where the countdown of his active period stands, from his position.
inline eng::Vec3 kendangTimerPoint(eng::Vec3 drummerAt) {
    return drummerAt + eng::Vec3{drummerAt.x > 0 ? -0.5f : 0.5f, 1.0f, -1.4f};
}

}  // namespace game
