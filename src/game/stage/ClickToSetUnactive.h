#pragma once
// Closes its own object on any click: the back key, the primary mouse button
// or a touch that went down. Checked every frame, so no click is missed when
// the window draws faster than the game steps.
#include "engine/Component.h"

namespace game {

class ClickToSetUnactive : public eng::ComponentT<ClickToSetUnactive> {
public:
    static constexpr const char* kTypeName = "ClickToSetUnactive";

    // Deactivates the object when a click went down in this frame.
    void setUnactive();

    void onEnable() override;
    void update() override { setUnactive(); }

private:
    // The click that opened the overlay is not the one that closes it.
    long long openedFrame_ = -1;
};

}  // namespace game
