/*
 * Turns a local shape and a transform into world-space geometry for the exact tests, with a box
 * and an enclosing circle for rejecting far colliders early. Circles take a short path; polygons
 * are placed, put back in counter-clockwise order, checked for area and then given normals and
 * bounds. Input that cannot be placed yields a default WorldShape.
 */
#include "platform/physics/world_shape.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

bool Finite(const Transform2D& t) {
  return std::isfinite(t.position.x) && std::isfinite(t.position.y) && std::isfinite(t.rotation) &&
         std::isfinite(t.scale.x) && std::isfinite(t.scale.y);
}

// Slack on the enclosing circle so that rounding never rejects a real contact.
float Inflate(float r) {
  // The added constant keeps some slack even when the radius is 0, where the factor alone gives
  // none.
  return r * 1.0001f + 1e-6f;
}

}  // namespace

WorldShape PlaceShape(const Shape& shape, const Transform2D& transform) {
  WorldShape w;
  if (shape.type() == Shape::Type::kEmpty || !Finite(transform)) return w;
  const Rotation2D rot = Rotation2D::FromDegrees(transform.rotation);
  const Vec2 s = transform.scale;
  auto place = [&](Vec2 v) { return transform.position + rot.Apply({v.x * s.x, v.y * s.y}); };

  if (shape.type() == Shape::Type::kCircle) {
    w.type = Shape::Type::kCircle;
    w.center = place(shape.center());
    // A circle stays round under uneven scale and takes the larger factor: radius 1 with scale (2,
    // -3) becomes 3.
    w.radius = shape.radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    w.bound_center = w.center;
    w.bound_radius = Inflate(w.radius);
    w.bounds = {{w.center.x - w.radius, w.center.y - w.radius},
                {w.center.x + w.radius, w.center.y + w.radius}};
    return w;
  }

  const int n = shape.vertex_count();
  const auto local = shape.vertices();
  for (int i = 0; i < n; ++i) w.vertices[i] = place(local[i]);
  // A mirroring scale turns the winding round.
  if ((s.x < 0.0f) != (s.y < 0.0f)) std::reverse(w.vertices.begin(), w.vertices.begin() + n);
  float area2 = 0.0f;
  for (int i = 0; i < n; ++i) area2 += Cross(w.vertices[i], w.vertices[(i + 1) % n]);
  // A zero scale on one axis flattens the outline to no area; the negated test also catches NaN. A
  // fresh value is returned because w is already partly filled.
  if (!(area2 > 0.0f)) return WorldShape{};
  for (int i = 0; i < n; ++i) {
    const Vec2 e = w.vertices[(i + 1) % n] - w.vertices[i];
    const float len = e.Length();
    if (!(len > 0.0f)) return WorldShape{};
    // For a counter-clockwise outline this points outward: a bottom edge running along (1, 0) gets
    // (0, -1). The length test above keeps the division from meeting zero.
    w.normals[i] = {e.y / len, -e.x / len};
  }
  w.type = Shape::Type::kPolygon;
  w.count = n;
  Vec2 lo = w.vertices[0];
  Vec2 hi = w.vertices[0];
  for (int i = 1; i < n; ++i) {
    lo = {std::min(lo.x, w.vertices[i].x), std::min(lo.y, w.vertices[i].y)};
    hi = {std::max(hi.x, w.vertices[i].x), std::max(hi.y, w.vertices[i].y)};
  }
  w.bounds = {lo, hi};
  w.bound_center = w.bounds.center();
  float r2 = 0.0f;
  // The circle is centred on the box's middle, so its radius must reach the farthest vertex from
  // there.
  for (int i = 0; i < n; ++i) r2 = std::max(r2, (w.vertices[i] - w.bound_center).SqrLength());
  w.bound_radius = Inflate(std::sqrt(r2));
  return w;
}

}  // namespace zv
