// Small vector and quaternion types for transforms, physics queries and the kit's movement rules.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr float lengthSquared() const { return dot(*this); }
    float length() const { return std::sqrt(lengthSquared()); }
    Vec3 normalized() const {
        float len = length();
        return len > 1e-6f ? *this / len : Vec3{};
    }
    // The same vector with its vertical component removed.
    constexpr Vec3 flat() const { return {x, 0, z}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}

// An angle in degrees brought into (-180, 180].
inline float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

// The unit vector on the ground plane for a heading in degrees (0 along +z, 90 along +x).
inline Vec3 flatForward(float yawDeg) {
    float r = yawDeg * kDegToRad;
    return {std::sin(r), 0, std::cos(r)};
}
// The ground-plane unit vector to the right of someone facing that heading (0: along +x).
inline Vec3 flatRight(float yawDeg) {
    float r = yawDeg * kDegToRad;
    return {std::cos(r), 0, -std::sin(r)};
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

// Unit quaternion; the identity looks down +z with +y up (left-handed, as the scenes are laid out).
struct Quat {
    float w = 1, x = 0, y = 0, z = 0;

    constexpr Quat() = default;
    constexpr Quat(float aw, float ax, float ay, float az) : w(aw), x(ax), y(ay), z(az) {}

    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        float half = degrees * kDegToRad * 0.5f;
        float s = std::sin(half);
        return {std::cos(half), n.x * s, n.y * s, n.z * s};
    }
    // Rotation by z, then x, then y degrees (yaw applied last), the usual order for a character's look.
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
               angleAxis(zDeg, Vec3::forward());
    }
    // The rotation whose forward axis points along `forward`, keeping `up` as near vertical as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    constexpr Quat operator*(Quat o) const {
        return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
    }
    Vec3 rotate(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = q.cross(v) * 2.0f;
        return v + t * w + q.cross(t);
    }
    constexpr Quat inverse() const { return {w, -x, -y, -z}; }
    Quat normalized() const {
        float n = std::sqrt(w * w + x * x + y * y + z * z);
        return n > 1e-9f ? Quat{w / n, x / n, y / n, z / n} : Quat{};
    }
    Vec3 forward() const { return rotate(Vec3::forward()); }
    Vec3 right() const { return rotate(Vec3::right()); }
    Vec3 up() const { return rotate(Vec3::up()); }
    // Heading about the vertical axis in degrees, 0 along +z, 90 along +x.
    float yawDegrees() const {
        Vec3 f = forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
    bool nearlyEquals(Quat o, float eps = 1e-4f) const {
        float d = std::fabs(w * o.w + x * o.x + y * o.y + z * o.z);
        return d > 1.0f - eps;
    }
};

inline Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() < 1e-12f) return {};
    Vec3 r = up.cross(f).normalized();
    if (r.lengthSquared() < 1e-12f) r = Vec3::right();
    Vec3 u = f.cross(r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
    }
    return q.normalized();
}

}  // namespace engine
