/*
 * Builds local shapes from sizes, points or radii and turns away values that later geometry could
 * not use. Box and Circle answer bad input with an empty shape, while Polygon returns nothing and
 * can give a reason. The triangles are cut from a Box, so its checks serve them too. Whichever way
 * a polygon is built, its vertices are stored counter-clockwise, which PlaceShape relies on for
 * outward normals.
 */
#include "platform/physics/shape.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

Shape Shape::Box(Vec2 size, Vec2 offset) {
  // The comparison is negated so that a NaN size fails it too; infinite sizes fall to Finite.
  if (!(size.x > 0.0f && size.y > 0.0f) || !Finite(size) || !Finite(offset)) return {};
  const float hx = size.x * 0.5f;
  const float hy = size.y * 0.5f;
  Shape s;
  s.type_ = Type::kPolygon;
  s.count_ = 4;
  s.vertices_[0] = {offset.x - hx, offset.y - hy};
  s.vertices_[1] = {offset.x + hx, offset.y - hy};
  s.vertices_[2] = {offset.x + hx, offset.y + hy};
  s.vertices_[3] = {offset.x - hx, offset.y + hy};
  return s;
}

std::optional<Shape> Shape::Polygon(std::span<const Vec2> points, Vec2 offset, std::string* error) {
  const int n = static_cast<int>(points.size());
  if (n < 3 || n > kMaxPolygonVertices) {
    SetError(error, "polygon needs 3 to 8 vertices, got " + std::to_string(n));
    return std::nullopt;
  }
  if (!Finite(offset)) {
    SetError(error, "polygon offset is not finite");
    return std::nullopt;
  }
  Shape s;
  s.type_ = Type::kPolygon;
  s.count_ = n;
  for (int i = 0; i < n; ++i) {
    if (!Finite(points[i])) {
      SetError(error, "polygon vertex " + std::to_string(i) + " is not finite");
      return std::nullopt;
    }
    s.vertices_[i] = points[i] + offset;
  }
  float area2 = 0.0f;
  // Twice the signed area, negative for a clockwise outline: (0,0), (0,1), (1,0) sums to -1 and is
  // reversed. A zero sum is left to the turn test below.
  for (int i = 0; i < n; ++i) area2 += Cross(s.vertices_[i], s.vertices_[(i + 1) % n]);
  if (area2 < 0.0f) std::reverse(s.vertices_.begin(), s.vertices_.begin() + n);
  // Every turn must be strictly left: this rejects repeats, collinear runs and dents.
  for (int i = 0; i < n; ++i) {
    const Vec2 a = s.vertices_[i];
    const Vec2 b = s.vertices_[(i + 1) % n];
    const Vec2 c = s.vertices_[(i + 2) % n];
    if (!(Cross(b - a, c - b) > 0.0f)) {
      SetError(error, "polygon is not strictly convex at vertex " + std::to_string((i + 1) % n));
      return std::nullopt;
    }
  }
  // A star outline turns left everywhere but winds twice.
  float turning = 0.0f;
  // The turns of a simple convex outline add up to one full circle, about 6.28 radians, and those
  // of a five-pointed star to about 12.57, so a limit of 7 parts them with room for rounding.
  for (int i = 0; i < n; ++i) {
    const Vec2 e0 = s.vertices_[(i + 1) % n] - s.vertices_[i];
    const Vec2 e1 = s.vertices_[(i + 2) % n] - s.vertices_[(i + 1) % n];
    turning += std::atan2(Cross(e0, e1), Dot(e0, e1));
  }
  if (turning > 7.0f) {
    SetError(error, "polygon outline crosses itself");
    return std::nullopt;
  }
  return s;
}

Shape Shape::Circle(float radius, Vec2 offset) {
  if (!(radius >= 0.0f) || !std::isfinite(radius) || !Finite(offset)) return {};
  Shape s;
  s.type_ = Type::kCircle;
  s.center_ = offset;
  s.radius_ = radius;
  return s;
}

Shape Shape::TriangleWithout(Corner missing, Vec2 size, Vec2 offset) {
  Shape box = Box(size, offset);
  if (box.type_ == Type::kEmpty) return box;
  // Box vertices are bottom-left, bottom-right, top-right, top-left.
  int drop = 0;
  switch (missing) {
    case Corner::kBottomLeft:
      drop = 0;
      break;
    case Corner::kBottomRight:
      drop = 1;
      break;
    case Corner::kTopRight:
      drop = 2;
      break;
    case Corner::kTopLeft:
      drop = 3;
      break;
  }
  Shape s;
  s.type_ = Type::kPolygon;
  s.count_ = 3;
  // Leaving one corner out keeps the other three in counter-clockwise order: kTopRight on a 2 by 2
  // box at the origin leaves (-1,-1), (1,-1) and (-1,1).
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i != drop) s.vertices_[k++] = box.vertices_[i];
  }
  return s;
}

Shape Shape::TriangleRB(Vec2 size, Vec2 offset) {
  return TriangleWithout(Corner::kBottomLeft, size, offset);
}
Shape Shape::TriangleLB(Vec2 size, Vec2 offset) {
  return TriangleWithout(Corner::kTopLeft, size, offset);
}
Shape Shape::TriangleLT(Vec2 size, Vec2 offset) {
  return TriangleWithout(Corner::kTopRight, size, offset);
}
Shape Shape::TriangleRT(Vec2 size, Vec2 offset) {
  return TriangleWithout(Corner::kBottomRight, size, offset);
}

// A polygon's farthest point from the origin is a vertex, so edges need no look. A circle reaches
// its centre's distance plus its radius: centre (3,4) with radius 2 gives 7.
float Shape::BoundingRadius() const {
  switch (type_) {
    case Type::kPolygon: {
      float r2 = 0.0f;
      for (int i = 0; i < count_; ++i) r2 = std::max(r2, vertices_[i].SqrLength());
      return std::sqrt(r2);
    }
    case Type::kCircle:
      return center_.Length() + radius_;
    case Type::kEmpty:
      break;
  }
  return 0.0f;
}

}  // namespace zv
