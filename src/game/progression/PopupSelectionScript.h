#pragma once
// The character and stage selection popups: a pager with one page per
// performer (or stage) and, for the page shown, the use, buy or prize button.
// Buying pays in gold or stars, unlocks the item, stores the unlock flags and
// switches to it. Performer 4 never performs on stage 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class Button;
class GameObject;
class PagedScroller;
}  // namespace eng

namespace game {

class DatabaseScript;
class MainScript;

class PopupSelectionScript : public eng::ComponentT<PopupSelectionScript> {
public:
    static constexpr const char* kTypeName = "PopupSelectionScript";

    eng::PagedScroller* scroller = nullptr;
    bool isChar = false, isStage = false;
    std::int32_t currentID = 0;
    eng::Button* btn_ok = nullptr;
    eng::Button* btn_buy = nullptr;
    eng::Button* btn_dailyreward = nullptr;
    eng::GameObject* promoGO = nullptr;
    bool isStarPrize = false;
    std::int32_t lastID = 0;

    // Finds the buttons and draws (the first frame; also called when opened before it).
    void init();
    // Draws the buttons for currentID.
    void updateUI();
    // The use button; also the last step of a purchase.
    void changeCharacter();
    void changeStage();
    // The buy button: pays, unlocks, stores, switches, closes.
    void buyCurrent();
    // Turns to the page of item id at once and draws it.
    void showPage(int id);

    PopupSelectionScript() = default;
    // A copy listens to the language on its own.
    PopupSelectionScript(const PopupSelectionScript& o)
        : eng::ComponentT<PopupSelectionScript>(o),
          scroller(o.scroller),
          isChar(o.isChar),
          isStage(o.isStage),
          currentID(o.currentID),
          btn_ok(o.btn_ok),
          btn_buy(o.btn_buy),
          btn_dailyreward(o.btn_dailyreward),
          promoGO(o.promoGO),
          isStarPrize(o.isStarPrize),
          lastID(o.lastID) {}
    PopupSelectionScript& operator=(const PopupSelectionScript&) = delete;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void close();
    void markPage();
    bool initialised_ = false;
    std::size_t languageListener_ = 0;
};

// A page of a selection popup: the picture card beside the name and
// description on a wide popup, above them on a narrow one (its children
// "Card", "txt_name", "txt_des"). Checked when enabled and every frame, since
// the window can change shape.
//
// Scene data: {"type": "SelectionPageLayout", "tallBelow": 1.2}
class SelectionPageLayout : public eng::ComponentT<SelectionPageLayout> {
public:
    static constexpr const char* kTypeName = "SelectionPageLayout";

    float tallBelow = 1.2f;  // width / height below this stacks the picture on top

    void apply();
    bool stacked() const { return layout_ == 1; }
    void onEnable() override { apply(); }
    void update() override { apply(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    int layout_ = -1;  // 0 side by side, 1 stacked
};

// What an item of the selection offers, read from its CharacterScript or BusScript.
struct SelectionOffer {
    bool exists = false;
    bool isUnlocked = false, isStarsPrize = false, isPrize = false, showPromoPrice = false;
    std::int64_t price = 0;
};
SelectionOffer characterOffer(const MainScript& hub, int id);
SelectionOffer stageOffer(const MainScript& hub, int id);
// The shop's mark of an item not owned: it can be bought (no calendar prize)
// and its price, in the currency it is paid in, is below the player's purse.
// The shop page's entries and the shop tab's badge both follow it.
bool shopEntryLit(const SelectionOffer& item, const DatabaseScript& db);
// Performer 4 does not perform on stage 0; every other pair can.
bool canPerformOn(int character, int stage);
// Marks performer (stage) `id` as owned; false when there is none.
bool unlockCharacter(MainScript& hub, int id);
bool unlockStage(MainScript& hub, int id);

}  // namespace game
