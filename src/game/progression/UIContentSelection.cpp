// The performer and stage entries of the shop page.
#include "game/progression/UIContentSelection.h"

#include <spdlog/spdlog.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/progression/PopupSelectionScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The text may sit on the named object or below it. A missing base or path gives null, which
// setText ignores.
eng::Text* textIn(eng::GameObject* base, const char* path) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    return o ? o->getComponentInChildren<eng::Text>(true) : nullptr;
}

void setText(eng::Text* t, const std::string& s) {
    if (t) t->text = s;
}

void setActive(eng::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void sound(bool button) {
    SoundEffectsHelper& s = GameScene::get().sounds;
    s.MakeSound(button ? s.ButtonSound : "upgrade");
}

}  // namespace

void UIContentSelection::load(const nlohmann::json& d, eng::SceneLoader&) { eng::read(d, "myID", myID); }

void UIContentSelection::visitRefs(eng::RefVisitor& v) {
    v(txt_name);
    v(txt_des);
    v(btn_upgrade);
}

// Runs in awake, so the pointers a copy took from its source are replaced by those of its own
// children.
void UIContentSelection::findWidgets() {
    eng::GameObject* o = gameObject();
    txt_name = textIn(o, "txt_name");
    txt_des = textIn(o, "txt_des");
    eng::GameObject* b = o->find("btn_upgrade");
    btn_upgrade = b ? b->getComponent<eng::Button>() : nullptr;
}

void UIContentSelection::awake() {
    findWidgets();
    // The texts this entry writes follow a language change like the scene's labels.
    languageListener_ = LEManager::addLanguageListener([this](int) {
        // A hidden entry is skipped because onEnable redraws it when it is shown again.
        if (gameObject()->activeInHierarchy()) refreshContent();
    });
}

void UIContentSelection::onDestroy() {
    // 0 means no listener. The callback holds this entry's pointer, so it must be removed before
    // the entry goes.
    if (languageListener_) LEManager::removeLanguageListener(languageListener_);
    languageListener_ = 0;
}

void UIContentSelection::start() {
    started_ = true;
    refreshContent();
}

// The page opens with the player's gold of now.
void UIContentSelection::onEnable() {
    // The first enable comes before start, which does the first draw itself.
    if (started_) refreshContent();
}

// Draws one of four states: in use, owned, calendar prize or for sale. The first three return
// early, so what they share is set before the branch. It may be called any number of times.
void UIContentSelection::refreshContent() {
    GameScene& scene = GameScene::get();
    const DatabaseScript* db = &scene.db;
    const bool isChar = forCharacter();
    eng::GameObject* o = gameObject();
    eng::GameObject* iconNew = o->find("icon_new");
    // Hidden up front because only the for-sale state at the end can light it.
    setActive(iconNew, false);

    if (myID == (isChar ? db->characterID : db->stageID)) {
        setText(txt_des, LEManager::text(isChar ? "selectionCharActive" : "selectionStageActive"));
        if (btn_upgrade) btn_upgrade->gameObject()->setActive(false);
        return;
    }
    // This text stays for an owned item; the prize and for-sale states overwrite it below.
    setText(txt_des, LEManager::text(isChar ? "selectionCharUse" : "selectionStageUse"));
    if (!btn_upgrade) return;
    eng::GameObject* b = btn_upgrade->gameObject();
    b->setActive(true);
    // Each redraw adds a listener, so without this one press would act once for every redraw so
    // far.
    btn_upgrade->removeAllListeners();
    eng::GameObject* icon = b->find("icon");
    eng::GameObject* price = b->find("txt_price");
    eng::Text* label = textIn(b, "Text");

    const SelectionOffer item = isChar ? characterOffer(scene.hub, myID) : stageOffer(scene.hub, myID);
    // A button without a price carries its label in the middle.
    const bool priced = !item.isUnlocked && !item.isPrize;
    setActive(icon, priced);
    setActive(price, priced);
    // Needed on every redraw, since the item may have lost its price since the last one.
    placeLabel(label, priced);
    if (item.isUnlocked) {
        setText(label, LEManager::text("selectionBtnPasang"));
        btn_upgrade->addListener([this] { confirmChange(); });
        return;
    }
    // Not owned: the selection popup opens on this item, with its buy (or prize) button.
    btn_upgrade->addListener([this] { openSelection(); });
    if (item.isPrize) {
        setText(txt_des, LEManager::text("selectionPrizeDes"));
        setText(label, LEManager::text("selectionBtnHadiah"));
        return;
    }
    setText(txt_des, LEManager::text(isChar ? "selectionCharBuy" : "selectionStageBuy"));
    setActive(iconNew, shopEntryLit(item, *db));
    if (auto* img = icon ? icon->getComponent<eng::Image>() : nullptr) {
        img->sprite = item.isStarsPrize ? scene.ui.spriteIconStars : scene.ui.spriteIconCoin;
    }
    setText(label, LEManager::text("selectionBtnBeli"));
    setText(textIn(b, "txt_price"), db->formatNumber(item.price));
}

// Moves the label between the scene's own place over the price and the middle of the button. Does
// nothing without a label or its rect.
void UIContentSelection::placeLabel(eng::Text* label, bool overPrice) {
    eng::RectTransform* r = label ? label->gameObject()->rect() : nullptr;
    if (!r) return;
    // The first call keeps the scene's rect before anything has moved it. Keeping it later could
    // store the centred rect as the place over the price.
    if (!labelRectKept_) {
        labelRectKept_ = true;
        labelOverPrice_ = {r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta};
    }
    if (overPrice) {
        r->anchorMin = labelOverPrice_.anchorMin;
        r->anchorMax = labelOverPrice_.anchorMax;
        r->pivot = labelOverPrice_.pivot;
        r->anchoredPosition = labelOverPrice_.anchoredPosition;
        r->sizeDelta = labelOverPrice_.sizeDelta;
    } else {
        // The whole face of the button, less the same side margins and the lip at its foot.
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->pivot = {0.5f, 0.5f};
        // The rect is 12 units shorter than the button and raised by 6. On a button 100 high it is
        // 88 high with its centre at 56, so it spans 12 to 100 and clears the lip.
        r->anchoredPosition = {0, kButtonLip / 2};
        r->sizeDelta = {labelOverPrice_.sizeDelta.x, -kButtonLip};
    }
    r->applyLayout();
}

void UIContentSelection::openSelection() {
    UIManager* ui = &GameScene::get().ui;
    const bool isChar = forCharacter();
    if (isChar) ui->showPopupCharSelect();
    else ui->showPopupStageSelect();
    eng::GameObject* popup = isChar ? ui->UIPopupCharacterSelect : ui->UIPopupStageSelect;
    // The popup is opened first, since that runs its init, and then turned to this item's page.
    if (auto* s = popup ? popup->getComponent<PopupSelectionScript>() : nullptr) s->showPage(myID);
}

// Asks before switching. A refused pair never reaches the question, and nothing changes until
// switchConfirmed runs.
void UIContentSelection::confirmChange() {
    if (refusedHere()) return;
    GameScene& scene = GameScene::get();
    eng::GameObject* popup = scene.ui.UIPopupYesNo;
    if (!popup) {
        spdlog::warn("No yes/no popup to confirm the switch to {} {}", forCharacter() ? "performer" : "stage", myID);
        return;
    }
    popup->setActive(true);
    // A popup still bouncing from an earlier question starts again from full size.
    eng::Runtime::get().tweens().cancelObject(popup);
    popup->setLocalScale(eng::Vec3::one());
    scene.hub.giveBounceEffect(popup, 1.1f);
    setText(textIn(popup, "txt_content"),
            LEManager::text(forCharacter() ? "selectionConfirmChar" : "selectionConfirmStage"));
    // An earlier caller may have relabelled the shared button.
    if (auto label = LEManager::lookup("sceneBtnYa")) setText(textIn(popup, "btn_ok/Text"), *label);
    if (eng::GameObject* ok = popup->find("btn_ok"))
        if (auto* b = ok->getComponent<eng::Button>()) {
            // The yes button is shared, so the listener of an earlier question must go or its
            // switch would run as well.
            b->removeAllListeners();
            b->addListener([this] { switchConfirmed(); });
        }
}

// Performer 4 does not perform on stage 0, whichever of the two is chosen here.
bool UIContentSelection::refusedHere() {
    GameScene& scene = GameScene::get();
    const DatabaseScript* db = &scene.db;
    const bool isChar = forCharacter();
    // This entry supplies one half of the pair and the database the other. Choosing performer 4
    // while on stage 0, or stage 0 while performer 4 is active, both test the pair (4, 0).
    if (canPerformOn(isChar ? myID : db->characterID, isChar ? db->stageID : myID)) return false;
    scene.ui.showPopupGeneric(LEManager::text("popupMbaKorvinBus"), "Ok");
    return true;
}

void UIContentSelection::switchConfirmed() {
    GameScene& scene = GameScene::get();
    // Closed before the check, so a refusal popup does not appear with the question still open.
    if (scene.ui.UIPopupYesNo) scene.ui.UIPopupYesNo->setActive(false);
    if (refusedHere()) return;  // the pair became one that cannot perform since the question
    sound(true);
    if (forCharacter()) {
        scene.hub.fungsiGantiKarakter(myID);
        sound(false);
    } else {
        // Set before the refresh, which is given no stage id of its own.
        scene.db.stageID = myID;
        scene.hub.refreshCurrentStage();
    }
    // The entry left behind needs its button back and the chosen one loses its own. This comes
    // before the panel is hidden, because only active entries are gathered.
    refreshAllActive();
    scene.ui.hideUpgradeUI();
    if (scene.ui.UIPopupYesNo) scene.ui.UIPopupYesNo->setActive(false);
}

// Gathers the entries first and redraws them afterwards. Inactive ones are left out and catch up
// in onEnable.
void UIContentSelection::refreshAllActive() {
    eng::Scene* scene = GameScene::get().hub.gameObject()->scene();
    if (!scene) return;
    std::vector<UIContentSelection*> entries;
    scene->sceneRoot()->getComponentsInChildren<UIContentSelection>(entries, false);
    for (UIContentSelection* e : entries) e->refreshContent();
}

}  // namespace game
