/*
 * Turns scene colours, given as hex text or number arrays, into floats; text of another length or
 * without the leading # throws.
 */
#include "engine/SceneData.h"

#include <stdexcept>

namespace eng {

Color parseColor(const std::string& t) {
    if (t.size() != 7 && t.size() != 9) throw std::runtime_error("bad colour \"" + t + "\"");
    if (t[0] != '#') throw std::runtime_error("bad colour \"" + t + "\"");
    unsigned long v = std::stoul(t.substr(1), nullptr, 16);
    if (t.size() == 7) return Color::rgb(static_cast<unsigned>(v));
    // "#ff800040" gives red 1, green 128/255, blue 0 and alpha 64/255.
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f};
}

void readField(const Json& j, Color& v) {
    if (j.is_string()) {
        v = parseColor(j.get<std::string>());
        return;
    }
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

}  // namespace eng
