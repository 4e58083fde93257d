#pragma once
// Reading component fields from scene data (JSON). A missing key keeps the
// field's default; vectors are arrays [x, y, z]; colours are "#rrggbb",
// "#rrggbbaa" or [r, g, b, a] in 0..1.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace eng {

using Json = nlohmann::json;

inline void readField(const Json& j, float& v) { v = j.get<float>(); }
inline void readField(const Json& j, double& v) { v = j.get<double>(); }
inline void readField(const Json& j, int& v) { v = j.get<int>(); }
inline void readField(const Json& j, long& v) { v = j.get<long>(); }  // std::int64_t here
inline void readField(const Json& j, long long& v) { v = j.get<long long>(); }
inline void readField(const Json& j, bool& v) { v = j.get<bool>(); }
inline void readField(const Json& j, std::string& v) { v = j.get<std::string>(); }
inline void readField(const Json& j, Vec2& v) { v = {j.at(0).get<float>(), j.at(1).get<float>()}; }
inline void readField(const Json& j, Vec3& v) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}
void readField(const Json& j, Color& v);
template <class T>
void readField(const Json& j, std::vector<T>& v) {
    v.clear();
    for (auto& e : j) {
        T t{};
        readField(e, t);
        v.push_back(std::move(t));
    }
}

// Reads data[key] into field when present.
template <class T>
void read(const Json& data, const char* key, T& field) {
    if (auto it = data.find(key); it != data.end() && !it->is_null()) readField(*it, field);
}

Color parseColor(const std::string& text);

}  // namespace eng
