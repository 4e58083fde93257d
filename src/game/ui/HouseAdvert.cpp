/*
 * Shows one card for each advert session and reports back to that session. awake() registers this
 * object as the screen, open() takes a session and starts the countdown, update() runs it down and
 * calls watched() at zero, and finish() ends it with closed(). A held session_ is what marks an
 * advert as open, so update() and finish() do nothing without one.
 */
#include "game/ui/HouseAdvert.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"

namespace game {

// Leaves session_ at its default, so a copy never reports on a session that the original is
// showing.
HouseAdvertCard::HouseAdvertCard(const HouseAdvertCard& o)
    : eng::ComponentT<HouseAdvertCard>(o),
      platform::HouseAdvertScreen(),
      popup(o.popup),
      cards(o.cards),
      txtCountdown(o.txtCountdown),
      watchSeconds(o.watchSeconds) {}

void HouseAdvertCard::awake() { platform::houseAdverts().setScreen(this); }

void HouseAdvertCard::onDestroy() {
    if (session_) session_->closed();
    session_.reset();
    // Unregisters only itself; another card that has become the screen since then stays.
    if (platform::houseAdverts().screen() == this) platform::houseAdverts().setScreen(nullptr);
}

void HouseAdvertCard::open(std::shared_ptr<platform::HouseAdvertSession> session) {
    session_ = std::move(session);
    left_ = watchSeconds;
    // No countdown value equals -1, so the first showCountdown() always writes the text.
    shownSecond_ = -1;
    if (!cards.empty()) {
        // Starts from -1, so three cards come up as 0, 1, 2 and then 0 again.
        current_ = (current_ + 1) % static_cast<int>(cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (cards[i]) cards[i]->setActive(static_cast<int>(i) == current_);
    }
    showCountdown();
    if (popup) {
        popup->setActive(true);
        if (GameScene* scene = GameScene::current()) {
            eng::Runtime::get().tweens().cancelObject(popup);
            // A cancelled bounce can leave the popup at an in-between scale, so it is set back to
            // one before the next.
            popup->setLocalScale(eng::Vec3::one());
            scene->hub.giveBounceEffect(popup, 1.1f);
        }
    }
}

void HouseAdvertCard::closeByPlayer() { finish(true); }

void HouseAdvertCard::finish(bool hidePopup) {
    if (!session_) return;
    // The session is moved out before closed() is called, so isOpen() is already false and a new
    // advert opened from that call is not wiped afterwards.
    std::shared_ptr<platform::HouseAdvertSession> s = std::move(session_);
    session_.reset();
    left_ = 0;
    if (hidePopup && popup) popup->setActive(false);
    s->closed();
}

void HouseAdvertCard::update() {
    if (!session_) return;
    // Switched off from outside (the back key): the player closed it.
    if (popup && !popup->activeInHierarchy()) return finish(false);
    if (left_ > 0) {
        // Held at 0, so the branch is not entered again and watched() is called once per showing;
        // the card then stays until it is closed.
        left_ = std::max(0.0f, left_ - eng::Runtime::get().time().deltaTime);
        if (left_ <= 0) session_->watched();
    }
    showCountdown();
}

void HouseAdvertCard::showCountdown() {
    if (!txtCountdown) return;
    // Rounds up, so 4.2 seconds left reads as 5 and the earned text appears only at 0.
    const int second = static_cast<int>(std::ceil(left_));
    if (second == shownSecond_) return;
    shownSecond_ = second;
    txtCountdown->text = second > 0 ? LEManager::text("advertRewardIn") + " " + std::to_string(second)
                                    : LEManager::text("advertRewardEarned");
}

void HouseAdvertCard::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "popup", popup);
    loader.refList(d, "cards", cards);
    loader.ref(d, "txtCountdown", txtCountdown);
    eng::read(d, "watchSeconds", watchSeconds);
}

void HouseAdvertCard::visitRefs(eng::RefVisitor& v) {
    v(popup);
    for (auto*& c : cards) v(c);
    v(txtCountdown);
}

}  // namespace game
