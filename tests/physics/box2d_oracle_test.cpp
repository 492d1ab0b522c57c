// Random casts checked against Box2D, which shares no code with the queries under test.
//
// Box2D's GJK distance b2Distance gives the gap g(t) between the swept circle's centre and a
// collider; g is convex along a straight sweep, so the first contact is found by a minimum
// search and a bisection to g = radius. Line casts are also checked against b2World::RayCast,
// within 1e-4 on circles, whose ray test in Box2D loses digits to its b*b - c discriminant.
//
// Tolerances, in world units on a scene about 8 units across, single precision:
//   distance within 2e-5 (for line casts: the fraction times the length), contact point within
//   2e-5, normal within 2e-4 (as a unit-vector difference).
// Contacts at a glancing angle (|direction . normal| < 0.02) are ill-conditioned in distance
// for any method; for them the distance is checked by the gap at the reported centroid
// instead (within 2e-5 of the radius). Cases within 1e-5 of touching or missing, where
// the two answers may rightly differ, are counted and left out of the hit/no-hit agreement.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "physics_test_util.h"
#include "platform/physics/physics_world.h"

namespace zv {
namespace {

constexpr float kDistanceTol = 2e-5f;
constexpr float kPointTol = 2e-5f;
constexpr float kNormalTol = 2e-4f;
constexpr float kGlancing = 0.02f;
constexpr float kCircleRayTol = 1e-4f;
constexpr float kAmbiguous = 1e-5f;

using test::Random;

// One collider as both sides see it: local vertices already scaled, Box2D placing them by
// rotation and translation.
struct Body {
  Collider* collider = nullptr;
  bool circle = false;
  std::vector<b2Vec2> vertices;  // polygon, scaled local
  b2Vec2 center;                 // circle, scaled local
  float radius = 0.0f;
  b2Transform xf;
  b2Fixture* fixture = nullptr;
};

Shape RandomShape(Random& rng) {
  const Vec2 offset{rng.Float(-0.3f, 0.3f), rng.Float(-0.3f, 0.3f)};
  const Vec2 size{rng.Float(0.2f, 1.5f), rng.Float(0.2f, 1.5f)};
  switch (rng.Int(0, 7)) {
    case 0:
      return Shape::Box(size, offset);
    case 1:
      return Shape::TriangleRB(size, offset);
    case 2:
      return Shape::TriangleLB(size, offset);
    case 3:
      return Shape::TriangleLT(size, offset);
    case 4:
      return Shape::TriangleRT(size, offset);
    case 5:
      return Shape::Circle(rng.Float(0.05f, 0.8f), offset);
    default:
      break;
  }
  // Points on an ellipse at increasing angles are in convex position.
  const int n = rng.Int(3, 9);
  std::vector<Vec2> points;
  const float step = 6.2831853f / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    const float a = step * (static_cast<float>(i) + rng.Float(0.0f, 0.6f));
    points.push_back(Vec2{std::cos(a) * size.x, std::sin(a) * size.y} * 0.7f);
  }
  auto polygon = Shape::Polygon(points, offset);
  return polygon ? *polygon : Shape::Box(size, offset);
}

class Scene {
 public:
  explicit Scene(Random& rng) : b2world_(b2Vec2(0.0f, 0.0f)) {
    const int count = rng.Int(4, 16);
    for (int i = 0; i < count; ++i) {
      Body body;
      const Shape shape = RandomShape(rng);
      Transform2D t;
      t.position = {rng.Float(-3, 3), rng.Float(-3, 3)};
      t.rotation =
          rng.Int(0, 4) == 0 ? 90.0f * static_cast<float>(rng.Int(0, 4)) : rng.Float(-180, 180);
      t.scale = {rng.Float(0.5f, 1.5f), rng.Float(0.5f, 1.5f)};
      if (rng.Int(0, 5) == 0) t.scale.x = -t.scale.x;
      if (rng.Int(0, 2) == 0) t.scale.y = t.scale.x;  // uniform
      ColliderDef def;
      def.shape = shape;
      def.transform = t;
      body.collider = world_.CreateCollider(def);

      // Box2D gets the angle the same way our transform does.
      const Rotation2D rot = Rotation2D::FromDegrees(t.rotation);
      body.xf.p.Set(t.position.x, t.position.y);
      body.xf.q.s = rot.s;
      body.xf.q.c = rot.c;
      b2BodyDef bd;
      bd.position = body.xf.p;
      bd.angle = std::atan2(rot.s, rot.c);
      b2Body* b = b2world_.CreateBody(&bd);
      b->SetTransform(body.xf.p, bd.angle);
      if (shape.type() == Shape::Type::kCircle) {
        body.circle = true;
        body.center.Set(shape.center().x * t.scale.x, shape.center().y * t.scale.y);
        body.radius = shape.radius() * std::max(std::fabs(t.scale.x), std::fabs(t.scale.y));
        b2CircleShape cs;
        cs.m_p = body.center;
        cs.m_radius = body.radius;
        body.fixture = b->CreateFixture(&cs, 0.0f);
      } else {
        for (Vec2 v : shape.vertices())
          body.vertices.emplace_back(v.x * t.scale.x, v.y * t.scale.y);
        b2PolygonShape ps;
        ps.Set(body.vertices.data(), static_cast<int32>(body.vertices.size()));
        body.fixture = b->CreateFixture(&ps, 0.0f);
      }
      // The fixture's own transform is the one RayCast uses; keep b2Distance on it too.
      body.xf = b->GetTransform();
      bodies_.push_back(std::move(body));
    }
  }

  PhysicsWorld& world() { return world_; }
  b2World& b2world() { return b2world_; }
  const std::vector<Body>& bodies() const { return bodies_; }
  const Body* Find(const Collider* c) const {
    for (const Body& b : bodies_) {
      if (b.collider == c) return &b;
    }
    return nullptr;
  }

 private:
  PhysicsWorld world_;
  b2World b2world_;
  std::vector<Body> bodies_;
};

// Box2D's view of the gap between a point and a body, with the nearest surface point.
struct Gap {
  float distance;
  b2Vec2 on_body;
};

Gap GapTo(const Body& body, b2Vec2 p) {
  b2DistanceInput in;
  if (body.circle) {
    in.proxyA.Set(&body.center, 1, body.radius);
  } else {
    in.proxyA.Set(body.vertices.data(), static_cast<int32>(body.vertices.size()), 0.0f);
  }
  const b2Vec2 origin(0.0f, 0.0f);
  in.proxyB.Set(&origin, 1, 0.0f);
  in.transformA = body.xf;
  in.transformB.Set(p, 0.0f);
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  return {out.distance, out.pointA};
}

b2Vec2 At(Vec2 o, Vec2 d, double t) {
  return b2Vec2(static_cast<float>(o.x + d.x * t), static_cast<float>(o.y + d.y * t));
}

// First contact of a circle swept from o along unit d over [0, len], by Box2D's distances.
struct Expected {
  enum Kind { kMiss, kOverlap, kHit, kAmbiguous } kind = kMiss;
  double t = 0.0;
  b2Vec2 point;
  b2Vec2 normal;
};

Expected Only(Expected::Kind kind) {
  Expected e;
  e.kind = kind;
  return e;
}

Expected Oracle(const Body& body, Vec2 o, float r, Vec2 d, float len) {
  Expected e;
  const Gap g0 = GapTo(body, At(o, d, 0.0));
  if (std::fabs(g0.distance - r) <= kAmbiguous) return Only(Expected::kAmbiguous);
  if (g0.distance < r) {
    e.kind = Expected::kOverlap;
    e.point = g0.on_body;
    return e;
  }
  // Golden-section search for the nearest approach.
  double lo = 0.0, hi = len;
  const double k = 0.6180339887498949;
  double a = hi - k * (hi - lo), b = lo + k * (hi - lo);
  float fa = GapTo(body, At(o, d, a)).distance, fb = GapTo(body, At(o, d, b)).distance;
  for (int i = 0; i < 80; ++i) {
    if (fa <= r || fb <= r) break;
    if (fa < fb) {
      hi = b, b = a, fb = fa, a = hi - k * (hi - lo), fa = GapTo(body, At(o, d, a)).distance;
    } else {
      lo = a, a = b, fa = fb, b = lo + k * (hi - lo), fb = GapTo(body, At(o, d, b)).distance;
    }
  }
  double inside = -1.0;
  float min_gap = std::min(fa, fb);
  if (fa <= r)
    inside = a;
  else if (fb <= r)
    inside = b;
  const float f_end = GapTo(body, At(o, d, len)).distance;
  if (inside < 0.0 && f_end <= r) inside = len;
  min_gap = std::min(min_gap, f_end);
  if (inside < 0.0) {
    return Only(min_gap - r <= kAmbiguous ? Expected::kAmbiguous : Expected::kMiss);
  }
  if (r > 0.0f && r - min_gap <= kAmbiguous && inside != len) return Only(Expected::kAmbiguous);
  double t0 = 0.0, t1 = inside;
  for (int i = 0; i < 80; ++i) {
    const double m = 0.5 * (t0 + t1);
    (GapTo(body, At(o, d, m)).distance <= r ? t1 : t0) = m;
  }
  if (r == 0.0f) {
    // A line that only nicks a corner: too short a chord to call.
    double in = inside, out = len;
    if (GapTo(body, At(o, d, len)).distance > 0.0f) {
      for (int i = 0; i < 80; ++i) {
        const double m = 0.5 * (in + out);
        (GapTo(body, At(o, d, m)).distance <= 0.0f ? in : out) = m;
      }
    }
    if (out - t1 < 1e-4) return Only(Expected::kAmbiguous);
  }
  // A contact right at the cast's end may rightly fall either side of it.
  if (std::fabs(t1 - len) <= kAmbiguous) return Only(Expected::kAmbiguous);
  e.kind = Expected::kHit;
  e.t = t1;
  const b2Vec2 c = At(o, d, t1);
  const Gap g = GapTo(body, c);
  e.point = g.on_body;
  e.normal = c - g.on_body;
  e.normal.Normalize();
  return e;
}

float Diff(Vec2 a, b2Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

TEST(Box2dOracleTest, TenThousandRandomCircleCasts) {
  Random rng(20240611);
  std::vector<CastHit> hits;
  int casts = 0, compared_hits = 0, overlaps = 0, ambiguous = 0, glancing = 0;
  float worst_distance = 0, worst_normal = 0, worst_point = 0;
  while (casts < 10000) {
    Scene scene(rng);
    for (int i = 0; i < 100; ++i, ++casts) {
      const Vec2 o{rng.Float(-4, 4), rng.Float(-4, 4)};
      const float r = rng.Float(0.01f, 0.3f);
      const float angle = rng.Float(-3.14159f, 3.14159f);
      const Vec2 d{std::cos(angle), std::sin(angle)};
      const float len = rng.Float(0.5f, 8.0f);
      scene.world().CircleCastAll(o, r, d, len, kAllLayers, hits);
      const Vec2 unit = d / d.Length();
      for (size_t h = 1; h < hits.size(); ++h) ASSERT_LE(hits[h - 1].distance, hits[h].distance);

      for (const Body& body : scene.bodies()) {
        const Expected e = Oracle(body, o, r, unit, len);
        const CastHit* mine = nullptr;
        for (const CastHit& h : hits) {
          if (h.collider == body.collider) mine = &h;
        }
        SCOPED_TRACE(testing::Message()
                     << "cast " << casts << " origin " << o.x << "," << o.y << " r " << r << " dir "
                     << unit.x << "," << unit.y << " len " << len);
        switch (e.kind) {
          case Expected::kAmbiguous:
            ++ambiguous;
            break;
          case Expected::kMiss:
            EXPECT_EQ(mine, nullptr);
            break;
          case Expected::kOverlap: {
            ++overlaps;
            ASSERT_NE(mine, nullptr);
            EXPECT_EQ(mine->distance, 0.0f);
            EXPECT_EQ(mine->centroid, o);
            const Gap g = GapTo(body, b2Vec2(o.x, o.y));
            if (g.distance > 1e-4f) {  // outside: nearest point and way out are defined
              b2Vec2 way = b2Vec2(o.x, o.y) - g.on_body;
              way.Normalize();
              EXPECT_LT(Diff(mine->point, g.on_body), kPointTol);
              EXPECT_LT(Diff(mine->normal, way), kNormalTol);
            }
            break;
          }
          case Expected::kHit: {
            ++compared_hits;
            ASSERT_NE(mine, nullptr);
            const float facing = std::fabs(unit.x * e.normal.x + unit.y * e.normal.y);
            const Gap at_mine = GapTo(body, b2Vec2(mine->centroid.x, mine->centroid.y));
            EXPECT_NEAR(at_mine.distance, r, kDistanceTol);
            EXPECT_NEAR(mine->fraction, mine->distance / len, 1e-6f);
            EXPECT_LT(Diff(mine->centroid - (o + unit * mine->distance), b2Vec2(0, 0)), 1e-5f);
            EXPECT_NEAR((mine->centroid - mine->point).Length(), r, kPointTol);
            if (facing < kGlancing) {
              ++glancing;
              break;
            }
            const float dd = std::fabs(mine->distance - static_cast<float>(e.t));
            const float dn = Diff(mine->normal, e.normal);
            const float dp = Diff(mine->point, e.point);
            worst_distance = std::max(worst_distance, dd);
            worst_normal = std::max(worst_normal, dn);
            worst_point = std::max(worst_point, dp);
            EXPECT_LT(dd, kDistanceTol);
            EXPECT_LT(dn, kNormalTol);
            EXPECT_LT(dp, kPointTol);
            break;
          }
        }
      }
    }
  }
  std::printf(
      "circle casts %d: %d hits compared (%d glancing), %d overlaps, %d ambiguous; "
      "worst distance %.3g, normal %.3g, point %.3g\n",
      casts, compared_hits, glancing, overlaps, ambiguous, worst_distance, worst_normal,
      worst_point);
  EXPECT_GT(compared_hits, 4000);
  EXPECT_GT(overlaps, 1000);
  EXPECT_LT(ambiguous, casts / 100);
}

class RayCollector final : public b2RayCastCallback {
 public:
  struct Hit {
    b2Fixture* fixture;
    b2Vec2 normal;
    float fraction;
  };
  std::vector<Hit> hits;
  float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2& normal,
                      float fraction) override {
    hits.push_back({fixture, normal, fraction});
    return 1.0f;  // keep going: all hits
  }
};

TEST(Box2dOracleTest, TenThousandRandomLineCasts) {
  Random rng(77);
  std::vector<CastHit> hits;
  int casts = 0, compared = 0, ambiguous = 0, glancing = 0;
  float worst_distance = 0, worst_normal = 0;
  while (casts < 10000) {
    Scene scene(rng);
    for (int i = 0; i < 100; ++i, ++casts) {
      const Vec2 a{rng.Float(-4, 4), rng.Float(-4, 4)};
      const Vec2 b{rng.Float(-4, 4), rng.Float(-4, 4)};
      if ((b - a).Length() < 0.01f) continue;
      scene.world().LineCastAll(a, b, kAllLayers, hits);
      RayCollector ray;
      scene.b2world().RayCast(&ray, b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
      for (size_t h = 1; h < hits.size(); ++h) ASSERT_LE(hits[h - 1].distance, hits[h].distance);
      const float len = (b - a).Length();
      const Vec2 unit = (b - a) / len;
      for (const Body& body : scene.bodies()) {
        SCOPED_TRACE(testing::Message() << "line " << casts << " " << a.x << "," << a.y << " -> "
                                        << b.x << "," << b.y);
        const CastHit* mine = nullptr;
        for (const CastHit& h : hits) {
          if (h.collider == body.collider) mine = &h;
        }
        // Box2D does not report a shape the ray starts in.
        const float start_gap = GapTo(body, b2Vec2(a.x, a.y)).distance;
        if (start_gap <= kAmbiguous) {
          if (start_gap == 0.0f && body.fixture->TestPoint(b2Vec2(a.x, a.y))) {
            ASSERT_NE(mine, nullptr);
            EXPECT_EQ(mine->distance, 0.0f);
          } else {
            ++ambiguous;
          }
          continue;
        }
        const RayCollector::Hit* theirs = nullptr;
        for (const auto& h : ray.hits) {
          if (h.fixture == body.fixture) theirs = &h;
        }
        // A graze of a corner or a line ending on the surface may rightly go either way.
        const Expected e = Oracle(body, a, 0.0f, unit, len);
        if (e.kind == Expected::kAmbiguous || (theirs == nullptr) != (e.kind == Expected::kMiss)) {
          ++ambiguous;
          continue;
        }
        if (theirs == nullptr) {
          EXPECT_EQ(mine, nullptr);
          continue;
        }
        ASSERT_NE(mine, nullptr);
        ++compared;
        const float facing = std::fabs(Dot(unit, mine->normal));
        if (facing >= kGlancing) {
          const float dd = std::fabs(mine->distance - static_cast<float>(e.t));
          worst_distance = std::max(worst_distance, dd);
          EXPECT_LT(dd, kDistanceTol);
          const float dr = std::fabs(mine->fraction - theirs->fraction) * len;
          EXPECT_LT(dr, body.circle ? kCircleRayTol : kDistanceTol);
        } else {
          ++glancing;
        }
        // A line through a corner has no one normal; compare on faces only.
        if (Diff(mine->point, GapTo(body, b2Vec2(mine->point.x, mine->point.y)).on_body) < 1e-5f) {
          const float dn = Diff(mine->normal, theirs->normal);
          const bool at_corner = [&] {
            for (const b2Vec2& v : body.vertices) {
              if (Diff(mine->point, b2Mul(body.xf, v)) < 1e-3f) return true;
            }
            return false;
          }();
          if (!at_corner && !body.circle) {
            worst_normal = std::max(worst_normal, dn);
            EXPECT_LT(dn, kNormalTol);
          }
        }
      }
    }
  }
  std::printf(
      "line casts %d: %d hits compared (%d glancing), %d ambiguous; worst distance %.3g, "
      "normal %.3g\n",
      casts, compared, glancing, ambiguous, worst_distance, worst_normal);
  EXPECT_GT(compared, 4000);
  EXPECT_LT(ambiguous, casts / 100);
}

}  // namespace
}  // namespace zv
