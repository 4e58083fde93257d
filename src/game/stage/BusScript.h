#pragma once
// One stage (the bus and its later successors): where the performer, driver,
// cats, drummer and arisan box stand, and the stage's normal and fever looks.
// The level decorations come with the upgrade items.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
class MeshRenderer;
}  // namespace eng

namespace game {

class BusScript : public eng::ComponentT<BusScript> {
public:
    static constexpr const char* kTypeName = "BusScript";

    bool isPrize = false, isStarsPrize = false, showPromoPrice = false;
    std::int64_t price = 0;
    bool isUnlocked = false;

    eng::GameObject* posChar = nullptr;
    eng::GameObject* posSupir = nullptr;
    eng::GameObject* posKucing = nullptr;
    eng::GameObject* posKucingEvent = nullptr;
    eng::GameObject* posTukangKendang = nullptr;
    eng::GameObject* posBoxArisan = nullptr;
    // Camera position while the upgrade panel is open.
    eng::Vec3 posZoomPlayer{0, 2.6f, -12.0f};

    // Fever look: these objects show only in fever; the listed renderers
    // cycle through feverColors every feverCycleSeconds.
    std::vector<eng::GameObject*> feverObjects;
    std::vector<eng::MeshRenderer*> feverRenderers;
    std::vector<std::string> feverColors;  // "#rrggbb"
    float feverCycleSeconds = 0.3f;

    void updateTextureFeverMode();
    void updateTextureLevel();
    bool inFeverLook() const { return feverLook_; }

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void applyFeverColor();
    bool feverLook_ = false;
    float cycleTime_ = 0;
    int cycleIndex_ = 0;
    std::vector<eng::Color> palette_;       // feverColors, parsed
    std::vector<eng::Color> normalColors_;  // of feverRenderers before the fever
};

}  // namespace game
