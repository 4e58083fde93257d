#pragma once
// One segment of the wheel of fortune: its prize (stars, gold or both) and the
// icon its image shows, which the prize popup shows too.
#include <cstdint>

#include "engine/Component.h"

namespace game {

class WheelOfFortuneManager;

class WheelOfFortuneToken : public eng::ComponentT<WheelOfFortuneToken> {
public:
    static constexpr const char* kTypeName = "WheelOfFortuneToken";

    bool isStar = false;
    bool isCoin = false;
    std::int32_t value = 0;
    WheelOfFortuneManager* wheelOfFortuneManager = nullptr;

    // Grants this segment's prize and shows it in the wheel's prize popup.
    void claimThisReward();
    // The gold a gold segment of this value pays at a popularity multiplier.
    static std::int64_t goldFor(std::int32_t value, float multiplier);

    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

}  // namespace game
