#pragma once
// A performer: its dance states (animator parameters "Idle", "Dancing",
// "DancingHeboh"), its voice and its base popularity. Dressing by upgrade
// level comes with the upgrade items.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class Animator;
class AudioSource;
class ParticleSystem;
}  // namespace eng

namespace game {

class MainScript;

class CharacterScript : public eng::ComponentT<CharacterScript> {
public:
    static constexpr const char* kTypeName = "CharacterScript";

    bool isPrize = false, isStarsPrize = false, showPromoPrice = false;
    std::int64_t price = 0;
    bool isUnlocked = false;
    float popularitasDefault = 1;
    std::int32_t mySoundPatternID = 0;
    std::vector<std::string> myTapSoundPattern, myShakeSoundPattern;  // clip names
    eng::ParticleSystem* myVocalParticleSystem = nullptr;
    eng::ParticleSystem* mySalonParticleSystem = nullptr;
    eng::Animator* myAnimator = nullptr;
    MainScript* mainScript = nullptr;
    std::int32_t goyanganUnlocked = 1;
    std::int32_t danceStep = 0;

    void dancingFunction();
    void idleFunction();
    void dancingHebohFunction();
    void randomizeDanceMove();
    void playSound(int _soundMode);
    void refreshUpgradeVisuals();
    void showUpgradeEffect();

    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    eng::AudioSource* voice_ = nullptr;
};

}  // namespace game
