/*
 * Builds, multiplies, applies and inverts 4x4 matrices. The builders start from the identity that
 * a default Mat4 holds and overwrite just the elements they need; trs then multiplies them into
 * one transform. Elements are stored column by column, so m[12] to m[14] hold the translation, and
 * a product applies its right-hand factor first.
 */
#include "engine/Math.h"

namespace eng {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::rotationEuler(Vec3 deg) {
    float cx = std::cos(deg.x * kDeg2Rad), sx = std::sin(deg.x * kDeg2Rad);
    float cy = std::cos(deg.y * kDeg2Rad), sy = std::sin(deg.y * kDeg2Rad);
    float cz = std::cos(deg.z * kDeg2Rad), sz = std::sin(deg.z * kDeg2Rad);
    Mat4 rx, ry, rz;
    // Each matrix turns about one axis. With y = 90 degrees the forward vector (0, 0, 1) becomes
    // (1, 0, 0), to the right; with x = 90 it becomes (0, -1, 0), downwards.
    rx.at(1, 1) = cx;
    rx.at(1, 2) = -sx;
    rx.at(2, 1) = sx;
    rx.at(2, 2) = cx;
    ry.at(0, 0) = cy;
    ry.at(0, 2) = sy;
    ry.at(2, 0) = -sy;
    ry.at(2, 2) = cy;
    rz.at(0, 0) = cz;
    rz.at(0, 1) = -sz;
    rz.at(1, 0) = sz;
    rz.at(1, 1) = cz;
    return ry * rx * rz;
}

// Scale acts first, then rotation, then translation, so the offset is neither scaled nor turned:
// with t.x = 10, no rotation and scale 2, the point (1, 0, 0) lands at x = 12.
Mat4 Mat4::trs(Vec3 t, Vec3 e, Vec3 s) { return translation(t) * rotationEuler(e) * scaling(s); }

Mat4 Mat4::operator*(const Mat4& o) const {
    // The result needs its own matrix because both operands are still being read while it fills.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += at(rr, k) * o.at(k, c);
            r.at(rr, c) = v;
        }
    return r;
}

// Takes w as 1 and ignores the bottom row, with no divide by w, so it suits affine matrices but
// not perspective ones.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out column 3, so translation has no effect; scale still changes the length.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::inverse() const {
    // General 4x4 inverse by cofactors.
    const float* a = m;
    // Holds the transposed cofactors (the adjugate) in the same column-major layout as m; divided
    // by the determinant they give the inverse.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // Column 0 of this matrix times row 0 of the adjugate gives the determinant without further
    // cofactors.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A near-singular matrix yields the identity, and the caller gets no signal of it. The limit
    // is absolute: a uniform scale of 1e-7 has determinant 1e-21 and already counts as singular.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace eng
