/*
 * Supplies the float value types and inline arithmetic that the matrix code builds on. Vectors
 * combine through operators and free functions that return new values, and Mat4 carries points and
 * directions through transforms. Two vectors are multiplied by the named functions mul, dot and
 * cross, since operator* takes a scalar.
 */
#pragma once
// Small vector and matrix types. The world is left-handed like most game
// engines: x right, y up, z forward (away from the viewer); angles in degrees.
#include <cmath>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison per component: there is no tolerance, and a NaN component makes a value
    // unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

constexpr Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of arguments sets the sign: (1, 0, 0) and (0, 1, 0) yield (0, 0, 1), swapped they
// yield (0, 0, -1).
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
inline Vec3 normalize(Vec3 v) {
    float l = length(v);
    // A zero or tiny vector gives the zero vector instead of a division by almost nothing; so does
    // a NaN length, for which the comparison is false.
    return l > 1e-12f ? v / l : Vec3{};
}
constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// t is not clamped, so values outside 0 to 1 extrapolate: from 10 to 20 with t = 1.5 gives 25.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Reads 0xRRGGBB and ignores higher bits; 0xff8000 gives 1, about 0.502 and 0.
    static constexpr Color rgb(unsigned hex, float alpha = 1.0f) {
        return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
    }
};

// Column-major 4x4 matrix acting on column vectors.
struct Mat4 {
    // Starts as the identity, which the builders and the singular case of inverse rely on.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Row 0 of column 3 is m[3 * 4 + 0] = m[12], the x translation.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 scaling(Vec3 s);
    // Rotation about z, then x, then y (the usual Euler order of game engines).
    static Mat4 rotationEuler(Vec3 degrees);
    static Mat4 trs(Vec3 t, Vec3 eulerDegrees, Vec3 s);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    Mat4 inverse() const;
    Vec3 translationPart() const { return {m[12], m[13], m[14]}; }
};

}  // namespace eng
