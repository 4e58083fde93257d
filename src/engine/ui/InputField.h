#pragma once
// A one-line text field. A click focuses it; while focused it takes the typed
// text, backspace and enter of each frame from Input. Enter, a press anywhere
// else or deactivate() ends the edit (onEndEdit). The shown text lives in the
// child "Text" (or textComponent), the hint in the child "Placeholder" (its
// graphic is enabled while the text is empty).
//
// Scene data: {"type": "InputField", "text": "", "characterLimit": 0,
//              "textComponent": "path", "placeholder": "path"}
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/ui/PointerReceiver.h"

namespace eng {

class Text;
class Graphic;

class InputField : public ComponentT<InputField>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "InputField";

    int characterLimit = 0;  // in characters (UTF-8 code points); 0: no limit
    bool interactable = true;
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    InputField() = default;
    InputField(const InputField& o);

    const std::string& text() const { return text_; }
    void setText(const std::string& t);  // cut to the limit; onValueChanged when it changes
    bool isFocused() const { return focused_; }
    void activate();
    void deactivate();

    int pointerCaps() const override { return kPress | kClick; }
    void onPointerClick(const PointerEvent& e) override;

    void awake() override;
    void update() override;
    void onDisable() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;
    void visitRefs(RefVisitor& v) override;

private:
    void refresh();

    std::string text_;
    bool focused_ = false;
    float caretTime_ = 0;
};

// UTF-8 helpers for the field (exposed for tests).
std::size_t utf8Length(const std::string& s);
std::string utf8Truncate(const std::string& s, std::size_t codePoints);
void utf8PopBack(std::string& s);

}  // namespace eng
