// A stage's normal and fever looks. The fever look shows its own objects and
// steps the listed renderers through a colour cycle while the fever lasts.
#include "game/stage/BusScript.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MainScript.h"

namespace game {

void BusScript::awake() {
    palette_.clear();
    for (const std::string& c : feverColors) palette_.push_back(eng::parseColor(c));
    for (eng::GameObject* o : feverObjects)
        if (o) o->setActive(false);
}

void BusScript::applyFeverColor() {
    if (palette_.empty()) return;
    const eng::Color c = palette_[static_cast<std::size_t>(cycleIndex_) % palette_.size()];
    for (eng::MeshRenderer* r : feverRenderers)
        if (r) r->material.color = {c.r, c.g, c.b, r->material.color.a};
}

void BusScript::updateTextureFeverMode() {
    if (!feverLook_) {
        normalColors_.clear();
        for (eng::MeshRenderer* r : feverRenderers) normalColors_.push_back(r ? r->material.color : eng::Color{});
    }
    feverLook_ = true;
    cycleTime_ = 0;
    cycleIndex_ = 0;
    for (eng::GameObject* o : feverObjects)
        if (o) o->setActive(true);
    applyFeverColor();
}

void BusScript::updateTextureLevel() {
    // The level decorations come with the stage items; for now the normal
    // look is the one the stage was built with.
    for (eng::GameObject* o : feverObjects)
        if (o) o->setActive(false);
    if (feverLook_ && normalColors_.size() == feverRenderers.size())
        for (std::size_t i = 0; i < feverRenderers.size(); ++i)
            if (feverRenderers[i]) feverRenderers[i]->material.color = normalColors_[i];
    feverLook_ = false;
}

void BusScript::update() {
    if (!feverLook_ || palette_.empty() || feverCycleSeconds <= 0) return;
    // The cycle stops by itself once the fever is over.
    if (MainScript::instance && !MainScript::instance->feverMode) return;
    cycleTime_ += eng::Runtime::get().time().deltaTime;
    bool stepped = false;
    while (cycleTime_ >= feverCycleSeconds) {
        cycleTime_ -= feverCycleSeconds;
        cycleIndex_ = (cycleIndex_ + 1) % static_cast<int>(palette_.size());
        stepped = true;
    }
    if (stepped) applyFeverColor();
}

void BusScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "isPrize", isPrize);
    eng::read(d, "isStarsPrize", isStarsPrize);
    eng::read(d, "showPromoPrice", showPromoPrice);
    long long p = price;
    eng::read(d, "price", p);
    price = p;
    eng::read(d, "isUnlocked", isUnlocked);
    loader.ref(d, "posChar", posChar);
    loader.ref(d, "posSupir", posSupir);
    loader.ref(d, "posKucing", posKucing);
    loader.ref(d, "posKucingEvent", posKucingEvent);
    loader.ref(d, "posTukangKendang", posTukangKendang);
    loader.ref(d, "posBoxArisan", posBoxArisan);
    eng::read(d, "posZoomPlayer", posZoomPlayer);
    loader.refList(d, "feverObjects", feverObjects);
    loader.refList(d, "feverRenderers", feverRenderers);
    eng::read(d, "feverColors", feverColors);
    eng::read(d, "feverCycleSeconds", feverCycleSeconds);
}

void BusScript::visitRefs(eng::RefVisitor& v) {
    v(posChar);
    v(posSupir);
    v(posKucing);
    v(posKucingEvent);
    v(posTukangKendang);
    v(posBoxArisan);
    for (auto*& o : feverObjects) v(o);
    for (auto*& r : feverRenderers) v(r);
}

}  // namespace game
