/*
 * Scrolls between pages by one number, position_, counted in pages. Dragging changes it directly;
 * otherwise update eases it towards target_, which setPage chooses. place turns it into layout
 * offsets, and report tells the listener when currentPage has changed, so both follow each change
 * of position or target.
 */
#include "engine/ui/PagedScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"

namespace eng {

// Drag state, reported_ and the callback are not copied, so the copy's first report is silent
// again.
PagedScroller::PagedScroller(const PagedScroller& o)
    : ComponentT<PagedScroller>(o),
      PointerHandler(),
      content(o.content),
      spacing(o.spacing),
      snapSpeed(o.snapSpeed),
      swipeThreshold(o.swipeThreshold),
      startPage(o.startPage),
      position_(o.position_),
      target_(o.target_) {}

int PagedScroller::pageCount() const { return content ? static_cast<int>(content->childCount()) : 0; }

int PagedScroller::currentPage() const {
    int n = pageCount();
    if (n == 0) return 0;
    if (dragging_) return std::clamp(static_cast<int>(std::lround(position_)), 0, n - 1);
    return std::clamp(target_, 0, n - 1);
}

// Exact comparison works because update assigns the goal itself once it is close.
bool PagedScroller::isSettled() const { return !dragging_ && position_ == static_cast<float>(currentPage()); }

float PagedScroller::pitch() const {
    RectTransform* r = gameObject()->rect();
    return (r ? r->size().x : 0) + spacing;
}

void PagedScroller::setPage(int page, bool animate) {
    int n = pageCount();
    target_ = n > 0 ? std::clamp(page, 0, n - 1) : 0;
    if (!animate) position_ = static_cast<float>(target_);
    // When animated, position_ stays put for update to move, yet report already announces the new
    // page, since currentPage follows target_ outside a drag.
    place();
    report();
}

void PagedScroller::place() {
    if (!content) return;
    float p = pitch();
    for (std::size_t i = 0; i < content->childCount(); ++i)
        if (RectTransform* r = content->child(i)->rect()) r->anchoredPosition.x = static_cast<float>(i) * p;
    if (RectTransform* c = content->rect()) {
        // With a pitch of 1300, page 2 sits at 2600 and position 2 shifts the content by -2600,
        // which brings it into view.
        c->anchoredPosition.x = -position_ * p;
        c->applyLayout();
        c->layoutSubtree();
    }
}

void PagedScroller::report() {
    int cur = currentPage();
    if (cur == reported_) return;
    // reported_ starts at -1, so the initial page is recorded without calling onPageChanged.
    bool first = reported_ < 0;
    reported_ = cur;
    if (!first && onPageChanged) onPageChanged(cur);
}

void PagedScroller::onBeginDrag(const PointerEvent&) {
    dragging_ = true;
    dragStart_ = position_;
}

void PagedScroller::onDrag(const PointerEvent& e) {
    RectTransform* r = gameObject()->rect();
    float p = pitch();
    if (!r || p <= 0) return;
    // Pixels per canvas unit along the scroller, whatever scales sit above it.
    Vec2 q[4];
    ui::screenQuad(*r, q);
    float w = r->size().x;
    float ppu = w > 0 ? std::hypot(q[3].x - q[0].x, q[3].y - q[0].y) / w : 1.0f;
    if (ppu <= 0) return;
    // Subtracted, so dragging right goes back. At 1.5 pixels per unit and a pitch of 1280, 192
    // pixels are 128 units, or 0.1 page.
    position_ -= e.delta.x / ppu / p;
    float maxPos = static_cast<float>(std::max(0, pageCount() - 1));
    // Lets the pages be pulled 0.3 of a page past either end; settling brings them back.
    position_ = std::clamp(position_, -0.3f, maxPos + 0.3f);
    place();
    report();
}

void PagedScroller::onEndDrag(const PointerEvent&) {
    dragging_ = false;
    int n = pageCount();
    if (n == 0) return;
    int start = std::clamp(static_cast<int>(std::lround(dragStart_)), 0, n - 1);
    int nearest = std::clamp(static_cast<int>(std::lround(position_)), 0, n - 1);
    float moved = position_ - dragStart_;
    int target = nearest;
    // From page 1, a release at 1.2 rounds back to 1 but passes the 0.15 threshold, so page 2 is
    // chosen. A release at 1.6 already rounds to 2 and gets no extra step. setPage clamps a step
    // beyond the ends.
    if (nearest == start && std::fabs(moved) >= swipeThreshold) target = start + (moved > 0 ? 1 : -1);
    setPage(target, true);
}

void PagedScroller::awake() {
    if (!content) content = gameObject()->find("Content");
    target_ = pageCount() > 0 ? std::clamp(startPage, 0, pageCount() - 1) : 0;
    position_ = static_cast<float>(target_);
    place();
    report();
}

void PagedScroller::update() {
    if (!dragging_) {
        float goal = static_cast<float>(currentPage());
        float dt = Runtime::get().time().deltaTime;
        float diff = goal - position_;
        // Within half a canvas unit it lands exactly. Otherwise the exponential makes the pace
        // independent of frame rate: speed 12 at 1/60 s covers about 18% of the remaining
        // distance.
        if (std::fabs(diff) * pitch() < 0.5f) position_ = goal;
        else position_ += diff * (1.0f - std::exp(-snapSpeed * dt));
    }
    // Runs even when settled, so a changed viewport size or page count is picked up.
    place();
    report();
}

void PagedScroller::load(const Json& d, SceneLoader& loader) {
    loader.ref(d, "content", content);
    read(d, "spacing", spacing);
    read(d, "snapSpeed", snapSpeed);
    read(d, "swipeThreshold", swipeThreshold);
    read(d, "startPage", startPage);
}

void PagedScroller::visitRefs(RefVisitor& v) { v(content); }

}  // namespace eng
