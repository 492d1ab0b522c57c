#pragma once
#include <array>

#include "platform/physics/bounds.h"
#include "platform/physics/shape.h"
#include "platform/physics/transform2d.h"

namespace zv {

// A shape placed in the world: what the queries test against. Polygons are counter-clockwise
// with unit outward edge normals; normals[i] belongs to the edge from vertices[i] to
// vertices[i + 1].
struct WorldShape {
  // The fields every query reads come first, so that a rejected collider costs one cache line.
  Shape::Type type = Shape::Type::kEmpty;
  int count = 0;
  Vec2 bound_center;  // a circle enclosing the shape, for quick rejection
  float bound_radius = 0.0f;
  Bounds bounds;
  Vec2 center;          // circle centre
  float radius = 0.0f;  // circle radius
  std::array<Vec2, Shape::kMaxPolygonVertices> vertices{};
  std::array<Vec2, Shape::kMaxPolygonVertices> normals{};
};

// Scale, rotate and move a local shape. A transform that squashes a polygon flat or is not
// finite gives an empty world shape.
WorldShape PlaceShape(const Shape& shape, const Transform2D& transform);

}  // namespace zv
