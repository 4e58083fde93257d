#pragma once
// The call-again offer on the drummer's result popup: another active period for
// an advert, without the panel's cooldown.
#include "engine/Component.h"

namespace game {

class KendangPopupScript : public eng::ComponentT<KendangPopupScript> {
public:
    static constexpr const char* kTypeName = "KendangPopupScript";
    // The active period the call asks for (seconds).
    static constexpr float kCallSeconds = 120;

    // Closes the popup that carries it, then asks for the advert.
    void ShowRewardedAd();
    // The call is paid: he plays again.
    void setReward();

    unsigned callbackMask() const override { return 0; }
};

}  // namespace game
