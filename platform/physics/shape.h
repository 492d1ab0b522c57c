#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>

#include "platform/engine/math.h"

namespace zv {

// Local shape of a collider: a convex polygon of up to kMaxPolygonVertices vertices
// (counter-clockwise, offset already applied) or a circle. An empty shape never collides;
// it is what bad dimensions turn into.
class Shape {
 public:
  enum class Type { kEmpty, kPolygon, kCircle };
  static constexpr int kMaxPolygonVertices = 8;

  Shape() = default;

  // Axis-aligned box of the given full size centred on offset. A size that is not finite
  // and positive on both axes gives an empty shape.
  static Shape Box(Vec2 size, Vec2 offset = {});

  // Convex polygon in either winding. Fails, with a reason in *error, on fewer than 3 or
  // more than 8 vertices, non-finite values, repeated or collinear points, or a concave
  // outline.
  static std::optional<Shape> Polygon(std::span<const Vec2> points, Vec2 offset = {},
                                      std::string* error = nullptr);

  // Circle; a negative or non-finite radius gives an empty shape, 0 a point.
  static Shape Circle(float radius, Vec2 offset = {});

  // The four right triangles of the brick cell, each the cell box of the given size with one
  // corner cut off along the diagonal. The names follow the brick kinds that use them:
  //   TriangleRB: bottom-left corner missing (vertices bottom-right, top-right, top-left)
  //   TriangleLB: top-left corner missing (bottom-left, bottom-right, top-right)
  //   TriangleLT: top-right corner missing (bottom-left, bottom-right, top-left)
  //   TriangleRT: bottom-right corner missing (bottom-left, top-right, top-left)
  enum class Corner { kTopRight, kBottomRight, kBottomLeft, kTopLeft };
  static Shape TriangleWithout(Corner missing, Vec2 size, Vec2 offset = {});
  static Shape TriangleRB(Vec2 size, Vec2 offset = {});
  static Shape TriangleLB(Vec2 size, Vec2 offset = {});
  static Shape TriangleLT(Vec2 size, Vec2 offset = {});
  static Shape TriangleRT(Vec2 size, Vec2 offset = {});

  Type type() const { return type_; }
  int vertex_count() const { return count_; }
  std::span<const Vec2> vertices() const { return {vertices_.data(), static_cast<size_t>(count_)}; }
  Vec2 center() const { return center_; }   // circle centre
  float radius() const { return radius_; }  // circle radius
  // Largest distance of the shape from the local origin.
  float BoundingRadius() const;

 private:
  Type type_ = Type::kEmpty;
  int count_ = 0;
  std::array<Vec2, kMaxPolygonVertices> vertices_{};
  Vec2 center_;
  float radius_ = 0.0f;
};

}  // namespace zv
