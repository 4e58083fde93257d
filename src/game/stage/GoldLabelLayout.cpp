#include "game/stage/GoldLabelLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Probe.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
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

std::size_t glyphCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

eng::Vec2 toScreen(const eng::Camera& cam, eng::Vec3 world) {
    const eng::Vec3 s = cam.worldToScreen(world);
    return {s.x, s.y};
}

}  // namespace

void GoldLabelLayout::awake() {
    auto& probes = eng::Probes::instance();
    probes.add("labelsOverSeats", this, [this] { return std::string(labelsOverSeats() ? "1" : "0"); });
    probes.add("labelOverlaps", this, [this] { return eng::num::formatInt(overlappingPairs()); });
    probes.add("labelPositions", this, [this] { return positionsText(); });
    probes.add("labelRows", this, [this] { return rowsText(); });
}

void GoldLabelLayout::onDestroy() {
    eng::Probes::instance().removeOwner(this);
}

std::vector<PenontonScript*> GoldLabelLayout::members() const {
    std::vector<PenontonScript*> out;
    if (!MainScript::instance) return out;
    for (eng::GameObject* o : MainScript::instance->arrayPenonton) {
        auto* p = o ? o->getComponent<PenontonScript>() : nullptr;
        if (p && p->textUI && p->currentSeat && !p->textUI->isDestroyed()) out.push_back(p);
    }
    return out;
}

GoldLabelLayout::ScreenBox GoldLabelLayout::screenBox(const eng::GameObject& label, const eng::Camera& cam) {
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
        const float width = t ? std::min(tr.w, kGlyphAdvance * t->fontSize * float(glyphCount(t->text))) : tr.w;
        const float x0 = txt->localPosition().x + tr.x * kTextRestScale;
        if (!coin) left = x0;
        right = std::max(right, x0 + width * kTextRestScale);
        bottom = std::min(bottom, txt->localPosition().y + tr.y * kTextRestScale);
        top = std::max(top, txt->localPosition().y + (tr.y + tr.h) * kTextRestScale);
    }
    const eng::Mat4 m = label.worldMatrix();
    const eng::Vec2 a = toScreen(cam, m.transformPoint({left, bottom, 0}));
    const eng::Vec2 b = toScreen(cam, m.transformPoint({right, top, 0}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void GoldLabelLayout::layout() {
    placed_.clear();
    const eng::Camera* cam = eng::Camera::main();
    std::vector<PenontonScript*> list = members();
    if (!cam || list.empty()) return;

    struct Item {
        PenontonScript* member;
        eng::Vec3 anchor;   // the seat's point, in the camera's view
        ScreenBox box;      // at row 0
    };
    std::vector<Item> items;
    items.reserve(list.size());
    for (PenontonScript* p : list) {
        p->textUI->setPosition(p->labelPoint());
        items.push_back({p, cam->worldToScreen(p->labelPoint()), screenBox(*p->textUI, *cam)});
    }
    // Left to right, so that a full row climbs in steps rather than at random.
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].box.left < items[b].box.left; });

    std::vector<ScreenBox> taken;
    std::vector<int> rows(items.size(), 0);
    for (std::size_t i : order) {
        const Item& it = items[i];
        const float rowPixels = it.box.bottom - it.box.top + kGapPixels;
        int best = 0;
        for (int row = 0; row < kMaxRows; ++row) {
            ScreenBox b = it.box;
            b.top -= row * rowPixels;
            b.bottom -= row * rowPixels;
            const bool clear = std::none_of(taken.begin(), taken.end(),
                                            [&](const ScreenBox& o) { return b.overlaps(o, kGapPixels); });
            if (clear) {
                best = row;
                break;
            }
            best = row;  // all rows taken: the highest
        }
        ScreenBox b = it.box;
        b.top -= best * rowPixels;
        b.bottom -= best * rowPixels;
        taken.push_back(b);
        rows[i] = best;
        if (best > 0) {
            const eng::Vec2 lifted{it.anchor.x, it.anchor.y - best * rowPixels};
            it.member->textUI->setPosition(cam->screenToWorld(lifted, it.anchor.z));
        }
    }
    for (std::size_t i = 0; i < items.size(); ++i) placed_.push_back({items[i].member, rows[i]});
}

bool GoldLabelLayout::labelsOverSeats() const {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return true;
    for (PenontonScript* p : members()) {
        const eng::Vec3 seat = cam->worldToScreen(p->labelPoint());
        const eng::Vec3 at = cam->worldToScreen(p->textUI->position());
        const ScreenBox box = screenBox(*p->textUI, *cam);
        const float climb = (kMaxRows - 1) * (box.bottom - box.top + kGapPixels);
        if (std::fabs(at.x - seat.x) > kOverSeatSlack) return false;
        if (at.y > seat.y + kOverSeatSlack || at.y < seat.y - climb - kOverSeatSlack) return false;
    }
    return true;
}

int GoldLabelLayout::overlappingPairs() const {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return 0;
    std::vector<ScreenBox> boxes;
    for (PenontonScript* p : members()) boxes.push_back(screenBox(*p->textUI, *cam));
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
    for (PenontonScript* p : members()) {
        const eng::Vec3 s = cam->worldToScreen(p->textUI->position());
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
