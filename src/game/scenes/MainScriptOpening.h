#pragma once
// The opening scene's controller. On its first frame it sends a player without
// a language to the language choice and a player who has passed the opening to
// the game; everyone else sees the story (OpeningStory), whose last control
// enters the game through gotoMainGame.
#include "engine/Component.h"

namespace game {

class MainScriptOpening : public eng::ComponentT<MainScriptOpening> {
public:
    static constexpr const char* kTypeName = "MainScriptOpening";

    // Whether the story plays (false: this start has already left for another scene).
    bool storyPlays() const { return storyPlays_; }

    // Marks the opening as seen and enters the game.
    void gotoMainGame();

    void start() override;

private:
    bool storyPlays_ = false;
    bool leaving_ = false;
};

}  // namespace game
