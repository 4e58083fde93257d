/*
 * Adds the tutorial's component types to the registry passed in and binds setNextTutorialStep
 * under a string name, which controls on the cards use to advance the tutorial.
 */
#include "game/ui/TutorialRegistry.h"

#include "engine/Registry.h"
#include "game/ui/SupirScriptTutorial.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/TutorialHole.h"
#include "game/ui/TutorialScript.h"

namespace game {

void registerTutorialComponents(eng::ComponentRegistry& r) {
    r.add<TutorialScript>();
    r.method<TutorialScript>("setNextTutorialStep", &TutorialScript::setNextTutorialStep);
    r.add<TutorialHole>();
    r.add<TutorialFocus>();
    r.add<TutorialHand>();
    r.add<SupirScriptTutorial>();
}

}  // namespace game
