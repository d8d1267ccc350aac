/*
 * Value types for points, directions and colours, with the scalar helpers that go with them.
 * Operators work component by component and return new values, and the compound forms are built on
 * the binary ones. Ranges are mostly left to the caller: division does not test its divisor and
 * interpolation does not clamp t, while Normalized does guard against tiny lengths.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison without a tolerance: 0 equals -0, and a vector holding NaN differs from
    // itself.
    constexpr bool operator==(const Vector2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared, as long as the limit is squared too.
    constexpr float SqrLength() const { return x * x + y * y; }
    // Zero vector when the length is at most 0.00001, as the game's direction maths expects.
    Vector2 Normalized() const {
        float len = Length();
        return len > 1e-5f ? Vector2{x / len, y / len} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise.
    static constexpr float Cross(Vector2 o, Vector2 a, Vector2 b) {
        // With o (0,0), a (1,0) and b (0,1) this is 1 * 1 - 0 * 0 = 1, a counter-clockwise turn.
        // Points on one line give 0, apart from rounding.
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
    // A t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15. At t = 1 rounding may leave
    // the result slightly off b.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected and lands at z = 0.
    constexpr Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float len = Length();
        // Same cut-off as in Vector2: a shorter vector has no dependable direction and becomes
        // zero.
        return len > 1e-5f ? Vector3{x / len, y / len, z / len} : Vector3{};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Multiplies matching components; Node::lossyScale combines the scales along the parent chain
    // with it.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// RGBA, each channel 0..1.
struct Color {
    // A default colour is opaque white, which leaves things unchanged when used as a multiplier.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    // Alpha is scaled along with the colour, so White() * 0.5f is a half-transparent grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }
    // 0xRRGGBB with a separate alpha.
    static constexpr Color FromHex(unsigned rgb, float alpha = 1.0f) {
        // Each channel is shifted down, masked to 8 bits and divided by 255: 0xFF8000 gives 1, 128
        // / 255 (about 0.502) and 0. Bits above the lowest 24 are ignored.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {
constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.295776f;

// Expects lo not above hi. Needs only operator<, and a NaN passes through unchanged because both
// comparisons are false.
template <class T>
constexpr T Clamp(T v, T lo, T hi) {
    return v < lo ? lo : (hi < v ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// One NaN or infinite component is enough to make this false.
inline bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace math

}  // namespace engine
