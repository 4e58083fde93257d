#pragma once
// The bus driver: dances along with the audience and, on every 20th stroke,
// shouts one of his comments in a floating label, with its sound.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

class SupirScript : public eng::ComponentT<SupirScript> {
public:
    static constexpr const char* kTypeName = "SupirScript";

    // Appended to the configured comments when the driver is created, in this order.
    static constexpr const char* kBuiltInComments[] = {"Goyang mang..!!", "Ihirr!!",        "Mantab..!!",
                                                       "Woyo..woyo..",    "Ahaaayyyy.....", "Jegerrr!!!!"};
    // Where the comment label appears and where it drifts to in kCommentRise seconds, from the
    // driver's position: just over his head, towards the middle of the screen (x mirrored for a
    // driver left of it), clear of the counters and the buttons along the top and the sides.
    static constexpr eng::Vec3 kCommentFrom{-1.5f, 2.3f, 0.0f};
    static constexpr eng::Vec3 kCommentTo{-2.0f, 2.8f, 0.0f};
    // The comment's text at the gold label's resting size (the label draws its number at twice the size).
    static constexpr float kCommentTextScale = 0.6f;
    static constexpr float kCommentRise = 0.6f;
    // How long the comment stays before the driver goes back to idle.
    static constexpr float kCommentShown = 1.5f;

    std::vector<std::string> arraySoundSopir;     // a clip name per comment, by the comment's index
    std::vector<std::string> arrayKomentarSopir;  // configured comments, then the built-in ones
    // The driver's look on each stage, by stage number; the stage switch
    // shows one and takes its animator.
    std::vector<eng::GameObject*> myAniGO;
    eng::Animator* myAnimator = nullptr;
    std::int32_t randomNum = 0;  // the dance move 0 … 2 while the audience dances

    // Shouts a comment with its sound and waves on the bus.
    void showTextKomentarUI();
    // The offset of the comment label from the driver for a driver standing at world x.
    static eng::Vec3 commentOffset(eng::Vec3 offset, float driverX);

    void awake() override;
    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    bool builtInAdded_ = false;  // a copy of a created driver keeps its list as it is
};

}  // namespace game
