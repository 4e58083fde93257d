// The upgrade panel: opening, closing, tab pages and marks, and the entry lists.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/progression/UIContentUpgrade.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/progression/UpgradeTabButton.h"
#include "game/progression/VenueTexts.h"
#include "game/stage/CameraControler.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void setTextBelow(eng::GameObject* o, const std::string& s) {
    if (!o) return;
    if (auto* t = o->getComponentInChildren<eng::Text>(true)) t->text = s;
}

// The drummer waiting to be called must not be tapped through the panel.
void setDrummerTappable(bool on) {
    const MainScript* ms = &GameScene::get().hub;
    // Acts only while the drummer is active and his timer is no longer running; otherwise his
    // child and collider stay as they are.
    if (!ms->tukangKendang || !ms->tukangKendang->activeInHierarchy()) return;
    if (ms->timerActiveTukangKendang > 0) return;
    if (ms->tukangKendang->childCount() > 0) ms->tukangKendang->child(0)->setActive(on);
    if (auto* c = ms->tukangKendang->getComponent<eng::BoxCollider>()) c->setEnabled(on);
}

// The pivot height is 0.5 while the panel is open and 1.0 once it closes; applyLayout() follows so
// that the new pivot is used for the layout.
void setTabPivot(eng::GameObject* mainUI, float y) {
    eng::GameObject* tab = mainUI ? mainUI->find("BGTab") : nullptr;
    if (eng::RectTransform* r = tab ? tab->rect() : nullptr) {
        r->pivot = {0.5f, y};
        r->applyLayout();
    }
}

CameraControler* cameraOf(eng::GameObject* cam) { return cam ? cam->getComponent<CameraControler>() : nullptr; }

void playButtonSound() {
    SoundEffectsHelper& s = GameScene::get().sounds;
    s.MakeSound(s.ButtonSound);
}

// Every item of the list as an entry of the container, in order.
void rebuildList(eng::GameObject* container, eng::GameObject* entryTemplate,
                 const std::vector<UpgradeGOManager*>& items) {
    if (!container) return;
    auto& rt = eng::Runtime::get();
    // Out of the layout at once; gone at the frame's safe point.
    for (auto& ch : container->children()) {
        ch->setActive(false);
        rt.scene().destroy(ch.get());
    }
    // The old entries are already on their way out here, so a missing template leaves the list
    // empty.
    if (!entryTemplate) {
        spdlog::warn("Upgrade panel: no entry template for {}", container->name());
        return;
    }
    for (UpgradeGOManager* item : items) {
        if (!item) continue;
        eng::GameObject* e = rt.resources().instantiate(*entryTemplate, container);
        // Position, rotation and scale are reset so that the entry does not keep an offset from
        // the template.
        e->setLocalPosition({});
        e->setLocalEuler({});
        e->setLocalScale(eng::Vec3::one());
        // Set before the entry is switched on, because it takes its item from sourceGO on its
        // first frame.
        if (auto* c = e->getComponent<UIContentUpgrade>()) c->sourceGO = item->gameObject();
        e->setActive(true);
    }
}

}  // namespace

void UIManager::showUpgradeUI() {
    if (!UpgradeUI) return;
    // Has to come before showUpgradeUILastSibling(), which calls back into this method while the
    // panel is inactive; the other way round the two would call each other without end.
    UpgradeUI->setActive(true);
    showUpgradeUILastSibling();
    updateUI();
    if (CameraControler* cam = cameraOf(mainCamera)) cam->zoomToPlayer();
    setDrummerTappable(false);
    setTabPivot(MainUI, 0.5f);
    hidePopupUIPlaylistMusic();
}

void UIManager::hideUpgradeUI() {
    // This may set lastBtnTab to the tab that was active, so the reset to null at the end must
    // stay after it. A closed panel then has no current tab for checkToggleCurrentTab() to match.
    refreshToggleTabSprites();
    if (UpgradeUI) UpgradeUI->setActive(false);
    if (CameraControler* cam = cameraOf(mainCamera)) cam->zoomToDefault();
    setDrummerTappable(true);
    setTabPivot(MainUI, 1.0f);
    lastBtnTab = nullptr;
}

void UIManager::toggleUpgradeUI() {
    playButtonSound();
    if (UpgradeUI && UpgradeUI->activeSelf()) hideUpgradeUI();
    else showUpgradeUI();
}

void UIManager::ShowUpgradeUI(eng::GameObject* obj) {
    // The last child is the page that gets shown, so moving obj to the end selects it. An object
    // that is not a direct child of UpgradeUIParent changes nothing, and the present last page is
    // shown.
    if (obj && UpgradeUIParent && obj->parent() == UpgradeUIParent) obj->setAsLastSibling();
    showUpgradeUILastSibling();
}

void UIManager::showUpgradeUILastSibling() {
    if (!UpgradeUI) return;
    if (!UpgradeUI->activeSelf()) {
        showUpgradeUI();  // opens and comes back here
        return;
    }
    if (!UpgradeUIParent || UpgradeUIParent->childCount() == 0) return;
    const std::size_t n = UpgradeUIParent->childCount();
    // Sibling order is the only record of the chosen page. With five pages, children 0 to 3 close
    // and child 4 opens.
    eng::GameObject* page = UpgradeUIParent->child(n - 1);
    // Every other page closes (there are five, not four).
    for (std::size_t i = 0; i + 1 < n; ++i) UpgradeUIParent->child(i)->setActive(false);
    page->setActive(true);

    eng::GameObject* content = UpgradeUI->childCount() > 0 ? UpgradeUI->child(0) : nullptr;
    eng::GameObject* bgLabel = content ? content->findInDescendants("BGLabel") : nullptr;
    eng::GameObject* bgDes = UpgradeUI->findInDescendants("BGDes");
    eng::GameObject* gantiKarakter = content ? content->find("ui_gantiKarakter") : nullptr;
    eng::GameObject* gantiStage = content ? content->find("ui_gantiStage") : nullptr;
    // Both change buttons are hidden first, so only the character or stage page brings its own
    // back.
    if (gantiKarakter) gantiKarakter->setActive(false);
    if (gantiStage) gantiStage->setActive(false);

    const std::string& name = page->name();
    // Matches part of the page's object name, case-sensitive, and the first match wins. Renaming a
    // page in the scene can therefore lose its title; with no match the title stays empty and the
    // previous texts remain.
    auto has = [&name](const char* s) { return name.find(s) != std::string::npos; };
    std::string title, des;
    if (has("Char")) {
        title = "labelChar", des = "labelCharDes";
        if (gantiKarakter) gantiKarakter->setActive(true);
    } else if (has("Stage")) {
        // The page is the stage's in use: it names the venue.
        const int stage = GameScene::get().db.stageID;
        title = venueKey("labelStage", stage), des = venueKey("labelStageDes", stage);
        if (gantiStage) gantiStage->setActive(true);
    } else if (has("Route")) {
        title = "labelPenonton", des = "labelPenontonDes";
    } else if (has("Mission")) {
        title = "labelMission", des = "labelMissionDes";
    } else if (has("IAP")) {
        title = "labelIAP", des = "labelIAPDes";
    }
    if (!title.empty()) {
        setTextBelow(bgLabel, LEManager::text(title));
        setTextBelow(bgDes, LEManager::text(des));
    }
    if (bgDes) {
        auto& tw = eng::Runtime::get().tweens();
        // A tween still running from a quick page change would keep writing the scale, so it is
        // cancelled before the label is set to 1.2 and shrunk back to 1.
        tw.cancelObject(bgDes);
        bgDes->setLocalScale({1.2f, 1.2f, 1});
        tw.scale(bgDes, {1, 1, 1}, 0.1f).ease(eng::Ease::OutSine);
    }
}

void UIManager::refreshToggleTabSprites() {
    for (eng::GameObject* tab : tabButtons) {
        if (!tab || tab->isDestroyed()) continue;
        auto* img = tab->getComponent<eng::Image>();
        if (!img) continue;
        // The active sprite is what marks the current tab, so the tab is remembered before the
        // next line overwrites that mark. If no tab carries it, lastBtnTab keeps its earlier
        // value.
        if (img->sprite == toggleTabActive) lastBtnTab = tab;
        img->sprite = toggleTabNormal;
    }
}

void UIManager::checkToggleCurrentTab(eng::GameObject* tabBtn) {
    // Pressing the tab that is already current closes the open panel. The null check matters
    // because lastBtnTab is null after closing, and a null button would otherwise count as a
    // match.
    if (tabBtn && tabBtn == lastBtnTab) toggleUpgradeUI();
}

void UIManager::reloadUpgradeUICharacter() {
    if (!panelUICharUpgrade) return;
    rebuildList(panelUICharUpgrade, PrefabUpgContent, GameScene::get().db.arrayGOUpgChar);
}

// Stage and route entries are rebuilt together, each only if its container exists. The lists are
// copied at the time of the call, so a later change to the item arrays needs another reload.
void UIManager::reloadUpgradeUIStage() {
    const DatabaseScript* db = &GameScene::get().db;
    if (panelUIStageUpgrade) rebuildList(panelUIStageUpgrade, PrefabUpgContent, db->arrayGOUpgStage);
    if (panelUIRouteUpgrade) rebuildList(panelUIRouteUpgrade, PrefabUpgContent, db->arrayGOUpgRoute);
}

}  // namespace game
