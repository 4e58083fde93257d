#pragma once
// The drummer panel, opened from the HUD's drummer button: while he is away it
// shows when he comes back and offers to call him at once for an advert, at
// most once every cooldown.
#include "engine/Component.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

class UIContentKendangManager : public eng::ComponentT<UIContentKendangManager> {
public:
    static constexpr const char* kTypeName = "UIContentKendangManager";
    // Seconds before the panel offers the call again.
    static constexpr float kCallCooldownSeconds = 600;
    // The active period a call asks for (seconds).
    static constexpr float kCallSeconds = 120;

    eng::Button* btn_upgrade = nullptr;  // the call-by-advert offer
    eng::Text* txt_level = nullptr;      // the wait countdown

    // The HUD's drummer button: opens the panel when the offer is there, else says why not.
    void open();
    // Shown only while he is away and the cooldown is over.
    void updateButton();
    // The wait countdown, then updateButton.
    void updateTimeUI();
    // The offer's confirmation.
    void onClickUpgrade();
    // The advert for the call.
    void ShowRewardedAd();
    // The call is paid: he plays, and the offer waits out its cooldown.
    void setReward();

    void awake() override;
    unsigned callbackMask() const override { return 0; }

private:
    void bind();
    bool bound_ = false;
};

}  // namespace game
