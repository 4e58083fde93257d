#pragma once
// Small interface steps shared by the media screens: texts of popup children,
// a popup's one run-time action, the bounce of a popup that opens.
#include <functional>
#include <string>

namespace eng {
class GameObject;
}

namespace game::media {

// The Text of the object at path below base (or the first below it); null when none.
void setTextAt(eng::GameObject* base, const char* path, const std::string& text);
// Replaces the run-time listeners of the button at path below popup with fn.
void replaceAction(eng::GameObject* popup, const char* path, std::function<void()> fn);
// Shows the object with the game's bounce.
void openWithBounce(eng::GameObject* obj);

}  // namespace game::media
