#pragma once
// The bus driver: dances along with the audience and now and then comments
// in a balloon.
#include <cstdint>

#include "engine/Component.h"

namespace eng {
class Animator;
}

namespace game {

class SupirScript : public eng::ComponentT<SupirScript> {
public:
    static constexpr const char* kTypeName = "SupirScript";

    eng::Animator* myAnimator = nullptr;
    std::int32_t randomNum = 0;  // the current dance number

    void showTextKomentarUI();

    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
