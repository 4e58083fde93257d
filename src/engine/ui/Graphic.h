#pragma once
// Visible interface elements. Every graphic needs a RectTransform on its object;
// children draw over their parent, later siblings over earlier ones.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // takes part in "is the pointer over the interface"
    // Multiplied into the colour when drawn; widgets use it for their pressed and
    // disabled looks so that they never overwrite the colour the game sets.
    Color tint{1, 1, 1, 1};

    Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

    void load(const nlohmann::json& data, SceneLoader& loader) override;

    // Screen clip of the last eng::ui::graphicsInDrawOrder (a RectMask2D above it).
    bool clipped() const { return clipped_; }
    const Rect& clipRect() const { return clipRect_; }

private:
    friend struct UiQueryAccess;
    bool clipped_ = false;
    Rect clipRect_;  // pixels, top-left origin: x, y of the top-left corner, w, h
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentT<Image, Graphic> {
public:
    static constexpr const char* kTypeName = "Image";

    // A sprite name: a registered generated image or a PNG under assets/Sprites.
    // Empty draws a plain rectangle of the colour.
    std::string sprite;
    ImageType type = ImageType::Simple;  // scene data: "imageType": "Simple" | "Filled"
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;    // 0..1, for Filled images
    float cornerRadius = 0.0f;  // canvas units; rounded rectangle when > 0 and no sprite
    bool preserveAspect = false;

    void load(const nlohmann::json& data, SceneLoader& loader) override;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public ComponentT<Text, Graphic> {
public:
    static constexpr const char* kTypeName = "Text";

    std::string text;        // UTF-8
    float fontSize = 28.0f;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;                // wrap at the rectangle's width
    bool shrinkToFit = true;         // smaller font rather than overflow the rectangle
    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline

    void load(const nlohmann::json& data, SceneLoader& loader) override;
};

}  // namespace eng
