/*
 * Edits one line of UTF-8 text from the frame's typed input while the field has focus. Changes go
 * through setText, which applies the limit and notifies; refresh then copies the text and caret to
 * the child graphics. Focus is recorded both here and in the event system, and activate and
 * deactivate keep the two in step.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9 count as
    // one character.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string utf8Truncate(const std::string& s, std::size_t codePoints) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts only where a new code point begins, so a multi-byte character is never split:
            // "aéb" limited to 2 returns its first three bytes.
            if (n == codePoints) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

void utf8PopBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;  // the lead byte of the code point is gone too
    }
}

// Focus, caret time and callbacks are left out: a copy starts unfocused and with no listeners.
InputField::InputField(const InputField& o)
    : ComponentT<InputField>(o),
      PointerHandler(),
      characterLimit(o.characterLimit),
      interactable(o.interactable),
      textComponent(o.textComponent),
      placeholder(o.placeholder),
      text_(o.text_) {}

void InputField::setText(const std::string& t) {
    std::string v = characterLimit > 0 ? utf8Truncate(t, static_cast<std::size_t>(characterLimit)) : t;
    if (v == text_) return;
    text_ = std::move(v);
    refresh();
    if (onValueChanged) onValueChanged(text_);
}

void InputField::activate() {
    if (!interactable || !isActiveAndEnabled() || focused_) return;
    focused_ = true;
    caretTime_ = 0;
    if (auto* es = EventSystem::current()) es->setFocus(this);
    refresh();
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested deactivate() returns at once and onEndEdit fires
    // once per edit.
    focused_ = false;
    if (auto* es = EventSystem::current()) es->clearFocus(this);
    refresh();
    if (onEndEdit) onEndEdit(text_);
}

void InputField::onPointerClick(const PointerEvent&) { activate(); }

void InputField::awake() {
    GameObject* o = gameObject();
    if (!textComponent)
        if (GameObject* t = o->find("Text")) textComponent = t->getComponent<Text>();
    if (!placeholder)
        if (GameObject* p = o->find("Placeholder")) placeholder = p->getComponent<Graphic>();
    refresh();
}

void InputField::update() {
    if (!focused_) return;
    const Input& in = Runtime::get().input();
    std::string t = text_;
    if (in.backspacePressed()) utf8PopBack(t);
    // Control bytes are dropped, but bytes from 0x80 up pass, which keeps multi-byte characters
    // whole.
    for (unsigned char c : in.typedText())
        if (c >= 0x20 && c != 0x7f) t.push_back(static_cast<char>(c));
    // Backspace and typing are applied as one change, so onValueChanged fires at most once here.
    setText(t);
    caretTime_ += Runtime::get().time().deltaTime;
    refresh();
    if (in.enterPressed()) deactivate();
}

void InputField::onDisable() { deactivate(); }

// The caret blinks twice a second while focused.
void InputField::refresh() {
    if (textComponent) {
        // Shown in the first half of each second: on at 0.3, off at 0.7, on again at 1.2.
        bool caret = focused_ && std::fmod(caretTime_, 1.0f) < 0.5f;
        textComponent->text = caret ? text_ + "|" : text_;
    }
    if (placeholder) placeholder->setEnabled(text_.empty());
}

void InputField::load(const Json& d, SceneLoader& loader) {
    if (auto it = d.find("text"); it != d.end() && it->is_string()) text_ = it->get<std::string>();
    read(d, "characterLimit", characterLimit);
    read(d, "interactable", interactable);
    loader.ref(d, "textComponent", textComponent);
    loader.ref(d, "placeholder", placeholder);
    // Done last, once the limit is known. text_ is set directly, so loading does not call
    // onValueChanged.
    if (characterLimit > 0) text_ = utf8Truncate(text_, static_cast<std::size_t>(characterLimit));
}

void InputField::visitRefs(RefVisitor& v) {
    v(textComponent);
    v(placeholder);
}

}  // namespace eng
