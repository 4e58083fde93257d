/*
 * Sets up the whole burst once in start() and leaves the rest to tweens that all run for the same
 * time. The fields are read only there, so load() has to come first.
 */
#include "game/minigames/LikeBurst.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kStartScale = 0.4f, kEndScale = 1.3f, kTurnDegrees = 120;
}  // namespace

void LikeBurst::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "seconds", seconds);
    eng::read(d, "reach", reach);
}

void LikeBurst::start() {
    auto& tw = eng::Runtime::get().tweens();
    eng::GameObject* self = gameObject();
    self->setLocalScale({kStartScale, kStartScale, 1});
    tw.scale(self, {kEndScale, kEndScale, 1}, seconds).ease(eng::Ease::OutCubic);
    tw.rotateLocal(self, {0, 0, kTurnDegrees}, seconds).ease(eng::Ease::OutSine);
    // The pieces spread evenly around the middle; the first child is the ring and stays put.
    const auto& kids = self->children();
    // With no child or just the ring, n is 0 and the loop with its division by n never runs.
    const std::size_t n = kids.size() > 1 ? kids.size() - 1 : 0;
    for (std::size_t i = 0; i < n; ++i) {
        eng::GameObject* piece = kids[i + 1].get();
        // Four pieces go to 0, 90, 180 and 270 degrees; with a reach of 70 the second ends at
        // about (0, 70).
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
        tw.moveLocal(piece, {reach * std::cos(a), reach * std::sin(a), 0}, seconds).ease(eng::Ease::OutCubic);
    }
    // Everything fades out together.
    std::vector<eng::Graphic*> graphics;
    self->getComponentsInChildren<eng::Graphic>(graphics, true);
    // Each graphic fades from its own alpha: one that starts at 0.5 is at 0.25 when v is 0.5.
    std::vector<float> alpha;
    for (auto* g : graphics) alpha.push_back(g->color.a);
    tw.value(self, 1, 0, seconds, [graphics, alpha](float v) {
          for (std::size_t i = 0; i < graphics.size(); ++i) graphics[i]->color.a = alpha[i] * v;
      }).ease(eng::Ease::InQuad);
}

}  // namespace game
