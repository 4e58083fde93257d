#pragma once
// The horn game ("telolet"): a target band jumps up and down a vertical bar
// every three seconds; holding the horn fills a control bar, and letting go
// with its top inside the band scores. Its time and movement count the game's
// fixed steps, so a fast or slow window plays the same game.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "game/minigames/MiniGameTwoRules.h"

namespace eng {
class GameObject;
class Image;
class Text;
class Animator;
class AudioSource;
}  // namespace eng

namespace game {

class MiniGame2 : public eng::ComponentT<MiniGame2> {
public:
    static constexpr const char* kTypeName = "MiniGame2";

    static constexpr float kRetargetSeconds = 3.0f;           // the band jumps this often
    static constexpr float kNextAttemptSeconds = 0.5f;        // from a release to the next attempt
    static constexpr float kBandFollowRate = 5.0f;            // how fast the band glides to its new height, per second
    static constexpr int kHeldBarRate = 20;                   // the control bar's smoothing while the horn is held
    static constexpr int kReleasedBarRate = 5;                // ... and once it is let go
    static constexpr int kLowestTarget = 200;                 // the band's centre never goes below this
    static constexpr int kBandSpread = 100;                   // the band's height varies by this much ...
    static constexpr int kThinnestBand = 60;                  // ... above this
    static constexpr float kScoreTextSeconds = 1.5f;          // a floating score or burst stays this long
    static constexpr float kBounce = 1.1f;                    // the pop of the result popup and the score texts
    static constexpr std::uint32_t kOwnStream = 0x7e1e1e75u;  // mixed into the run's seed for the stream

    // Scene fields.
    eng::Image* imgTimer = nullptr;
    eng::Text* txtScore = nullptr;
    eng::Animator* teloletKidAnimator = nullptr;
    eng::GameObject* prefabScoreGet = nullptr;
    eng::GameObject* prefabVfxGet = nullptr;
    std::int32_t scoreGreen = 100, scoreYellow = 30, scoreRed = 0;
    int maxValue = 800;
    int currentCorrectNumber = 400;
    eng::GameObject* imageTarget = nullptr;
    eng::GameObject* imageControl = nullptr;
    eng::GameObject* tombolTelolet = nullptr;
    eng::GameObject* popupHasil = nullptr;
    eng::GameObject* hornWaves = nullptr;  // the sound waves over the bus's horns while it blows
    // Where the floating scores and bursts go, in the bar's value units; the band's parent when unset.
    eng::GameObject* effectsParent = nullptr;
    std::string startSound, successSound, failSound;
    std::vector<std::string> teloletSounds;
    int timeGameOverAwal = 1400;
    int speed = 5;

    // Play state.
    std::int32_t currentScore = 0;
    int currentControlledNumber = 0;
    int targetHeight = 100;
    int timeGameOver = 0;
    int lerpSpeedImageControl = kReleasedBarRate;
    bool isPressing = false;
    bool isFinished = false;
    bool hasGotScore = false;
    eng::AudioSource* mySound = nullptr;
    horn::Release lastRelease = horn::Release::Nothing;  // what the last release gave

    // Starts a play: score 0, the full time, the first attempt.
    void init();
    // Starts an attempt: the bar back at 0, a horn tune drawn, the start sound.
    void reset();
    // Draws the band's new centre and height.
    void randomizeTarget();
    // The band jumps now and again every three seconds.
    void updatePer3Sec();
    // The score text.
    void updateUI();
    // The horn button went down: the bar starts to rise and the horn sounds.
    void pressingFunction();
    // The horn button came up: the release is scored, the next attempt follows shortly.
    void checkAfterPress();
    // A floating score over the bar at _pos (the bar's value units).
    void showScoreGet(std::int32_t _content, eng::Vec3 _pos);
    // A burst over the bar at _pos.
    void showVfxGet(eng::Vec3 _pos);
    // The end of the play: the prize and the result popup.
    void showFinishedPopup();
    // Hides the whole game.
    void completeFunction();
    // One fixed step of the play.
    void step(float dt);

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void applyBandSizes();
    eng::GameObject* effectsRoot() const;
    void colourBar();
    void silenceHorn();
    void addProbes();
    int stepsOf(float seconds) const;

    // The band and the tunes draw from a stream of their own, so a play with a given seed is the same
    // however often the rest of the game drew before it (scripts play it to a known score).
    eng::Random rng_;
    eng::Image* controlImage_ = nullptr;
    float bandY_ = 0;            // the band's drawn height, gliding to currentCorrectNumber
    int retargetSteps_ = 0;      // steps until the band jumps again
    int pendingResetSteps_ = 0;  // steps until the next attempt; 0: none pending
    bool started_ = false;
};

}  // namespace game
