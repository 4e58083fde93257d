#pragma once
// The first-run tutorial: one card per step over the running game. Its object
// is active exactly while it runs; the steps advance on taps and shakes counted
// by a reduced detector on the same object, on the fever gauge (the
// performance calls setNextTutorialStep) and on the controls of the cards.
#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class ShakeControlerRaw;

// The analytics events of the tutorial; the first two are the analytics
// service's own standard names for a tutorial's steps and its end.
namespace tutorial_events {
inline constexpr const char* kBegin = "tutorial_begin";
inline constexpr const char* kComplete = "tutorial_complete";
inline constexpr const char* kStepParam = "progress_step";
inline constexpr const char* kStart = "PlayTutorialStart";
inline constexpr const char* kFinish = "PlayTutorialFinish";
}  // namespace tutorial_events

class TutorialScript : public eng::ComponentT<TutorialScript> {
public:
    static constexpr const char* kTypeName = "TutorialScript";

    eng::GameObject* BGBlack = nullptr;               // the dark background with its hole
    std::int32_t tutorialStep = 0;                    // from 1
    eng::GameObject* instructionAnimation = nullptr;  // the hand; its animator has "Swipe" and "Shake"
    std::vector<eng::GameObject*> tutStepsArray;      // card i belongs to step i + 1
    std::int32_t tapCount = 0;                        // inputs counted in the current step

    // Restarts at step 1 with a fresh detector and the cards found again.
    void resetTutorial();
    // Jumps to a step and applies it.
    void setTutorialStep(int _id);
    // The next step, or the end after the last card.
    void setNextTutorialStep();
    // Applies the current step: its card, the hand, the dark background and the HUD.
    void refreshTutorialState();
    // Shows card _id - 1 with a bounce and hides the others; an index outside the cards shows none.
    void setTutorialGOVisible(int _id);
    // Advances once _jumlahTap inputs were counted, vibrating first when asked and allowed.
    void showNextInstructionAfterTap(int _jumlahTap, bool vibrateAfterComplete);
    // Shows the current card's second line once _jumlahTap inputs were counted.
    void showSubInstructionAfterTap(int _jumlahTap);
    // The tutorial's object is active: other parts of the game hold back while it is.
    bool running() const;

    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    static void addProbes();
    ShakeControlerRaw* detector() const;
    void countTap();
    void countShake();
    bool startSent_ = false;  // this run has logged its start
};

}  // namespace game
