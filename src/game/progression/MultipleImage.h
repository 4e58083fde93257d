#pragma once
// Several sprites for one image; the game picks one by number (a buy button's
// coin or star).
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class Image;
}

namespace game {

class MultipleImage : public eng::ComponentT<MultipleImage> {
public:
    static constexpr const char* kTypeName = "MultipleImage";

    eng::Image* targetImage = nullptr;  // default: the image on this object
    std::vector<std::string> spriteImages;

    // Shows sprite ID on the target image; an ID outside the list changes nothing.
    void setImageID(int ID);

    void awake() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
