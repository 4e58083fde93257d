#pragma once
// One upgrade item (character, stage or route): its level, sublevels, value
// per step and price, kept in the store as "price; level; sublevel".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace game {

class UpgradeGOManager : public eng::ComponentT<UpgradeGOManager> {
public:
    static constexpr const char* kTypeName = "UpgradeGOManager";

    std::int32_t upgradeTab = 1;  // 1 character, 2 stage, 3 route
    std::int32_t myID = 0;
    std::string myIcon;
    std::string nama;
    std::string deskripsiDefault;
    std::string NamaLocalizedID;
    float value = 0;
    bool gratisan = false;
    std::int64_t price = 0;
    std::int32_t priceBase = 10;
    float priceDivider = 1.5f;
    std::int64_t priceForUnlocking = 0;
    std::int32_t level = 0;
    std::int32_t levelBase = 0;
    std::int32_t levelMax = 5;
    std::int32_t sublevel = 1;
    std::int32_t sublevelMax = 5;
    std::int32_t sublevelMaxDefault = 5;
    bool unlockLevelWithStars = false;
    std::int32_t reqToUnlockFromPreviousUpdate = 0;
    bool justUpgraded = false;
    std::vector<std::string> fiturUnlock;
    std::vector<std::string> fiturUnlockLocalizeID;
    std::string savedDataText;
    std::string saveKey;

    // The progress every formula uses: (level - 1) * sublevelMax + sublevel below
    // level 5. From level 5 on a level has a single step (the panel sets
    // sublevelMax to 1 there) while the four full levels below keep their count,
    // so a level-up never lowers the total and a restart does not change it.
    std::int32_t steps() const {
        if (level < 5) return (level - 1) * sublevelMax + sublevel;
        return 4 * sublevelMaxDefault + (level - 5) + sublevel;
    }
    // floor(value * (steps - 1)) in single precision, saturated to 32 bits.
    std::int32_t bonus() const;

    void init();
    void loadFromDatabase();
    void saveToDatabase();
    void resetMyData(bool save);
    // Prices: the next step's price after a purchase, and the unlock or
    // level-up surcharge (the star price for star-paid level-ups).
    void updateUpgradePrice();
    void updatePriceForUnlocking();
    // Name, description and feature texts from the current language, where they exist.
    void updateLocalized();
    // The key of this item's record for the current character or stage.
    std::string buildSaveKey() const;

private:
    struct Record {
        std::int64_t price;
        std::int32_t level, sublevel;
    };
    // A stored "price; level; sublevel" text, when it reads and holds what the game can write.
    std::optional<Record> readRecord(std::string_view text) const;
    void applyFreshState();

public:
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

// Every item back to its fresh state, saved, with its unlock price: what a
// newly bought performer or stage starts with.
void resetToFresh(const std::vector<UpgradeGOManager*>& items);

}  // namespace game
