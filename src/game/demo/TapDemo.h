#pragma once
// The first scene's only behaviour: a tap on the stage (not on the interface)
// makes the performer jump and sing and counts one song; a shake does the same
// with a bigger jump. The count is kept in the preference store, so it shows
// what survives a restart and what a kill loses (nothing is flushed until the
// application quits).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace eng {
class Text;
}

namespace game {

class TapDemo : public eng::ComponentT<TapDemo> {
public:
    static constexpr const char* kTypeName = "TapDemo";
    static constexpr const char* kStoreKey = "demoTaps";

    eng::GameObject* performer = nullptr;  // jumps on every stroke
    eng::GameObject* note = nullptr;       // shown while singing (optional)
    eng::Text* tapsText = nullptr;         // the counter on screen
    eng::Text* goldText = nullptr;         // the gold counter of the HUD (optional)
    float jumpHeight = 0.3f;               // world units for a tap; a shake jumps half as high again
    float jumpSeconds = 0.16f;             // up; as long again down
    float shakeThreshold = 0.7f;           // squared deviation in g²
    float meanRate = 0.2f;                 // of the running mean, per second

    int taps = 0;
    int shakes = 0;

    void resetTaps();
    void tap();    // one light stroke
    void shake();  // one strong stroke

    void awake() override;
    void update() override;
    void onApplicationQuit() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void jump(float height);
    void refresh();
    void store();

    eng::Vec3 restPosition_{};
    eng::Vec3 restScale_{1, 1, 1};
    eng::TweenId jumpTween_ = 0, squashTween_ = 0, noteCall_ = 0;
    eng::Vec3 mean_{};
    bool haveMean_ = false;
    bool lastPeak_ = false;
};

}  // namespace game
