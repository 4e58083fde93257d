#pragma once
// A performer: its dance states (animator parameters "Idle", "Dancing",
// "DancingHeboh"), its voice, its base popularity, and the parts that its
// upgrade items show, hide or retexture level by level.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/render/MeshRenderer.h"

namespace eng {
class Animator;
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace eng

namespace game {

enum class DressEffect;  // the kinds of dress-up rows (CharacterScript.cpp)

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
    // Looks of the vocal particles at item level 1 and 2 (texture and tint).
    eng::Material myVocalMaterialLvl1, myVocalMaterialLvl2;
    eng::ParticleSystem* mySalonParticleSystem = nullptr;
    // Parts dressed by the items; any may be missing.
    eng::GameObject* GOMic = nullptr;
    eng::GameObject* GOAksesoris = nullptr;
    eng::GameObject* GOAksesorisB = nullptr;
    eng::GameObject* GOAksesorisC = nullptr;
    eng::GameObject* GOKacamata = nullptr;
    eng::GameObject* GOSpeaker = nullptr;
    eng::GameObject* GOBody = nullptr;
    eng::GameObject* GOBow = nullptr;
    eng::GameObject* GOKostum = nullptr;
    // Shared looks: every renderer of a list takes the texture together.
    std::vector<eng::MeshRenderer*> matProp01, matProp02, matProp03;
    // Image names by level: entry N-1 is level N (scene fields "TBodyLv1" ...).
    std::array<std::string, 5> TBodyLv, TBowLv, TKostumLv;
    std::array<std::string, 3> TAksesorisBLv, TAksesorisCLv;
    eng::Animator* myAnimator = nullptr;
    std::int32_t goyanganUnlocked = 1;
    std::int32_t danceStep = 0;

    void dancingFunction();
    void idleFunction();
    void dancingHebohFunction();
    void randomizeDanceMove();
    void playSound(int _soundMode);
    // Dresses the performer by the current character's item levels, draws a
    // new dance move and clears the items' justUpgraded.
    void refreshUpgradeVisuals();
    void showUpgradeEffect();
    // The first mesh renderer inside `what` (itself included) takes the texture.
    static void changeTexture(eng::GameObject* what, const std::string& texture);

    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    // One dress-up row (an effect of the performer's table) at an item's level and sublevel.
    void dress(DressEffect effect, eng::GameObject* part, int level, int sublevel);
    eng::AudioSource* voice_ = nullptr;
};

}  // namespace game
