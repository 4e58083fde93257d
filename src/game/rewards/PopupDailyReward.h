#pragma once
// The login calendar: one token a day. The counter under
// "LintParDataDailyLongRewardCollected" is the index of the token to claim;
// "LintParDataDailyLongReward" says whether today's token is claimed.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class PopupDailyRewardToken;

class PopupDailyReward : public eng::ComponentT<PopupDailyReward> {
public:
    static constexpr const char* kTypeName = "PopupDailyReward";

    std::int32_t currentRewardCollected = 0;
    eng::GameObject* popupPrize = nullptr;
    eng::GameObject* contentGO = nullptr;
    eng::GameObject* toolTips = nullptr;
    eng::GameObject* imgBaru = nullptr;
    std::string claimedSound = "upgrade";
    bool isClaimed = false;

    // Moves the calendar to the next day's token (or marks it finished after the last).
    void setTodaysReward();
    // Redraws the tokens and wires the claim button.
    void updateUI();
    // The claim button: today's token is paid once.
    void claim();
    // The token at index i of the board, or null.
    PopupDailyRewardToken* token(std::int32_t i) const;
    std::int32_t tokenCount() const;

    void onEnable() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
