// The tutorial's hole: measured on screen every interface pass, so it stays on
// its target whatever the window's shape and wherever the target is drawn.
#include "game/ui/TutorialHole.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"

namespace game {

namespace {
// The frame on the hole's edge breathes a little, so the eye finds it.
constexpr float kFramePulse = 0.03f;
constexpr float kFramePulsesPerSecond = 1.2f;
constexpr float kTwoPi = 6.28318531f;
}  // namespace

void TutorialFocus::load(const nlohmann::json& data, eng::SceneLoader& loader) {
    loader.ref(data, "target", target);
    eng::read(data, "padding", padding);
    eng::read(data, "worldOffset", worldOffset);
    eng::read(data, "worldSize", worldSize);
}

// The children are matched by name. place() skips a part that was not found, so the others still
// take their positions.
void TutorialHole::awake() {
    top_ = gameObject()->find("Top");
    bottom_ = gameObject()->find("Bottom");
    left_ = gameObject()->find("Left");
    right_ = gameObject()->find("Right");
    frame_ = gameObject()->find("Frame");
}

void TutorialHole::visitRefs(eng::RefVisitor& v) {
    v(focus_);
    v(top_);
    v(bottom_);
    v(left_);
    v(right_);
    v(frame_);
}

// The focus is kept, not the area, so later passes measure the target afresh. Placing at once
// means the panels don't wait for the next interface pass.
void TutorialHole::focusOn(const eng::GameObject* card) {
    focus_ = card ? card->getComponent<TutorialFocus>() : nullptr;
    place();
}

// Every early return gives the zero Area, which counts as empty, so place() then darkens the whole
// background.
TutorialHole::Area TutorialHole::measure() const {
    const eng::RectTransform* bg = gameObject()->rect();
    if (!bg || !focus_ || !focus_->target || !eng::Runtime::exists()) return {};
    eng::Vec2 bq[4];
    if (!eng::ui::screenQuad(*bg, bq)) return {};
    const eng::Vec2 size = bg->size();
    // Corner 0 is the lower left, 1 the upper left and 3 the lower right. Screen y grows
    // downwards, hence bottom minus top for the height. With a background 400 pixels wide and 800
    // units across, a point 100 pixels from its left edge lands at 200 units.
    const float pxW = bq[3].x - bq[0].x, pxH = bq[0].y - bq[1].y;
    if (pxW <= 0 || pxH <= 0) return {};
    // Screen pixels (top-left origin) to the background's units from its lower-left corner.
    auto local = [&](eng::Vec2 p) { return eng::Vec2{(p.x - bq[0].x) / pxW * size.x, (bq[0].y - p.y) / pxH * size.y}; };

    Area a;
    const eng::GameObject* target = focus_->target;
    if (const eng::RectTransform* r = target->rect()) {
        eng::Vec2 tq[4];
        if (!eng::ui::screenQuad(*r, tq)) return {};
        // Starts inside out so that the first corner sets all four sides. Taking the extremes of
        // the four corners gives an upright box even around a turned target.
        a = {1e9f, 1e9f, -1e9f, -1e9f};
        for (const eng::Vec2& p : tq) {
            const eng::Vec2 l = local(p);
            a.x0 = std::min(a.x0, l.x);
            a.y0 = std::min(a.y0, l.y);
            a.x1 = std::max(a.x1, l.x);
            a.y1 = std::max(a.y1, l.y);
        }
        // Added after the conversion, so the padding is in the background's units whatever the
        // scale of the target's own canvas.
        a.x0 -= focus_->padding;
        a.y0 -= focus_->padding;
        a.x1 += focus_->padding;
        a.y1 += focus_->padding;
    } else {
        const eng::Vec3 s = eng::ui::projectToScreen(target->position() + focus_->worldOffset);
        if (s.z <= 0) return {};  // behind the camera
        const eng::Vec2 c = local({s.x, s.y});
        a = {c.x - focus_->worldSize.x / 2, c.y - focus_->worldSize.y / 2, c.x + focus_->worldSize.x / 2,
             c.y + focus_->worldSize.y / 2};
    }
    // A target wholly outside collapses here: on a background 800 wide, 850 to 950 becomes 800 to
    // 800, which is empty.
    a.x0 = std::clamp(a.x0, 0.0f, size.x);
    a.x1 = std::clamp(a.x1, 0.0f, size.x);
    a.y0 = std::clamp(a.y0, 0.0f, size.y);
    a.y1 = std::clamp(a.y1, 0.0f, size.y);
    if (a.empty()) return {};
    return a;
}

// With both anchors on the lower-left corner, positions count from there and sizeDelta is the full
// size, matching the units of Area.
eng::RectTransform* TutorialHole::panel(eng::GameObject* o) const {
    eng::RectTransform* r = o ? o->rect() : nullptr;
    if (!r) return nullptr;
    r->anchorMin = r->anchorMax = {0, 0};
    return r;
}

// For a hole from (300, 200) to (500, 350) on 800 by 600, left and right are each 300 wide, bottom
// is 200 high and top 250.
void TutorialHole::place() {
    area_ = measure();
    const eng::RectTransform* bg = gameObject()->rect();
    if (!bg) return;
    const eng::Vec2 size = bg->size();
    const Area a = area_.empty() ? Area{0, 0, 0, 0} : area_;
    // Left and right take the full height; bottom and top fill between them under and over the hole.
    auto set = [this](eng::GameObject* o, float x, float y, float w, float h) {
        if (eng::RectTransform* r = panel(o)) {
            r->pivot = {0, 0};
            r->anchoredPosition = {x, y};
            r->sizeDelta = {std::max(w, 0.0f), std::max(h, 0.0f)};
            r->applyLayout();
        }
    };
    // Without a hole the left panel covers everything and the other three shrink to nothing.
    if (area_.empty()) {
        set(left_, 0, 0, size.x, size.y);
        set(right_, size.x, 0, 0, size.y);
        set(bottom_, 0, 0, 0, 0);
        set(top_, 0, 0, 0, 0);
    } else {
        set(left_, 0, 0, a.x0, size.y);
        set(right_, a.x1, 0, size.x - a.x1, size.y);
        set(bottom_, a.x0, 0, a.x1 - a.x0, a.y0);
        set(top_, a.x0, a.y1, a.x1 - a.x0, size.y - a.y1);
    }
    if (!frame_) return;
    frame_->setActive(!area_.empty());
    if (area_.empty()) return;
    if (eng::RectTransform* r = panel(frame_)) {
        // Centred, so the pulse below grows and shrinks the frame evenly about the hole's middle.
        r->pivot = {0.5f, 0.5f};
        r->anchoredPosition = {(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2};
        r->sizeDelta = {a.x1 - a.x0, a.y1 - a.y0};
        r->applyLayout();
    }
    if (!eng::Runtime::exists()) return;
    const auto t = static_cast<float>(eng::Runtime::get().time().time);
    // Computed from the clock rather than from the last scale, so extra passes don't add up. A
    // frame 200 wide swings between 194 and 206.
    const float k = 1.0f + kFramePulse * std::sin(t * kTwoPi * kFramePulsesPerSecond);
    frame_->setLocalScale({k, k, 1});
}

}  // namespace game
