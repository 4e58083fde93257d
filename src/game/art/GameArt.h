#pragma once
// The main scene's generated art, registered by name when the scene wakes.
// Put the component on the first object of the scene (or right after the game
// controller) so every image exists before anything is drawn.
#include "engine/Component.h"

namespace eng {
class Resources;
}

namespace game {

class GameArt : public eng::ComponentT<GameArt> {
public:
    static constexpr const char* kTypeName = "GameArt";
    void awake() override;
    // Registers every image of the game with the running resources (idempotent).
    static void registerAll();
    // The same into any resources (a worker's own, moved over later); touches nothing else.
    static void registerAll(eng::Resources& res);
};

// The level and fever looks of the four stages (art/StageArt.cpp) and the
// performers' costumes and props (art/PerformerArt.cpp), called by registerAll.
void registerStageArt(eng::Resources& res);
void registerPerformerArt(eng::Resources& res);
// The login calendar's prize pictures (rewards/CalendarArt.cpp).
void registerCalendarArt(eng::Resources& res);
// The cockroach and the sandal (art/SideClickableArt.cpp).
void registerSideClickableArt(eng::Resources& res);
// The tutorial's hand, phone and driver (ui/TutorialArt.cpp).
void registerTutorialArt(eng::Resources& res);

}  // namespace game
