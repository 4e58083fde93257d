// A segment's prize: stars, gold grown with the performer's popularity, or both.
#include "game/rewards/WheelOfFortuneToken.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/rewards/WheelOfFortuneManager.h"

namespace game {

void WheelOfFortuneToken::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "isStar", isStar);
    eng::read(d, "isCoin", isCoin);
    eng::read(d, "value", value);
}

std::int64_t WheelOfFortuneToken::goldFor(std::int32_t value, float multiplier) {
    const double product = eng::num::roundHalfEven(static_cast<double>(multiplier * static_cast<float>(value)));
    // A broken multiplier pays nothing rather than a wrapped amount; a huge one pays the most gold can hold.
    if (!(product > 0)) return 0;
    if (product >= 9.2e18) return INT64_MAX;
    return static_cast<std::int64_t>(product);
}

void WheelOfFortuneToken::claimThisReward() {
    GameScene& scene = GameScene::get();
    eng::GameObject* popup = wheelOfFortuneManager ? wheelOfFortuneManager->popupPrize : nullptr;
    if (popup) {
        popup->setActive(true);
        eng::Runtime::get().tweens().cancelObject(popup);
        popup->setLocalScale(eng::Vec3::one());
        scene.hub.giveBounceEffect(popup, 1.1f);
    }
    eng::GameObject* label = popup ? popup->find("txt_prize") : nullptr;
    eng::Text* text = label ? label->getComponentInChildren<eng::Text>(true) : nullptr;
    // The popularity of the moment of the claim, before a credit refreshes it.
    const std::int64_t gold = isCoin ? goldFor(value, scene.db.characterBonusMultiplier) : 0;
    if (isStar) {
        scene.hub.addStars(value);
        if (text) text->text = eng::num::formatInt(value) + " " + LEManager::text("labelStars");
    }
    if (isCoin) {
        scene.hub.addGold(gold);
        if (text) text->text = scene.db.formatNumber(gold);
    }
    eng::GameObject* icon = popup ? popup->find("icon_prize") : nullptr;
    auto* shown = icon ? icon->getComponent<eng::Image>() : nullptr;
    auto* own = gameObject()->getComponent<eng::Image>();
    if (shown && own) shown->sprite = own->sprite;
}

}  // namespace game
