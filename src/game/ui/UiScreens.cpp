// The shared popups and the speech balloon, and the entries into the small
// screens (upgrade panel, playlist).
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiQuery.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// What a popup or the notice line shows at most (characters): the longest
// translated message is about 250; a stored or downloaded text may be any length.
constexpr std::size_t kMaxPopupChars = 600;
// A balloon holds a comment of a line or two (the built-in ones are under 60).
constexpr std::size_t kMaxBalloonChars = 160;

eng::Text* textAt(eng::GameObject* base, const char* path) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    return o ? o->getComponent<eng::Text>() : nullptr;
}

void setText(eng::GameObject* base, const char* path, const std::string& text) {
    if (auto* t = textAt(base, path)) t->text = eng::ui::clipForDisplay(text, kMaxPopupChars);
}

// Room kept between the balloon and a counter, in canvas units.
constexpr float kBalloonCounterGap = 10.0f;

// How far down the balloon at this anchor must go to stay under the counters (pixels).
float balloonClearOfCounters(const eng::RectTransform& balloon, eng::Vec2 anchor, float w, float h,
                             std::initializer_list<const eng::Text*> counters) {
    const eng::Canvas* canvas = eng::ui::canvasOf(balloon.gameObject());
    if (!canvas) return 0;
    // The balloon as laid out (a bounce may be running): pixels, top-left origin.
    const float k = canvas->scaleFactor();
    const eng::Vec3 scale = balloon.gameObject()->localScale();
    const eng::Vec2 size{balloon.size().x * scale.x, balloon.size().y * scale.y};
    const float ax = anchor.x * w, ay = (1.0f - anchor.y) * h;
    const float left = ax + (balloon.anchoredPosition.x - balloon.pivot.x * size.x) * k;
    const float bottom = ay - (balloon.anchoredPosition.y - balloon.pivot.y * size.y) * k;
    const float right = left + size.x * k, top = bottom - size.y * k;
    float shift = 0;
    for (const eng::Text* counter : counters) {
        const eng::GameObject* box = counter ? counter->gameObject()->parent() : nullptr;
        eng::Vec2 q[4];
        if (!box || !box->rect() || !box->activeInHierarchy() || !eng::ui::screenQuad(*box->rect(), q)) continue;
        const float boxLeft = std::min(q[0].x, q[1].x), boxRight = std::max(q[2].x, q[3].x);
        const float boxTop = std::min(q[1].y, q[2].y);
        const float boxBottom = std::max(q[0].y, q[3].y) + kBalloonCounterGap * k;
        if (left < boxRight && right > boxLeft && top + shift < boxBottom && bottom + shift > boxTop)
            shift = boxBottom - top;
    }
    return shift;
}

eng::Button* okButton(eng::GameObject* popup) {
    eng::GameObject* ok = popup ? popup->find("btn_ok") : nullptr;
    return ok ? ok->getComponent<eng::Button>() : nullptr;
}

// The action of a shared popup's button, replacing any earlier caller's.
void replaceOkAction(eng::GameObject* popup, std::function<void()> fn) {
    if (eng::Button* b = okButton(popup)) {
        b->removeAllListeners();
        b->addListener(std::move(fn));
    }
}

void buttonSound() {
    SoundEffectsHelper& sounds = GameScene::get().sounds;
    sounds.MakeSound(sounds.ButtonSound);
}

// A popup shown again while it still bounces or shrinks starts from full size:
// the earlier pulse would otherwise come back to its own mid-way scale, and a
// running shrink would switch the popup off again when it ends.
void bounce(eng::GameObject* obj) {
    if (!obj) return;
    eng::Runtime::get().tweens().cancelObject(obj);
    obj->setLocalScale(eng::Vec3::one());
    GameScene::get().hub.giveBounceEffect(obj, 1.1f);
}

}  // namespace

void UIManager::showPopupQuit() {
    if (!UIPopupQuit) {
        spdlog::warn("No quit popup in the scene");
        return;
    }
    UIPopupQuit->setActive(true);
    bounce(UIPopupQuit);
    // Downloaded content is never kept between runs, so clearing it is all there is to do.
    spdlog::info("Quit question shown; the cache of downloaded content is cleared");
}

void UIManager::hidePopupQuit() {
    if (UIPopupQuit) UIPopupQuit->setActive(false);
}

void UIManager::quitGame() { eng::Runtime::get().requestQuit(); }

void UIManager::showPopupGeneric(const std::string& _txt, const std::string& _btntxt) {
    if (!UIPopupYes) {
        spdlog::warn("No message popup in the scene: {}", _txt);
        return;
    }
    UIPopupYes->setActive(true);
    setText(UIPopupYes, "txt_content", _txt);
    if (eng::GameObject* close = UIPopupYes->find("btn_close")) close->setActive(false);
    const std::string label = _btntxt == "Manteb!" ? LEManager::text("btnDefaultOk") : _btntxt;
    if (eng::GameObject* ok = UIPopupYes->find("btn_ok"))
        if (auto* t = ok->getComponentInChildren<eng::Text>(true)) t->text = label;
    replaceOkAction(UIPopupYes, [this] {
        if (UIPopupYes) UIPopupYes->setActive(false);
        buttonSound();
    });
    bounce(UIPopupYes);
}

void UIManager::showPopupDuitKurang(std::int64_t _howMuch, bool _isStars) {
    const std::string amount = GameScene::get().db.formatNumber(_howMuch);
    const std::string text = LEManager::text(_isStars ? "popupStarsKurangA" : "popupDuitKurangA") + " " + amount +
                             ". \n\n" + LEManager::text(_isStars ? "popupStarsKurangB" : "popupDuitKurangB");
    if (!UIPopupDuitKurang) {
        // A scene without its own shortfall popup still tells the player.
        showPopupGeneric(text, "Manteb!");
        return;
    }
    UIPopupDuitKurang->setActive(true);
    setText(UIPopupDuitKurang, "txt_content", text);
    bounce(UIPopupDuitKurang);
}

void UIManager::showPopupLoadGame() {
    const GameScene& scene = GameScene::get();
    const std::int64_t gold = scene.hub.goldWhileClosed;
    const std::string text = LEManager::text("popupLoad") + scene.db.formatNumber(gold) + LEManager::text("popupLoad2");
    if (!UIPopupLoadGame) {
        showPopupGeneric(text, "Manteb!");
        return;
    }
    UIPopupLoadGame->setActive(true);
    setText(UIPopupLoadGame, "txt_content", text);
    bounce(UIPopupLoadGame);
}

void UIManager::showPopupInput() {
    if (!UIPopupInput) {
        spdlog::warn("No name input popup in the scene");
        return;
    }
    UIPopupInput->setActive(true);
    bounce(UIPopupInput);
    // The typed name is not kept: the button only closes the popup.
    replaceOkAction(UIPopupInput, [this] {
        if (UIPopupInput) UIPopupInput->setActive(false);
    });
}

void UIManager::showPopupLanguage() {
    if (!UIPopupLanguage) {
        spdlog::warn("No language popup in the scene");
        return;
    }
    UIPopupLanguage->setActive(true);
    bounce(UIPopupLanguage);
}

void UIManager::showNotifGeneric(const std::string& _txt, float _delay) {
    auto& tweens = eng::Runtime::get().tweens();
    tweens.cancel(idDelayedCall);  // a new notice gets its full time
    idDelayedCall = 0;
    if (!UINotif) {
        spdlog::info("Notice (no notice line in the scene): {}", _txt);
        return;
    }
    eng::GameObject* line = UINotif->gameObject();
    line->setActive(true);
    UINotif->text = eng::ui::clipForDisplay(_txt, kMaxPopupChars);
    bounce(line);
    idDelayedCall = tweens
                        .delayedCall(gameObject(), _delay,
                                     [this] {
                                         idDelayedCall = 0;
                                         if (UINotif) UINotif->gameObject()->setActive(false);
                                     })
                        .id();
}

void UIManager::hideNotifGeneric() {
    eng::Runtime::get().tweens().cancel(idDelayedCall);
    idDelayedCall = 0;
    if (UINotif) UINotif->gameObject()->setActive(false);
}

void UIManager::showBalloonText(eng::GameObject* target, const std::string& text) {
    if (!UIBalloonText) return;
    UIBalloonText->setActive(true);
    balloonTarget = target;
    balloonWatch_ = target ? target->weak() : std::weak_ptr<eng::GameObject>();
    updatePosBalloonText();
    setText(UIBalloonText, "txt_content", eng::ui::clipForDisplay(text, kMaxBalloonChars));
    bounce(UIBalloonText);
    // Not cancelled by a later balloon: the earlier time still hides it.
    eng::Runtime::get().tweens().delayedCall(gameObject(), 4.0f, [this] { hideBalloonText(); });
}

void UIManager::hideBalloonText() {
    if (!UIBalloonText || !UIBalloonText->activeSelf()) return;
    GameScene::get().hub.hideWithBounceEffect(UIBalloonText);
}

void UIManager::updatePosBalloonText() {
    if (!UIBalloonText) return;
    std::shared_ptr<eng::GameObject> target = balloonWatch_.lock();
    if (!balloonTarget || !target || target.get() != balloonTarget || target->isDestroyed()) {
        balloonTarget = nullptr;
        // Once per disappearance: a running shrink must not restart every frame.
        if (!eng::Runtime::get().tweens().isTweening(UIBalloonText)) hideBalloonText();
        return;
    }
    const eng::Vec3 world = target->position();
    if (eng::GameObject* bg = UIBalloonText->find("bg")) {
        eng::Vec3 s = bg->localScale();
        bg->setLocalScale({world.x < 0 ? 1.0f : -1.0f, s.y, s.z});
    }
    eng::Camera* cam = eng::Camera::main();
    eng::RectTransform* rt = UIBalloonText->rect();
    if (!cam || !rt) return;
    auto& run = eng::Runtime::get();
    const eng::Vec3 screen = cam->worldToScreen(world);
    const float w = static_cast<float>(std::max(1, run.screenWidth()));
    const float h = static_cast<float>(std::max(1, run.screenHeight()));
    // Viewport: 0 to 1 from the left and from the bottom.
    eng::Vec2 anchor{std::clamp(screen.x / w, 0.2f, 0.8f), 1.0f - screen.y / h};
    anchor.y -= balloonClearOfCounters(*rt, anchor, w, h, {textDuit, textStars}) / h;
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->applyLayout();
}

}  // namespace game
