#include "game/media/MediaUi.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"

namespace game::media {

namespace {
// The longest text a media popup or notice shows (a file name may be any length).
constexpr std::size_t kMaxChars = 600;
}  // namespace

void setTextAt(eng::GameObject* base, const char* path, const std::string& text) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    if (!o) return;
    auto* t = o->getComponent<eng::Text>();
    if (!t) t = o->getComponentInChildren<eng::Text>(true);
    if (t) t->text = eng::ui::clipForDisplay(text, kMaxChars);
}

void replaceAction(eng::GameObject* popup, const char* path, std::function<void()> fn) {
    eng::GameObject* o = popup ? popup->find(path) : nullptr;
    if (auto* b = o ? o->getComponent<eng::Button>() : nullptr) {
        b->removeAllListeners();
        b->addListener(std::move(fn));
    }
}

void openWithBounce(eng::GameObject* obj) {
    if (!obj) return;
    obj->setActive(true);
    // A popup opened again mid-bounce starts from full size.
    eng::Runtime::get().tweens().cancelObject(obj);
    obj->setLocalScale(eng::Vec3::one());
    GameScene::get().hub.giveBounceEffect(obj, 1.1f);
}

}  // namespace game::media
