/*
 * Gives points, directions and colours as plain values whose operators work component by
 * component. A Vec2 turns into a Vec3 without a cast, gaining z = 0, while the way back is an
 * explicit xy() that drops z.
 */
#pragma once
// Small single-precision vector types shared by the engine, physics and the game.
// Plain float arithmetic only: the build forbids contraction, so results match across machines.
#include <cmath>

namespace zv {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Compares exactly, with no tolerance: 0 equals -0, and a NaN makes the vectors unequal.
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared, against a squared limit.
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float len = Length();
    // A vector no longer than 1e-5 gives zero instead of being divided by a tiny length, so the
    // result is not always of unit length.
    return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
  }
};

constexpr Vec2 operator*(float s, Vec2 v) {
  return {v.x * s, v.y * s};
}
constexpr float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
// Positive when b lies counterclockwise from a with y up: (1, 0) and (0, 1) give 1, swapped they
// give -1.
constexpr float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
};

// Straight-alpha colour, components 0..1.
struct Color {
  // The defaults make opaque white.
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace zv
