#pragma once
// The bus driver: dances along with the audience and now and then comments
// in a balloon.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

class SupirScript : public eng::ComponentT<SupirScript> {
public:
    static constexpr const char* kTypeName = "SupirScript";

    eng::Animator* myAnimator = nullptr;
    // The driver's look on each stage, by stage number; the stage switch
    // shows one and takes its animator.
    std::vector<eng::GameObject*> myAniGO;
    std::int32_t randomNum = 0;                // the current dance number
    std::vector<std::string> arraySoundSopir;  // a clip name per comment, by the comment's index

    void showTextKomentarUI();

    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
