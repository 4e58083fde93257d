/*
 * Computes where the gold labels stand on screen and lifts those that would collide. Each layout
 * pass collects the labels, puts them back at their seats, measures them through a View, hands out
 * rows from left to right and turns the lifted pixels back into world positions. The rows are kept
 * in placed_ for rowsText; the other probes measure the labels anew from their current transforms
 * when asked.
 */
#include "game/stage/GoldLabelLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/stage/PenontonScript.h"

namespace game {

namespace {

// The number is kept at this scale between its pops; the box uses it so that a pop
// does not shuffle the rows.
constexpr float kTextRestScale = 0.5f;
// Average advance of the label font's glyphs (digits, "rb", "jt", the point), in font sizes.
constexpr float kGlyphAdvance = 0.64f;
// How far a label may stand beside its seat's point and still be over it, in pixels.
constexpr float kOverSeatSlack = 2.0f;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
std::size_t glyphCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// The camera's matrix is built with scale one, so depths stay in world units.
GoldLabelLayout::View::View(const eng::Camera& cam)
    : viewToWorld(eng::Mat4::trs(cam.gameObject()->position(), cam.gameObject()->eulerAngles(), eng::Vec3::one())),
      focal(cam.focalPixels()),
      cx(0.5f * static_cast<float>(eng::Runtime::get().screenWidth())),
      cy(0.5f * static_cast<float>(eng::Runtime::get().screenHeight())) {
    // Set here and not in the initialiser list: worldToView is declared before viewToWorld, so the
    // list would invert a matrix that is not built yet.
    worldToView = viewToWorld.inverse();
}

// Perspective division about the screen's centre; y is subtracted because pixels count downwards.
// With focal 500 and cx 400, a point at x 1 and depth 10 lands at pixel 450.
eng::Vec3 GoldLabelLayout::View::toScreen(eng::Vec3 world) const {
    const eng::Vec3 v = worldToView.transformPoint(world);
    // Keeps a point in the camera's plane from dividing by zero; the returned z is still the real
    // depth.
    const float z = std::fabs(v.z) < 1e-6f ? 1e-6f : v.z;
    return {cx + v.x * focal / z, cy - v.y * focal / z, v.z};
}

// The inverse of toScreen for the same depth: pixel 450 at depth 10 gives (450 - 400) * 10 / 500 =
// 1 again.
eng::Vec3 GoldLabelLayout::View::toWorld(eng::Vec2 screen, float depth) const {
    return viewToWorld.transformPoint({(screen.x - cx) * depth / focal, (cy - screen.y) * depth / focal, depth});
}

// The probes capture this object, so onDestroy has to remove them before it goes away.
void GoldLabelLayout::awake() {
    auto& probes = eng::Probes::instance();
    probes.add("labelsOverSeats", this, [this] { return std::string(labelsOverSeats() ? "1" : "0"); });
    probes.add("labelOverlaps", this, [this] { return eng::num::formatInt(overlappingPairs()); });
    probes.add("labelPositions", this, [this] { return positionsText(); });
    probes.add("labelRows", this, [this] { return rowsText(); });
}

void GoldLabelLayout::onDestroy() { eng::Probes::instance().removeOwner(this); }

// Uses the same conditions and order as the collecting loop in layout; keep the two alike, or the
// probes would describe other labels than the ones placed.
std::vector<PenontonScript*> GoldLabelLayout::members() const {
    std::vector<PenontonScript*> out;
    for (eng::GameObject* o : GameScene::get().hub.arrayPenonton) {
        auto* p = o ? o->getComponent<PenontonScript>() : nullptr;
        if (p && p->textUI && p->currentSeat && !p->textUI->isDestroyed()) out.push_back(p);
    }
    return out;
}

GoldLabelLayout::ScreenBox GoldLabelLayout::screenBox(const eng::GameObject& label, const View& view) {
    // In the label's own units: from the coin's left edge to the end of the number.
    float left = 0, right = 0, bottom = 0, top = 0;
    bool coin = false;
    if (const eng::RectTransform* r = label.rect()) {
        const eng::Rect own = r->rect();
        bottom = own.y;
        top = own.y + own.h;
    }
    if (const eng::GameObject* icon = label.find("img_icon"); icon && icon->activeSelf() && icon->rect()) {
        const eng::Rect ir = icon->rect()->rect();
        left = icon->localPosition().x + ir.x * icon->localScale().x;
        right = left + ir.w * icon->localScale().x;
        coin = true;
    }
    if (const eng::GameObject* txt = label.find("txt_value"); txt && txt->rect()) {
        const auto* t = txt->getComponent<eng::Text>();
        const eng::Rect tr = txt->rect()->rect();
        // The text's rectangle may be far wider than its number, and its blank part would push
        // neighbours up for nothing. Five glyphs at font size 20 take about 0.64 * 20 * 5 = 64
        // units, 32 at rest scale.
        const float width = t ? std::min(tr.w, kGlyphAdvance * t->fontSize * float(glyphCount(t->text))) : tr.w;
        const float x0 = txt->localPosition().x + tr.x * kTextRestScale;
        if (!coin) left = x0;
        right = std::max(right, x0 + width * kTextRestScale);
        bottom = std::min(bottom, txt->localPosition().y + tr.y * kTextRestScale);
        top = std::max(top, txt->localPosition().y + (tr.y + tr.h) * kTextRestScale);
    }
    const eng::Mat4 m = label.worldMatrix();
    const eng::Vec3 a = view.toScreen(m.transformPoint({left, bottom, 0}));
    const eng::Vec3 b = view.toScreen(m.transformPoint({right, top, 0}));
    // The y axis flips on the way to the screen, so the label's bottom corner has the larger y;
    // min and max restore the order that overlaps relies on.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void GoldLabelLayout::layout() {
    // Cleared before the early returns, so without a camera or labels rowsText is empty and not
    // stale.
    placed_.clear();
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    items_.clear();
    for (eng::GameObject* o : GameScene::get().hub.arrayPenonton) {
        auto* p = o ? o->getComponent<PenontonScript>() : nullptr;
        if (p && p->textUI && p->currentSeat && !p->textUI->isDestroyed())
            items_.push_back({p, {}, {}, items_.size(), 0});
    }
    if (items_.empty()) return;
    const View view(*cam);
    for (Item& it : items_) {
        const eng::Vec3 point = it.member->labelPoint();
        // Back to the seat before measuring: the box must be the one at row 0, or last pass's lift
        // would be added again.
        it.member->textUI->setPosition(point);
        it.anchor = view.toScreen(point);
        it.box = screenBox(*it.member->textUI, view);
    }
    // Left to right, so that a full row climbs in steps rather than at random.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.box.left < b.box.left; });

    taken_.clear();
    for (Item& it : items_) {
        // One row is the label's own height plus the gap: a box 20 pixels high climbs 24, then 48.
        const float rowPixels = it.box.bottom - it.box.top + kGapPixels;
        ScreenBox b = it.box;
        for (int row = 0; row < kMaxRows; ++row) {
            b = it.box;
            b.top -= row * rowPixels;
            b.bottom -= row * rowPixels;
            it.row = row;  // all rows taken: the highest
            if (std::none_of(taken_.begin(), taken_.end(),
                             [&](const ScreenBox& o) { return b.overlaps(o, kGapPixels); }))
                break;
        }
        // Recorded even when no row was free, so later labels still avoid it.
        taken_.push_back(b);
        if (it.row > 0) {
            const eng::Vec2 lifted{it.anchor.x, it.anchor.y - it.row * rowPixels};
            // Keeping the anchor's depth moves the label up on screen without changing its
            // apparent size.
            it.member->textUI->setPosition(view.toWorld(lifted, it.anchor.z));
        }
    }
    // items_ is now sorted by screen position; seated puts the rows back into seating order.
    placed_.assign(items_.size(), {});
    for (const Item& it : items_) placed_[it.seated] = {it.member, it.row};
}

// Allows a label to be up to kMaxRows - 1 rows above its seat: for a box 20 pixels high that is 48
// pixels, plus the slack. Without a camera nothing can be measured and the answer is true.
bool GoldLabelLayout::labelsOverSeats() const {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return true;
    const View view(*cam);
    for (PenontonScript* p : members()) {
        const eng::Vec3 seat = view.toScreen(p->labelPoint());
        const eng::Vec3 at = view.toScreen(p->textUI->position());
        const ScreenBox box = screenBox(*p->textUI, view);
        const float climb = (kMaxRows - 1) * (box.bottom - box.top + kGapPixels);
        if (std::fabs(at.x - seat.x) > kOverSeatSlack) return false;
        if (at.y > seat.y + kOverSeatSlack || at.y < seat.y - climb - kOverSeatSlack) return false;
    }
    return true;
}

// Counts real overlaps only: the gap that layout tries to keep is not demanded here. Each pair is
// compared once.
int GoldLabelLayout::overlappingPairs() const {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return 0;
    const View view(*cam);
    std::vector<ScreenBox> boxes;
    for (PenontonScript* p : members()) boxes.push_back(screenBox(*p->textUI, view));
    int pairs = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].overlaps(boxes[j])) ++pairs;
    return pairs;
}

std::string GoldLabelLayout::positionsText() const {
    const eng::Camera* cam = eng::Camera::main();
    std::string out;
    if (!cam) return out;
    const View view(*cam);
    for (PenontonScript* p : members()) {
        const eng::Vec3 s = view.toScreen(p->textUI->position());
        if (!out.empty()) out += ",";
        out += eng::num::formatInt(std::lround(s.x)) + ":" + eng::num::formatInt(std::lround(s.y));
    }
    return out;
}

std::string GoldLabelLayout::rowsText() const {
    std::string out;
    for (const Placed& p : placed_) {
        if (!out.empty()) out += ",";
        out += eng::num::formatInt(p.row);
    }
    return out;
}

}  // namespace game
