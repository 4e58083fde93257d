// The selection popups: drawing the page shown, buying and switching.
#include "game/progression/PopupSelectionScript.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PagedScroller.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/progression/UIContentSelection.h"
#include "game/rewards/DailyGifts.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

namespace game {

namespace {

// Performer 4 cannot perform on stage 0.
constexpr int kRestrictedCharacter = 4;
constexpr int kRestrictedStage = 0;
constexpr float kPrizeNoticeSeconds = 3.0f;

// A missing base, object or Button component all give null, which showButton and updateUI accept,
// so a popup may lack any of its buttons.
eng::Button* buttonNamed(eng::GameObject* base, std::string_view name) {
    eng::GameObject* o = base ? base->findInDescendants(name) : nullptr;
    return o ? o->getComponent<eng::Button>() : nullptr;
}

void showButton(eng::Button* b, bool on) {
    if (b) b->gameObject()->setActive(on);
}

// An id out of range, an empty slot and an object without the script all give null. Callers can
// therefore pass any page number and treat null as no such item.
template <class Script>
Script* scriptAt(const std::vector<eng::GameObject*>& list, int id) {
    if (id < 0 || id >= static_cast<int>(list.size()) || !list[id]) return nullptr;
    return list[id]->getComponent<Script>();
}

// Serves performers and stages alike, since both scripts have the same field names. The offer is a
// copy: after an unlock it must be fetched again to show the change.
template <class Script>
SelectionOffer offerOf(const Script* s) {
    SelectionOffer o;
    if (!s) return o;
    o.exists = true;
    o.isUnlocked = s->isUnlocked;
    o.isStarsPrize = s->isStarsPrize;
    o.isPrize = s->isPrize;
    o.showPromoPrice = s->showPromoPrice;
    o.price = s->price;
    return o;
}

void upgradeSound() { GameScene::get().sounds.MakeSound("upgrade"); }

void refuseRestrictedPair() { GameScene::get().ui.showPopupGeneric(LEManager::text("popupMbaKorvinBus"), "Ok"); }

}  // namespace

bool shopEntryLit(const SelectionOffer& item, const DatabaseScript& db) {
    // The price must be strictly below the balance: an item of 500 gold is lit at 501 gold but not
    // at 500. Stars are widened to 64 bits so that both balances compare as the same type.
    if (!item.exists || item.isUnlocked || item.isPrize) return false;
    return item.price < (item.isStarsPrize ? std::int64_t{db.stars} : db.gold);
}

// False only for performer 4 on stage 0; performer 4 on stage 1 and performer 3 on stage 0 are
// both allowed.
bool canPerformOn(int character, int stage) { return character != kRestrictedCharacter || stage != kRestrictedStage; }

SelectionOffer characterOffer(const MainScript& hub, int id) {
    return offerOf(scriptAt<CharacterScript>(hub.mainCharArray, id));
}

SelectionOffer stageOffer(const MainScript& hub, int id) {
    return offerOf(scriptAt<BusScript>(hub.mainStageArray, id));
}

// Sets the flag in the scene only. The caller has to save it, as buyCurrent does with saveDataIAP.
// False means there is no such performer.
bool unlockCharacter(MainScript& hub, int id) {
    CharacterScript* c = scriptAt<CharacterScript>(hub.mainCharArray, id);
    if (c) c->isUnlocked = true;
    return c != nullptr;
}

bool unlockStage(MainScript& hub, int id) {
    BusScript* b = scriptAt<BusScript>(hub.mainStageArray, id);
    if (b) b->isUnlocked = true;
    return b != nullptr;
}

// --- the page layout

namespace {

// Anchored to the share (x0, y0)-(x1, y1) of the parent, edges inset by (left, bottom, right, top).
void span(eng::GameObject* o, eng::Vec2 lo, eng::Vec2 hi, float l, float b, float r, float t) {
    eng::RectTransform* rt = o ? o->rect() : nullptr;
    if (!rt) return;
    rt->anchorMin = lo;
    rt->anchorMax = hi;
    rt->pivot = {0.5f, 0.5f};
    // With the pivot in the middle, the position is the shift of the centre and sizeDelta the
    // growth over the anchored area. For a bottom inset of -70 and a top inset of 14 on a flat
    // anchor line, the centre lies at -42 and the height is 56: a strip from 14 to 70 below the
    // line.
    rt->anchoredPosition = {(l - r) / 2, (b - t) / 2};
    rt->sizeDelta = {-(l + r), -(b + t)};
}

}  // namespace

void SelectionPageLayout::load(const nlohmann::json& d, eng::SceneLoader&) { eng::read(d, "tallBelow", tallBelow); }

void SelectionPageLayout::apply() {
    eng::RectTransform* r = gameObject()->rect();
    if (!r) return;
    const eng::Vec2 size = r->size();
    // A rectangle without a size yet cannot choose a layout. Leaving layout_ untouched lets a
    // later call decide.
    if (size.x <= 0 || size.y <= 0) return;
    // Layout 1 stacks the page, 0 sets picture and text side by side. With tallBelow at 1, a page
    // of 300 by 400 is stacked and one of 400 by 300 is not.
    const int layout = size.x < size.y * tallBelow ? 1 : 0;
    // Repeated calls cost little, as the children are placed again only when the choice changes.
    if (layout == layout_) return;
    layout_ = layout;
    eng::GameObject* o = gameObject();
    constexpr float kSplit = 0.4f;  // stacked: the share of the height under the picture
    if (layout == 0) {
        span(o->find("Card"), {0, 0}, {0.5f, 1}, 8, 8, 8, 8);
        span(o->find("txt_name"), {0.5f, 1}, {1, 1}, 24, -70, 8, 14);
        span(o->find("txt_des"), {0.5f, 0}, {1, 1}, 24, 10, 8, 80);
    } else {
        // The picture takes the upper 60 percent. The name is a strip from 6 to 54 below the
        // split, and the description starts 60 below it, which leaves a gap of 6.
        span(o->find("Card"), {0, kSplit}, {1, 1}, 8, 8, 8, 8);
        span(o->find("txt_name"), {0, kSplit}, {1, kSplit}, 12, -54, 12, 6);
        span(o->find("txt_des"), {0, 0}, {1, kSplit}, 12, 6, 12, 60);
    }
    r->layoutSubtree();
}

// --- the popup

void PopupSelectionScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "scroller", scroller);
    eng::read(d, "isChar", isChar);
    eng::read(d, "isStage", isStage);
    loader.ref(d, "promoGO", promoGO);
}

void PopupSelectionScript::visitRefs(eng::RefVisitor& v) {
    v(scroller);
    v(btn_ok);
    v(btn_buy);
    v(btn_dailyreward);
    v(promoGO);
}

void PopupSelectionScript::awake() {
    // The texts written here (price units, the in-use tag) follow a language change.
    languageListener_ = LEManager::addLanguageListener([this](int) {
        // Before init there is no page to draw, and a hidden popup is redrawn by onEnable when it
        // opens again.
        if (initialised_ && gameObject()->activeInHierarchy()) updateUI();
    });
}

void PopupSelectionScript::onDestroy() {
    // The listener captures this, so left registered it would be called on a destroyed object at
    // the next language change.
    if (languageListener_) LEManager::removeLanguageListener(languageListener_);
    languageListener_ = 0;
}

void PopupSelectionScript::start() { init(); }

// Opened again however it was opened: drawn for the player's state of now.
void PopupSelectionScript::onEnable() {
    // On the first opening there is nothing to redraw yet; init draws the page itself.
    if (initialised_) updateUI();
}

// Can run twice, from showPage and from start. The lookups fill only empty pointers and the
// pager's page is taken only the first time, so a page chosen by showPage before start is kept.
void PopupSelectionScript::init() {
    eng::GameObject* o = gameObject();
    if (!scroller) scroller = o->getComponentInChildren<eng::PagedScroller>(true);
    if (!btn_ok) btn_ok = buttonNamed(o, "btn_ok");
    if (!btn_buy) btn_buy = buttonNamed(o, "btn_buy");
    if (!btn_dailyreward) btn_dailyreward = buttonNamed(o, "btn_dailyreward");
    if (!initialised_) {
        initialised_ = true;
        if (!scroller) spdlog::warn("Selection popup {} has no pager", o->name());
        currentID = lastID = scroller ? scroller->currentPage() : 0;
    }
    updateUI();
}

void PopupSelectionScript::update() {
    if (!scroller) return;
    const int page = scroller->currentPage();
    // The pager is polled, and lastID limits the redraw to the moment its page changes.
    if (page == lastID) return;
    currentID = lastID = page;
    updateUI();
}

void PopupSelectionScript::close() { gameObject()->setActive(false); }

// Reads the item and the player's choice afresh, then settles on one case in this order: no item
// or in use (no buttons), owned (btn_ok), calendar prize (btn_dailyreward), for sale (btn_buy).
// The order matters, since an owned prize must offer switching and not the calendar.
void PopupSelectionScript::updateUI() {
    GameScene& scene = GameScene::get();
    DatabaseScript* db = &scene.db;
    const SelectionOffer item = isChar ? characterOffer(scene.hub, currentID) : stageOffer(scene.hub, currentID);
    const int current = isChar ? db->characterID : db->stageID;
    isStarPrize = item.isStarsPrize;
    markPage();

    auto hideAll = [this] {
        showButton(btn_ok, false);
        showButton(btn_buy, false);
        showButton(btn_dailyreward, false);
        if (promoGO) promoGO->setActive(false);
    };
    // Nothing to offer on a page without an item, or for the item in use (which says so).
    const bool inUse = item.exists && currentID == current;
    if (eng::GameObject* tag = gameObject()->findInDescendants("txt_current")) {
        tag->setActive(inUse);
        if (auto* t = inUse ? tag->getComponentInChildren<eng::Text>(true) : nullptr)
            t->text = LEManager::text(isChar ? "selectionCharActive" : "selectionStageActive");
    }
    if (!item.exists || inUse) {
        hideAll();
        return;
    }
    if (item.isUnlocked) {
        hideAll();
        showButton(btn_ok, true);
        if (btn_ok) {
            // updateUI runs again for each page shown, so without this the listeners would pile up
            // and one click would act several times. The listener reads currentID when clicked,
            // not when it was added.
            btn_ok->removeAllListeners();
            btn_ok->addListener([this] {
                if (isChar) changeCharacter();
                else changeStage();
                close();
                UIContentSelection::refreshAllActive();  // the shop page may be open under the popup
            });
        }
        return;
    }

    if (promoGO) promoGO->setActive(item.showPromoPrice);
    showButton(btn_ok, false);
    if (btn_buy) {
        eng::GameObject* b = btn_buy->gameObject();
        if (eng::GameObject* ic = b->find("icon"))
            if (auto* img = ic->getComponent<eng::Image>()) {
                const UIManager& ui = scene.ui;
                img->sprite = item.isStarsPrize ? ui.spriteIconStars : ui.spriteIconCoin;
            }
        if (eng::GameObject* pt = b->find("txt_price"))
            if (auto* t = pt->getComponentInChildren<eng::Text>(true)) t->text = db->formatNumber(item.price);
        btn_buy->removeAllListeners();
        btn_buy->addListener([this] { buyCurrent(); });
    }
    if (item.isPrize) {
        // The buy button got its listener above, but stays hidden for a prize; buyCurrent refuses
        // prizes as well.
        showButton(btn_buy, false);
        showButton(btn_dailyreward, true);
        if (btn_dailyreward) {
            // The login calendar hands these out: the button shows it, with a word on how.
            btn_dailyreward->removeAllListeners();
            btn_dailyreward->addListener([this] {
                close();
                gifts::openCalendar();
                GameScene::get().ui.showNotifGeneric(LEManager::text("selectionPrizeNotice"), kPrizeNoticeSeconds);
            });
        }
    } else {
        showButton(btn_buy, true);
        showButton(btn_dailyreward, false);
    }
}

void PopupSelectionScript::showPage(int id) {
    if (!initialised_) init();
    if (scroller) {
        scroller->setPage(id, false);
        // Read back because the pager has the last word on which page is shown. Setting lastID
        // along with currentID keeps update from drawing the same page again.
        id = scroller->currentPage();
    }
    currentID = lastID = id;
    updateUI();
}

// The paging dots: the page shown is a full, larger dot.
void PopupSelectionScript::markPage() {
    eng::GameObject* dots = gameObject()->findInDescendants("Dots");
    if (!dots) return;
    for (std::size_t i = 0; i < dots->childCount(); ++i) {
        eng::GameObject* d = dots->child(i);
        // Dots are matched to pages by position: child 0 stands for page 0.
        const bool on = static_cast<int>(i) == currentID;
        d->setLocalScale(on ? eng::Vec3{1.5f, 1.5f, 1} : eng::Vec3::one());
        if (auto* img = d->getComponent<eng::Image>()) img->color.a = on ? 1.0f : 0.35f;
    }
}

// Checks the item, takes payment, unlocks, switches, then saves. Nothing is unlocked before
// payment succeeds, and the analytics event is sent only for a completed purchase.
void PopupSelectionScript::buyCurrent() {
    GameScene& scene = GameScene::get();
    MainScript* hub = &scene.hub;
    DatabaseScript* db = &scene.db;
    const SelectionOffer item = isChar ? characterOffer(*hub, currentID) : stageOffer(*hub, currentID);
    // Owned items and calendar prizes are never sold (a stale listener must not charge twice).
    if (!item.exists || item.isUnlocked || item.isPrize) return;

    bool paid = false;
    if (item.isStarsPrize) {
        // Prices are 64-bit but stars 32-bit. A price of 3000000000 is held at 2147483647 instead
        // of wrapping to a negative number in the cast, and a negative price becomes 0.
        const auto stars = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(item.price, 0, std::numeric_limits<std::int32_t>::max()));
        paid = db->checkStarsCukup(stars);
    } else {
        paid = db->checkDuitCukup(item.price);
    }
    if (!paid) {
        close();  // the shortfall popup is showing
        return;
    }
    upgradeSound();
    if (isChar) {
        unlockCharacter(*hub, currentID);
        hub->isNewChar = true;
        // The flag is set before the switch so that it is in place while the switch runs. Buying
        // performer 4 on stage 0 unlocks it, but the switch is refused and characterID stays
        // different from 4, so the flag is cleared again.
        changeCharacter();
        // A refused switch must not leave the flag for a later switch to another
        // performer, which would start that performer's items afresh.
        if (db->characterID != currentID) hub->isNewChar = false;
    } else {
        unlockStage(*hub, currentID);
        hub->isNewStage = true;
        changeStage();
        if (db->stageID != currentID) hub->isNewStage = false;
    }
    // Runs after a refused switch too, so an item that was paid for stays unlocked.
    db->saveDataIAP();
    close();
    UIContentSelection::refreshAllActive();
    platform::logAnalyticsEvent("sukses_beli_baru", isChar ? "character" : "stage", currentID);
}

// Does not test ownership: updateUI offers the switch only for unlocked items, and buyCurrent
// unlocks first. A refused pair leaves the current performer in place and shows a popup.
void PopupSelectionScript::changeCharacter() {
    GameScene& scene = GameScene::get();
    if (canPerformOn(currentID, scene.db.stageID)) {
        scene.hub.fungsiGantiKarakter(currentID);
        upgradeSound();
    } else {
        refuseRestrictedPair();
    }
}

void PopupSelectionScript::changeStage() {
    GameScene& scene = GameScene::get();
    if (canPerformOn(scene.db.characterID, currentID)) {
        // Checked before stageID is written, so a number outside the stage list never becomes the
        // current stage.
        if (currentID < 0 || currentID >= static_cast<int>(scene.hub.mainStageArray.size())) {
            spdlog::warn("No stage number {} to move to", currentID);
            return;
        }
        // Must precede refreshCurrentStage, which is passed no stage number.
        scene.db.stageID = currentID;
        scene.hub.refreshCurrentStage();
        upgradeSound();
    } else {
        refuseRestrictedPair();
    }
}

}  // namespace game
