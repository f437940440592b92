// A column-major 4x4 matrix: model, view and projection matrices and the projection of world points to
// the reference screen, shared by the frame output and the renderers.
#pragma once

#include <cmath>

#include "platform/engine/math.h"

namespace engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    // Homogeneous transform of a point; returns clip coordinates x, y, z and w.
    void transform(Vec3 p, float out[4]) const {
        for (int r = 0; r < 4; ++r) out[r] = at(r, 0) * p.x + at(r, 1) * p.y + at(r, 2) * p.z + at(r, 3);
    }

    // Translation * rotation * scale.
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        Vec3 ax = q.rotate({1, 0, 0}), ay = q.rotate({0, 1, 0}), az = q.rotate({0, 0, 1});
        r.at(0, 0) = ax.x * s.x, r.at(1, 0) = ax.y * s.x, r.at(2, 0) = ax.z * s.x;
        r.at(0, 1) = ay.x * s.y, r.at(1, 1) = ay.y * s.y, r.at(2, 1) = ay.z * s.y;
        r.at(0, 2) = az.x * s.z, r.at(1, 2) = az.y * s.z, r.at(2, 2) = az.z * s.z;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }
    // The scenes are left-handed (+z forward); GL looks down -z, so the view flips z.
    static Mat4 view(Vec3 eye, Quat q) {
        Vec3 r = q.right(), u = q.up(), f = q.forward();
        Mat4 v;
        v.at(0, 0) = r.x, v.at(0, 1) = r.y, v.at(0, 2) = r.z, v.at(0, 3) = -r.dot(eye);
        v.at(1, 0) = u.x, v.at(1, 1) = u.y, v.at(1, 2) = u.z, v.at(1, 3) = -u.dot(eye);
        v.at(2, 0) = -f.x, v.at(2, 1) = -f.y, v.at(2, 2) = -f.z, v.at(2, 3) = f.dot(eye);
        return v;
    }
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
        float t = 1.0f / std::tan(fovYDegrees * kDegToRad / 2);
        Mat4 p;
        p.at(0, 0) = t / aspect;
        p.at(1, 1) = t;
        p.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
        p.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
        p.at(3, 2) = -1;
        p.at(3, 3) = 0;
        return p;
    }
};

}  // namespace engine
