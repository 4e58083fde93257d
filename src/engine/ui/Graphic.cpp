/*
 * Fills graphics, images and texts from scene data. Each derived load runs Graphic::load first for
 * the shared fields, then reads its own; enum fields are given by name and looked up in the tables
 * below.
 */
#include "engine/ui/Graphic.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/SceneData.h"

namespace eng {

namespace {

// A missing or null key leaves the field as it was without a word. A value of the wrong type or an
// unknown name also leaves it, but logs a warning with the object's path. Names must match
// exactly, including case.
template <class E, std::size_t N>
void readEnum(const Json& d, const char* key, E& field, const std::pair<const char*, E> (&names)[N],
              const Component& owner) {
    auto it = d.find(key);
    if (it == d.end() || it->is_null()) return;
    if (!it->is_string()) {
        spdlog::warn("\"{}\": field \"{}\" should be a name", owner.gameObject()->path(), key);
        return;
    }
    std::string v = it->get<std::string>();
    for (auto& [name, value] : names)
        if (v == name) {
            field = value;
            return;
        }
    spdlog::warn("\"{}\": unknown {} \"{}\", keeping the default", owner.gameObject()->path(), key, v);
}

// "Sliced" is accepted and drawn as Simple, so it raises no warning.
constexpr std::pair<const char*, ImageType> kImageTypes[] = {
    {"Simple", ImageType::Simple}, {"Sliced", ImageType::Simple}, {"Filled", ImageType::Filled}};
constexpr std::pair<const char*, FillMethod> kFillMethods[] = {
    {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}};
constexpr std::pair<const char*, TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

}  // namespace

void Graphic::load(const Json& d, SceneLoader&) {
    read(d, "color", color);
    read(d, "raycastTarget", raycastTarget);
}

void Image::load(const Json& d, SceneLoader& loader) {
    Graphic::load(d, loader);
    read(d, "sprite", sprite);
    // "type" names the component in scene data; the image's own type is "imageType".
    readEnum(d, "imageType", type, kImageTypes, *this);
    readEnum(d, "fillMethod", fillMethod, kFillMethods, *this);
    read(d, "fillAmount", fillAmount);
    // Keeps the fraction within 0..1: 1.4 becomes 1 and -0.2 becomes 0.
    if (fillAmount < 0) fillAmount = 0;
    if (fillAmount > 1) fillAmount = 1;
    read(d, "cornerRadius", cornerRadius);
    read(d, "preserveAspect", preserveAspect);
}

void Text::load(const Json& d, SceneLoader& loader) {
    Graphic::load(d, loader);
    read(d, "text", text);
    read(d, "fontSize", fontSize);
    read(d, "bold", bold);
    // Read after "bold" and wins over it when it is a string: "BoldItalic" turns bold on, while
    // "Italic" turns it off even if "bold" was true.
    if (auto it = d.find("fontStyle"); it != d.end() && it->is_string())
        bold = it->get<std::string>().find("Bold") != std::string::npos;
    readEnum(d, "alignment", alignment, kAnchors, *this);
    read(d, "wrap", wrap);
    read(d, "shrinkToFit", shrinkToFit);
    read(d, "outlineColor", outlineColor);
}

}  // namespace eng
