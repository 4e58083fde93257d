/*
 * Turns pointer events into a held look and a click that runs stored calls. A press tints the
 * graphic and shrinks the object, release undoes both, and a click goes through press to the
 * persistent calls and then the run-time listeners. load fills the persistent calls from scene
 * data, and each is looked up by name only when clicked. The tint is worked out afresh from the
 * current state on every refresh, while the scale is changed once and must be put back by release.
 */
#include "engine/ui/Button.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Held state, saved scales, listeners and the id counter start fresh in the copy. The graphic and
// call targets are copied as plain pointers, so they still name the source's objects until
// something rewrites them through visitRefs.
Button::Button(const Button& o)
    : ComponentT<Button>(o),
      PointerHandler(),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      transition(o.transition),
      normalColor(o.normalColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor),
      pressedScale(o.pressedScale),
      persistentCalls(o.persistentCalls) {}

int Button::addListener(std::function<void()> fn) {
    // Ids only count up from 1, so an id kept after its removal can't hit a later listener.
    int id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

bool Button::removeListener(int id) {
    return std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; }) > 0;
}

void Button::removeAllListeners() { listeners_.clear(); }

// The method name isn't checked here; a wrong one shows up as a warning at the first click.
void Button::addPersistentListener(GameObject* target, std::string method, Json arg) {
    persistentCalls.push_back({target, std::move(method), std::move(arg)});
}

void Button::press() {
    // Tested once per click: a call that disables the button doesn't stop the calls after it.
    if (!canPress()) return;
    // Listeners may change either list, or switch the button off, while the click runs:
    // the click goes on with the lists as they were when it began.
    std::vector<PersistentCall> calls = persistentCalls;
    std::vector<Listener> runtime = listeners_;
    // Entries that load rejected keep an empty method and are passed over here.
    for (auto& c : calls)
        if (!c.method.empty()) runPersistent(c);
    for (auto& l : runtime)
        if (l.fn) l.fn();
}

void Button::runPersistent(const PersistentCall& call) {
    GameObject* target = call.target ? call.target : gameObject();
    if (!target || target->isDestroyed()) {
        spdlog::warn("Button \"{}\": the target of \"{}\" is gone", gameObject()->path(), call.method);
        return;
    }
    // A JSON error, from the conversion below or from the bound method, is logged and ends this
    // call only; press goes on to the next. Other exceptions pass through.
    try {
        if (call.method == "GameObject.setActive" || call.method == "GameObject.SetActive") {
            // No argument means switch on; an argument that isn't a bool throws and ends in the
            // warning below.
            target->setActive(call.arg.is_null() ? true : call.arg.get<bool>());
            return;
        }
        auto dot = call.method.find('.');
        if (dot == std::string::npos) {
            spdlog::warn("Button \"{}\": \"{}\" is not of the form Type.method", gameObject()->path(), call.method);
            return;
        }
        auto& reg = ComponentRegistry::instance();
        const ComponentRegistry::Method* m = reg.findMethod(call.method);
        if (!m) {
            spdlog::warn("Button \"{}\": no bindable method \"{}\"", gameObject()->path(), call.method);
            return;
        }
        // For "Door.open" the dot is at 4 and the type is "Door"; the registry lookup above used
        // the whole string.
        std::string type = call.method.substr(0, dot);
        for (auto& c : target->components()) {
            if (reg.isType(c.get(), type)) {
                (*m)(*c, call.arg);
                // Stops at the first match, and also keeps the loop off a component list that the
                // method may have changed.
                return;
            }
        }
        spdlog::warn("Button \"{}\": \"{}\" has no {} for \"{}\"", gameObject()->path(), target->path(), type,
                     call.method);
    } catch (const nlohmann::json::exception& e) {
        spdlog::warn("Button \"{}\": bad argument for \"{}\": {}", gameObject()->path(), call.method, e.what());
    }
}

Graphic* Button::tintTarget() const {
    if (targetGraphic) return targetGraphic;
    const GameObject* o = gameObject();
    if (!o) return nullptr;
    // A null result is cached too, so an object without a graphic isn't searched again until its
    // components change.
    if (ownGraphicVersion_ != o->componentsVersion()) {
        ownGraphic_ = o->getComponent<Graphic>();
        ownGraphicVersion_ = o->componentsVersion();
    }
    return ownGraphic_;
}

void Button::refreshLook() {
    if (transition != ButtonTransition::ColorTint && transition != ButtonTransition::ColorTintAndScale) return;
    // Disabled wins over held, so a button made non-interactable under a finger shows
    // disabledColor at the next refresh.
    if (Graphic* g = tintTarget()) g->tint = !interactable ? disabledColor : held_ ? pressedColor : normalColor;
}

void Button::onPointerDown(const PointerEvent&) {
    if (!canPress()) return;
    held_ = true;
    bool scales = transition == ButtonTransition::Scale || transition == ButtonTransition::ColorTintAndScale;
    if (scales && !scaled_) {  // a second finger on a held button must not shrink it twice
        GameObject* o = gameObject();
        scaleBefore_ = o->localScale();
        // With a scale of 2 and a pressedScale of 0.93 this gives 1.86. Both values are kept: one
        // to restore, the other to tell whether the scale is still ours.
        scaleApplied_ = scaleBefore_ * pressedScale;
        o->setLocalScale(scaleApplied_);
        scaled_ = true;
    }
    refreshLook();
}

// Doesn't ask canPress, since a button switched off while held must still get its scale back.
// Calling it when nothing is held only refreshes the tint.
void Button::release() {
    held_ = false;
    if (scaled_) {
        GameObject* o = gameObject();
        // Somebody else (a tween) took over the scale meanwhile: leave theirs.
        if (o->localScale() == scaleApplied_) o->setLocalScale(scaleBefore_);
        scaled_ = false;
    }
    refreshLook();
}

void Button::onPointerUp(const PointerEvent&) { release(); }

void Button::onPointerClick(const PointerEvent&) { press(); }

void Button::onDisable() { release(); }

void Button::load(const Json& d, SceneLoader& loader) {
    read(d, "interactable", interactable);
    if (auto it = d.find("transition"); it != d.end() && it->is_string()) {
        std::string t = it->get<std::string>();
        if (t == "None") transition = ButtonTransition::None;
        else if (t == "ColorTint") transition = ButtonTransition::ColorTint;
        else if (t == "Scale") transition = ButtonTransition::Scale;
        else if (t == "ColorTintAndScale") transition = ButtonTransition::ColorTintAndScale;
        else spdlog::warn("Button \"{}\": unknown transition \"{}\"", gameObject()->path(), t);
    }
    read(d, "normalColor", normalColor);
    read(d, "pressedColor", pressedColor);
    read(d, "disabledColor", disabledColor);
    read(d, "pressedScale", pressedScale);
    loader.ref(d, "targetGraphic", targetGraphic);
    if (auto it = d.find("onClick"); it != d.end() && it->is_array()) {
        // The loader keeps pointers into this list until it resolves them: size it once.
        std::size_t base = persistentCalls.size();
        // Adds to calls already present: with 2 there and 3 in the data, the size becomes 5 and
        // slots 2 to 4 are filled.
        persistentCalls.resize(base + it->size());
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            PersistentCall& call = persistentCalls[base + i];
            if (!e.is_object() || !e.contains("method") || !e["method"].is_string()) {
                spdlog::warn("Button \"{}\": onClick entry {} needs a \"method\"", gameObject()->path(), i);
                continue;
            }
            call.method = e["method"].get<std::string>();
            if (auto a = e.find("arg"); a != e.end()) call.arg = *a;
            loader.ref(e, "target", call.target);
        }
    }
}

// The cached own graphic isn't visited, as tintTarget finds it again by itself.
void Button::visitRefs(RefVisitor& v) {
    v(targetGraphic);
    for (auto& c : persistentCalls) v(c.target);
}

}  // namespace eng
