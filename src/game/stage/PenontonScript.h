#pragma once
// One seated passenger: rides for durasiNaik seconds under a floating gold
// label, gathers satisfaction from every performance and pays fare plus the
// floor of it when the ride ends.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace eng {
class GameObject;
class MeshRenderer;
}  // namespace eng

namespace game {

class PenontonScript : public eng::ComponentT<PenontonScript> {
public:
    static constexpr const char* kTypeName = "PenontonScript";

    std::int32_t myID = 0;
    std::int32_t durasiNaik = 5;
    std::int32_t goldValueDefault = 1;
    std::int32_t goldValueDefaultAwal = 0;
    std::int32_t kepuasanBonus = 0;
    float kepuasanBonusTemp = 0;
    eng::GameObject* GOHairA = nullptr;
    eng::GameObject* GOHairB = nullptr;
    eng::GameObject* GOPropHideUnhide = nullptr;
    eng::MeshRenderer* myBody = nullptr;
    eng::MeshRenderer* myFace = nullptr;
    eng::MeshRenderer* myHair = nullptr;
    eng::MeshRenderer* myProps = nullptr;
    // Image names per look variant; an empty entry keeps the renderer's texture.
    std::vector<std::string> bodyTexturesArray, faceTexturesArray, hairTexturesArray, propsTexturesArray;
    eng::GameObject* currentSeat = nullptr;
    eng::TweenId idDelayedCall = 0;
    eng::GameObject* textUI = nullptr;

    void init();
    void addKepuasan(float _value);
    void updateGoldValueDefault();
    void showGoldGetUI();
    void updateGoldGetUI();
    void removeGoldGetUI();
    void showMultiplierGoldGetUI(float _value);
    void fungsiSelesai();
    void fungsiSelesaiForceRemove(bool removeFromArray);
    void showLikeForMoney();
    void showUpgradeEffect();
    void changeTexture(int _ID);
    void pauseWaiting();
    void resumeWaiting();

    // What the label shows and the member will pay.
    std::int64_t payout() const;
    // The world point its gold label stands on, over its seat.
    eng::Vec3 labelPoint() const;

    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void danceLikeMyKind();
    void chooseLook();
    void clearSeat();
    // Credits the fare, then the floor of the satisfaction; a label sent to
    // the counter flies off between the two credits.
    void payRide(bool labelToCounter);
};

}  // namespace game
