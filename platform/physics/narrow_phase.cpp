#include "platform/physics/narrow_phase.h"

#include <cmath>
#include <limits>

namespace zv {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Nearest point of a polygon's outline to p. normal points out of the polygon; for a point
// outside, from the outline towards p.
struct Nearest {
  Vec2 point;
  Vec2 normal;
  float sqr_distance = 0.0f;  // 0 when p is inside or on the outline
  bool inside = false;
};

// How far p lies out of the polygon along the face it lies farthest out of (at most 0 inside),
// and that face.
struct Separation {
  float distance = -kInf;
  int face = 0;
};

Separation SeparationOf(const WorldShape& s, Vec2 p) {
  Separation r;
  for (int i = 0; i < s.count; ++i) {
    const float sep = Dot(p - s.vertices[i], s.normals[i]);
    if (sep > r.distance) {
      r.distance = sep;
      r.face = i;
    }
  }
  return r;
}

// Whether a circle of radius r round p is so far out of the polygon that the nearest point
// need not be looked for: the outline lies at least the separation away from p, and the
// margin is hundreds of times what rounding can move either.
bool ClearlyApart(const WorldShape& s, Vec2 p, float r, const Separation& sep) {
  const float scale = std::fabs(p.x) + std::fabs(p.y) + std::fabs(s.bound_center.x) +
                      std::fabs(s.bound_center.y) + s.bound_radius + r;
  return sep.distance > r + scale * 1e-4f + 1e-6f;
}

Nearest NearestOnPolygon(const WorldShape& s, Vec2 p, const Separation& sep) {
  const int n = s.count;
  const int deepest = sep.face;
  const float max_sep = sep.distance;
  Nearest r;
  if (max_sep <= 0.0f) {
    // Inside: the way out is through the face of least penetration.
    r.inside = true;
    r.normal = s.normals[deepest];
    r.point = p - r.normal * max_sep;
    return r;
  }
  r.sqr_distance = kInf;
  for (int i = 0; i < n; ++i) {
    const Vec2 a = s.vertices[i];
    if (Dot(p - a, s.normals[i]) <= 0.0f) continue;
    const Vec2 e = s.vertices[(i + 1) % n] - a;
    float u = Dot(p - a, e) / Dot(e, e);
    bool on_face = true;
    if (!(u > 0.0f)) {
      u = 0.0f;
      on_face = false;
    } else if (!(u < 1.0f)) {
      u = 1.0f;
      on_face = false;
    }
    const Vec2 q = on_face ? a + e * u : (u == 0.0f ? a : s.vertices[(i + 1) % n]);
    const float d2 = (p - q).SqrLength();
    if (d2 < r.sqr_distance) {
      r.sqr_distance = d2;
      r.point = q;
      if (on_face) {
        r.normal = s.normals[i];
      } else {
        const float len = std::sqrt(d2);
        r.normal = len > 0.0f ? (p - q) / len : s.normals[i];
      }
    }
  }
  return r;
}

// Unit vector from -> to, or fallback when they coincide.
Vec2 UnitOr(Vec2 v, Vec2 fallback) {
  const float len = v.Length();
  if (len > 0.0f && std::isfinite(len)) {
    const Vec2 u = v / len;
    if (u.SqrLength() > 0.5f) return u;
  }
  return fallback;
}

// For a vertex met by a zero-radius sweep: the neighbouring face that looks most against the
// direction.
Vec2 VertexFaceNormal(const WorldShape& s, int vertex, Vec2 d) {
  const Vec2 before = s.normals[(vertex + s.count - 1) % s.count];
  const Vec2 after = s.normals[vertex];
  return Dot(before, d) < Dot(after, d) ? before : after;
}

// Travel t >= 0 along unit d at which a point starting at offset w from a centre first comes
// within reach of it; w must start out of reach. The discriminant comes from the distance
// of closest approach rather than b*b - c, which loses most digits for a small reach far
// away; the near root is c / q, which does not cancel.
bool SweepToPoint(Vec2 w, float reach, Vec2 d, float& t) {
  const float b = Dot(w, d);
  if (!(b < 0.0f)) return false;
  const Vec2 miss = w - d * b;
  const float disc = (reach - miss.Length()) * (reach + miss.Length());
  if (disc < 0.0f) return false;
  const float c = (w.Length() - reach) * (w.Length() + reach);
  t = c / (-b + std::sqrt(disc));
  return true;
}

bool CastPolygon(const WorldShape& s, Vec2 o, float r, Vec2 d, float max_t, Contact& out) {
  const Separation sep = SeparationOf(s, o);
  if (!ClearlyApart(s, o, r, sep)) {
    const Nearest near = NearestOnPolygon(s, o, sep);
    if (near.inside || near.sqr_distance <= r * r) {
      out.distance = 0.0f;
      out.point = near.point;
      out.normal = near.normal;
      return true;
    }
  }
  const int n = s.count;
  float best = kInf;
  int best_face = -1;
  int best_vertex = -1;
  for (int i = 0; i < n; ++i) {
    const float dn = Dot(d, s.normals[i]);
    if (!(dn < 0.0f)) continue;
    const Vec2 a = s.vertices[i];
    const float sep = Dot(o - a, s.normals[i]);
    if (!(sep > r)) continue;
    const float t = (sep - r) / -dn;
    if (!(t <= max_t) || !(t < best)) continue;
    const Vec2 e = s.vertices[(i + 1) % n] - a;
    const float u = Dot(o + d * t - a, e) / Dot(e, e);
    if (u >= 0.0f && u <= 1.0f) {
      best = t;
      best_face = i;
    }
  }
  for (int i = 0; i < n; ++i) {
    float t = 0.0f;
    if (!SweepToPoint(o - s.vertices[i], r, d, t)) continue;
    if (t <= max_t && t < best) {
      best = t;
      best_face = -1;
      best_vertex = i;
    }
  }
  if (best_face < 0 && best_vertex < 0) return false;
  const Vec2 centroid = o + d * best;
  out.distance = best;
  if (best_face >= 0) {
    out.normal = s.normals[best_face];
    out.point = centroid - out.normal * r;
  } else {
    out.point = s.vertices[best_vertex];
    out.normal = UnitOr(centroid - out.point, VertexFaceNormal(s, best_vertex, d));
  }
  return true;
}

bool CastCircleShape(const WorldShape& s, Vec2 o, float r, Vec2 d, float max_t, Contact& out) {
  const float reach = r + s.radius;
  const Vec2 w = o - s.center;
  const float c = w.SqrLength() - reach * reach;
  // When the centres coincide there is no way out to prefer: back along the cast, else up.
  const Vec2 fallback = d.SqrLength() > 0.0f ? -d : Vec2{0.0f, 1.0f};
  if (c <= 0.0f) {
    out.distance = 0.0f;
    out.normal = UnitOr(w, fallback);
    out.point = s.center + out.normal * s.radius;
    return true;
  }
  float t = 0.0f;
  if (!SweepToPoint(w, reach, d, t) || !(t <= max_t)) return false;
  out.distance = t;
  out.normal = UnitOr(o + d * t - s.center, fallback);
  out.point = s.center + out.normal * s.radius;
  return true;
}

}  // namespace

bool CastCircle(const WorldShape& shape, Vec2 origin, float radius, Vec2 direction,
                float max_distance, Contact& out) {
  switch (shape.type) {
    case Shape::Type::kPolygon:
      return CastPolygon(shape, origin, radius, direction, max_distance, out);
    case Shape::Type::kCircle:
      return CastCircleShape(shape, origin, radius, direction, max_distance, out);
    case Shape::Type::kEmpty:
      break;
  }
  return false;
}

bool OverlapsCircle(const WorldShape& shape, Vec2 center, float radius) {
  switch (shape.type) {
    case Shape::Type::kPolygon: {
      const Separation sep = SeparationOf(shape, center);
      if (ClearlyApart(shape, center, radius, sep)) return false;
      const Nearest near = NearestOnPolygon(shape, center, sep);
      return near.inside || near.sqr_distance <= radius * radius;
    }
    case Shape::Type::kCircle: {
      const float reach = radius + shape.radius;
      return (center - shape.center).SqrLength() <= reach * reach;
    }
    case Shape::Type::kEmpty:
      break;
  }
  return false;
}

}  // namespace zv
