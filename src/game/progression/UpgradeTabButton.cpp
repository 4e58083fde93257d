/*
 * Links a tab's picture to its height: press() puts UIManager's active sprite on the tab, and
 * update() compares the tab's image with that sprite to raise or lower it. No flag passes between
 * the two, so a tab whose sprite is changed elsewhere sinks back by itself. For the stage page,
 * update() also keeps the label's key in step with the stage in use.
 */
#include "game/progression/UpgradeTabButton.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/localisation/LocalizeComponents.h"
#include "game/progression/VenueTexts.h"
#include "game/ui/UIManager.h"

namespace game {

void UpgradeTabButton::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "page", page);
    eng::read(d, "activeLift", activeLift);
}

void UpgradeTabButton::visitRefs(eng::RefVisitor& v) { v(page); }

void UpgradeTabButton::awake() {
    // The resting height is taken once, so lifts never add up: from -40 with a lift of 10 the tab
    // goes to -30 and back to -40.
    if (eng::RectTransform* r = gameObject()->rect()) baseY_ = r->anchoredPosition.y;
    followsStage_ = page && page->name().find("Stage") != std::string::npos;
}

// The stage page's tab names the stage in use, as the page's title does.
void UpgradeTabButton::nameStage() {
    const DatabaseScript* db = &GameScene::get().db;
    if (db->stageID == namedStage_) return;
    eng::GameObject* label = gameObject()->find("Label");
    auto* loc = label ? label->getComponent<LocalizeText>() : nullptr;
    if (!loc) return;
    // Recorded once the label is found; until then the next update() tries again.
    namedStage_ = db->stageID;
    loc->key = venueKey("labelStage", namedStage_);
    loc->apply();
}

void UpgradeTabButton::update() {
    const UIManager& s = GameScene::get().ui;
    if (followsStage_) nameStage();
    auto* img = gameObject()->getComponent<eng::Image>();
    eng::RectTransform* r = gameObject()->rect();
    if (!img || !r) return;
    // Without the test for an empty name, an image with no sprite would match an unset active
    // sprite.
    const bool active = !s.toggleTabActive.empty() && img->sprite == s.toggleTabActive;
    if (active == lifted_) return;
    lifted_ = active;
    r->anchoredPosition.y = baseY_ + (active ? activeLift : 0.0f);
    r->applyLayout();
}

void UpgradeTabButton::press() {
    GameScene& scene = GameScene::get();
    UIManager* shell = &scene.ui;
    eng::GameObject* me = gameObject();
    // Which tab was marked; the marks are cleared either way.
    shell->refreshToggleTabSprites();
    const bool panelOpen = shell->UpgradeUI && shell->UpgradeUI->activeSelf();
    if (panelOpen && shell->lastBtnTab == me) {
        shell->checkToggleCurrentTab(me);  // the page shown: close
        return;
    }
    scene.sounds.MakeSound(scene.sounds.ButtonSound);
    shell->ShowUpgradeUI(page);
    // Must follow refreshToggleTabSprites(), which clears the marks.
    if (auto* img = me->getComponent<eng::Image>()) img->sprite = shell->toggleTabActive;
}

}  // namespace game
