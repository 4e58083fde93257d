#include "game/ui/TutorialScript.h"

#include "engine/GameObject.h"

namespace game {

bool TutorialScript::running() const { return gameObject() && gameObject()->activeInHierarchy(); }

}  // namespace game
