#pragma once
// One day of the login calendar: a button with the prize's picture. Its amount
// is fixed when the calendar is first shown in a run; a press shows its tooltip.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace game {

class MainScript;
class PopupDailyReward;

class PopupDailyRewardToken : public eng::ComponentT<PopupDailyRewardToken> {
public:
    static constexpr const char* kTypeName = "PopupDailyRewardToken";

    std::int32_t prizeMultiplier = 1;
    std::int64_t prizeCoin = 0;
    bool specialPrize = false;
    std::string prizeNameID;
    std::string description;
    PopupDailyReward* popupDailyReward = nullptr;
    MainScript* mainScript = nullptr;

    // Fixes the amount and the tooltip text, and wires the button (once per run).
    void prepare();
    bool prepared() const { return prepared_; }
    // Grants the prize and shows the prize popup.
    void claimThisReward();
    // Shows the tooltip over this token.
    void showMyTooltips();

    void awake() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    bool prepared_ = false;
};

}  // namespace game
