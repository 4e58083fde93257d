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
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/progression/PopupSelectionScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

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
    if (SoundEffectsHelper* s = SoundEffectsHelper::instance) s->MakeSound(button ? s->ButtonSound : "upgrade");
}

}  // namespace

void UIContentSelection::load(const nlohmann::json& d, eng::SceneLoader&) { eng::read(d, "myID", myID); }

void UIContentSelection::visitRefs(eng::RefVisitor& v) {
    v(txt_name);
    v(txt_des);
    v(btn_upgrade);
    v(mainScript);
}

void UIContentSelection::findWidgets() {
    eng::GameObject* o = gameObject();
    txt_name = textIn(o, "txt_name");
    txt_des = textIn(o, "txt_des");
    eng::GameObject* b = o->find("btn_upgrade");
    btn_upgrade = b ? b->getComponent<eng::Button>() : nullptr;
}

void UIContentSelection::awake() {
    findWidgets();
    if (!mainScript) mainScript = MainScript::instance;
    // The texts this entry writes follow a language change like the scene's labels.
    languageListener_ = LEManager::addLanguageListener([this](int) {
        if (gameObject()->activeInHierarchy()) refreshContent();
    });
}

void UIContentSelection::onDestroy() {
    if (languageListener_) LEManager::removeLanguageListener(languageListener_);
    languageListener_ = 0;
}

void UIContentSelection::start() {
    started_ = true;
    refreshContent();
}

// The page opens with the player's gold of now.
void UIContentSelection::onEnable() {
    if (started_) refreshContent();
}

void UIContentSelection::refreshContent() {
    if (!mainScript) mainScript = MainScript::instance;
    DatabaseScript* db = mainScript ? mainScript->Database : nullptr;
    if (!db) return;
    const bool isChar = forCharacter();
    eng::GameObject* o = gameObject();
    eng::GameObject* iconNew = o->find("icon_new");
    setActive(iconNew, false);

    if (myID == (isChar ? db->characterID : db->stageID)) {
        setText(txt_des, LEManager::text(isChar ? "selectionCharActive" : "selectionStageActive"));
        if (btn_upgrade) btn_upgrade->gameObject()->setActive(false);
        return;
    }
    setText(txt_des, LEManager::text(isChar ? "selectionCharUse" : "selectionStageUse"));
    if (!btn_upgrade) return;
    eng::GameObject* b = btn_upgrade->gameObject();
    b->setActive(true);
    btn_upgrade->removeAllListeners();
    eng::GameObject* icon = b->find("icon");
    eng::GameObject* price = b->find("txt_price");
    eng::Text* label = textIn(b, "Text");

    const SelectionOffer item = isChar ? characterOffer(mainScript, myID) : stageOffer(mainScript, myID);
    if (item.isUnlocked) {
        setText(label, LEManager::text("selectionBtnPasang"));
        setActive(icon, false);
        setActive(price, false);
        btn_upgrade->addListener([this] { confirmChange(); });
        return;
    }
    // The mark compares with the currency the item is paid in; a calendar prize is never bought.
    const std::int64_t wallet = item.isStarsPrize ? db->stars : db->gold;
    setActive(iconNew, item.exists && !item.isPrize && item.price < wallet);
    setActive(icon, true);
    setActive(price, true);
    if (auto* img = icon ? icon->getComponent<eng::Image>() : nullptr) {
        UIManager* ui = mainScript->theUI;
        img->sprite = item.isStarsPrize ? (ui ? ui->spriteIconStars : "art/star") : (ui ? ui->spriteIconCoin : "art/coin");
    }
    setText(label, LEManager::text("selectionBtnBeli"));
    setText(textIn(b, "txt_price"), db->formatNumber(item.price));
    btn_upgrade->addListener([this] {
        if (mainScript && mainScript->theUI) mainScript->theUI->hideUpgradeUI();
    });
}

void UIContentSelection::confirmChange() {
    UIManager* ui = mainScript ? mainScript->theUI : nullptr;
    eng::GameObject* popup = ui ? ui->UIPopupYesNo : nullptr;
    if (!popup) {
        spdlog::warn("No yes/no popup to confirm the switch to {} {}", forCharacter() ? "performer" : "stage", myID);
        return;
    }
    popup->setActive(true);
    // A popup still bouncing from an earlier question starts again from full size.
    eng::Runtime::get().tweens().cancelObject(popup);
    popup->setLocalScale(eng::Vec3::one());
    mainScript->giveBounceEffect(popup, 1.1f);
    setText(textIn(popup, "txt_content"),
            LEManager::text(forCharacter() ? "selectionConfirmChar" : "selectionConfirmStage"));
    // An earlier caller may have relabelled the shared button.
    if (auto label = LEManager::lookup("sceneBtnYa")) setText(textIn(popup, "btn_ok/Text"), *label);
    if (eng::GameObject* ok = popup->find("btn_ok"))
        if (auto* b = ok->getComponent<eng::Button>()) {
            b->removeAllListeners();
            b->addListener([this] { switchConfirmed(); });
        }
}

void UIContentSelection::switchConfirmed() {
    DatabaseScript* db = mainScript ? mainScript->Database : nullptr;
    if (!db) return;
    sound(true);
    if (forCharacter()) {
        mainScript->fungsiGantiKarakter(myID);
        sound(false);
    } else {
        db->stageID = myID;
        mainScript->refreshCurrentStage();
    }
    refreshAllActive();
    UIManager* ui = mainScript->theUI;
    if (ui) {
        ui->hideUpgradeUI();
        if (ui->UIPopupYesNo) ui->UIPopupYesNo->setActive(false);
    }
}

void UIContentSelection::refreshAllActive() {
    MainScript* ms = MainScript::instance;
    eng::Scene* scene = ms ? ms->gameObject()->scene() : nullptr;
    if (!scene) return;
    std::vector<UIContentSelection*> entries;
    scene->sceneRoot()->getComponentsInChildren<UIContentSelection>(entries, false);
    for (UIContentSelection* e : entries) e->refreshContent();
}

}  // namespace game
