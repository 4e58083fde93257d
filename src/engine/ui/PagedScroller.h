#pragma once
// A horizontal pager: the children of its content object are pages, one
// viewport wide, side by side. A drag moves the pages with the finger; on
// release they settle on the nearest page, or on the next one in the swipe's
// direction when the swipe went far enough. next/previous/setPage move by
// code. Put a RectMask2D on the scroller's object to hide the other pages.
//
// Scene data: {"type": "PagedScroller", "content": "path" (default: child
// "Content"), "spacing": 0, "startPage": 0, "snapSpeed": 12, "swipeThreshold": 0.15}
#include <functional>

#include "engine/Component.h"
#include "engine/ui/PointerReceiver.h"

namespace eng {

class PagedScroller : public ComponentT<PagedScroller>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "PagedScroller";

    GameObject* content = nullptr;
    float spacing = 0;             // canvas units between pages
    float snapSpeed = 12;          // settling rate, per second
    float swipeThreshold = 0.15f;  // of a page width: a shorter drag falls back
    int startPage = 0;
    std::function<void(int)> onPageChanged;

    PagedScroller() = default;
    PagedScroller(const PagedScroller& o);

    int pageCount() const;
    // The page shown, or being settled on; while dragging, the nearest one.
    int currentPage() const;
    void setPage(int page, bool animate = true);
    void next() { setPage(currentPage() + 1); }
    void previous() { setPage(currentPage() - 1); }
    // Scroll position in pages (0: page 0 centred); fractional while moving.
    float position() const { return position_; }
    bool isSettled() const;

    int pointerCaps() const override { return kDrag; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;
    void visitRefs(RefVisitor& v) override;

private:
    float pitch() const;  // canvas units from one page to the next
    void place();
    void report();

    float position_ = 0;
    int target_ = 0;
    bool dragging_ = false;
    float dragStart_ = 0;
    int reported_ = -1;
};

}  // namespace eng
