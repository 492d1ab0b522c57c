// CircleCastAll over a full board (11 x 13 bricks of squares and triangles, four walls), next
// to the same query written against Box2D: a broad-phase box query over the sweep, a shape
// cast and a start-overlap test per candidate, hits sorted nearest first.
//
// Cells are 0.64 world units and the ball radius 0.09. Two casts: a motion step (0.2432, the
// step length at this scale) from the open band below the bricks, and an aim cast (19.2)
// from the launch point that crosses the whole board.
//
// The motion step's casts run as the volley's frame runs them: under one transform hold for
// the frame's hundred balls, so each brick's placement is read once a frame
// (BM_CircleCastAll_Step_Ours). Without a hold every cast reads every brick's placement
// first (BM_CircleCastAll_Step_OursUnheld), as the aim cast does.
#include <benchmark/benchmark.h>
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_world.h"

namespace zv {
namespace {

constexpr int kColumns = 11;
constexpr int kRows = 13;
constexpr float kCell = 0.64f;
constexpr float kRadius = 0.09f;
constexpr float kStep = 0.2432f;
constexpr float kAim = 19.2f;
constexpr float kLeft = -kColumns * kCell * 0.5f;
constexpr float kBrickBottom = 4 * kCell;  // four open rows above the floor
constexpr float kTop = kBrickBottom + kRows * kCell;
constexpr int kBrickLayer = 8;

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float Float(float a, float b) {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const uint64_t x = state_ * 0x2545F4914F6CDD1Dull;
    return a + (b - a) * static_cast<float>(x >> 40) / static_cast<float>((1 << 24) - 1);
  }

 private:
  uint64_t state_;
};

struct Cast {
  Vec2 origin;
  Vec2 direction;
  float distance;
};

std::vector<Cast> MakeCasts(bool aim) {
  Random rng(aim ? 2 : 1);
  std::vector<Cast> casts;
  for (int i = 0; i < 1024; ++i) {
    const float a = rng.Float(-83.0f, 83.0f) * (3.14159265f / 180.0f);
    Cast c;
    c.direction = {std::sin(a), std::cos(a)};
    if (aim) {
      c.origin = {rng.Float(-3.0f, 3.0f), 0.2f};  // clear of Box2D's polygon skin too
      c.distance = kAim;
    } else {
      c.origin = {rng.Float(kLeft + 0.1f, -kLeft - 0.1f),
                  rng.Float(kRadius + 0.01f, kBrickBottom - kRadius - 0.01f)};
      c.distance = kStep;
    }
    casts.push_back(c);
  }
  return casts;
}

// Square or one of the four triangles, mixed over the board.
int KindAt(int column, int row) {
  return (column * 7 + row * 3) % 6 < 2 ? 0 : (column + row) % 4 + 1;
}

Shape BrickShape(int kind) {
  const Vec2 size{kCell, kCell};
  switch (kind) {
    case 1:
      return Shape::TriangleRB(size);
    case 2:
      return Shape::TriangleLB(size);
    case 3:
      return Shape::TriangleLT(size);
    case 4:
      return Shape::TriangleRT(size);
    default:
      return Shape::Box(size);
  }
}

struct Wall {
  Vec2 center;
  Vec2 size;
};
const Wall kWalls[] = {
    {{kLeft - kCell * 0.5f, kTop * 0.5f}, {kCell, kTop + 2 * kCell}},
    {{-kLeft + kCell * 0.5f, kTop * 0.5f}, {kCell, kTop + 2 * kCell}},
    {{0.0f, kTop + kCell * 0.5f}, {-2 * kLeft + 2 * kCell, kCell}},
    {{0.0f, -kCell * 0.5f}, {-2 * kLeft + 2 * kCell, kCell}},
};

Vec2 CellCenter(int column, int row) {
  return {kLeft + (column + 0.5f) * kCell, kBrickBottom + (row + 0.5f) * kCell};
}

// Bricks sit on scene nodes, so their placement is read through the owner on every query.
struct BrickOwner final : ColliderOwner {
  Transform2D transform;
  bool IsColliderActive() const override { return true; }
  Transform2D GetColliderTransform() const override { return transform; }
};

struct OurBoard {
  PhysicsWorld world;
  std::vector<std::unique_ptr<BrickOwner>> owners;
  explicit OurBoard(bool owned) {
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        auto owner = std::make_unique<BrickOwner>();
        owner->transform.position = CellCenter(column, row);
        ColliderDef def;
        def.shape = BrickShape(KindAt(column, row));
        if (owned) def.owner = owner.get();
        def.transform = owner->transform;
        def.layer = kBrickLayer;
        world.CreateCollider(def);
        owners.push_back(std::move(owner));
      }
    }
    for (const Wall& w : kWalls) {
      ColliderDef def;
      def.shape = Shape::Box(w.size);
      def.transform.position = w.center;
      def.layer = kBrickLayer;
      world.CreateCollider(def);
    }
  }
};

struct Box2dHit {
  b2Fixture* fixture;
  float lambda;
  b2Vec2 point;
  b2Vec2 normal;
  int order;
};

class Box2dBoard : public b2QueryCallback {
 public:
  Box2dBoard() : world_(b2Vec2(0.0f, 0.0f)) {
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const Shape shape = BrickShape(KindAt(column, row));
        std::vector<b2Vec2> v;
        for (Vec2 p : shape.vertices()) v.emplace_back(p.x, p.y);
        b2PolygonShape ps;
        ps.Set(v.data(), static_cast<int32>(v.size()));
        Add(CellCenter(column, row), ps);
      }
    }
    for (const Wall& w : kWalls) {
      b2PolygonShape ps;
      ps.SetAsBox(w.size.x * 0.5f, w.size.y * 0.5f);
      Add(w.center, ps);
    }
    ball_.m_radius = kRadius;
    hits_.reserve(256);
    candidates_.reserve(256);
  }

  // All hits along the sweep, nearest first.
  const std::vector<Box2dHit>& CircleCastAll(const Cast& c, uint16 mask) {
    hits_.clear();
    candidates_.clear();
    mask_ = mask;
    const b2Vec2 from(c.origin.x, c.origin.y);
    const b2Vec2 to = from + c.distance * b2Vec2(c.direction.x, c.direction.y);
    b2AABB box;
    box.lowerBound = b2Min(from, to) - b2Vec2(kRadius, kRadius);
    box.upperBound = b2Max(from, to) + b2Vec2(kRadius, kRadius);
    world_.QueryAABB(this, box);

    b2Transform ball_xf;
    ball_xf.Set(from, 0.0f);
    b2ShapeCastInput in;
    in.proxyB.Set(&ball_, 0);
    in.transformB = ball_xf;
    in.translationB = to - from;
    for (b2Fixture* f : candidates_) {
      const b2Transform& xf = f->GetBody()->GetTransform();
      const int order = static_cast<int>(reinterpret_cast<uintptr_t>(f->GetUserData().pointer));
      if (b2TestOverlap(f->GetShape(), 0, &ball_, 0, xf, ball_xf)) {
        hits_.push_back({f, 0.0f, from, b2Vec2(0, 0), order});
        continue;
      }
      in.proxyA.Set(f->GetShape(), 0);
      in.transformA = xf;
      b2ShapeCastOutput out;
      if (b2ShapeCast(&out, &in)) hits_.push_back({f, out.lambda, out.point, out.normal, order});
    }
    std::sort(hits_.begin(), hits_.end(), [](const Box2dHit& a, const Box2dHit& b) {
      return a.lambda != b.lambda ? a.lambda < b.lambda : a.order < b.order;
    });
    return hits_;
  }

  bool ReportFixture(b2Fixture* fixture) override {
    if (fixture->GetFilterData().categoryBits & mask_) candidates_.push_back(fixture);
    return true;
  }

 private:
  void Add(Vec2 at, const b2PolygonShape& shape) {
    b2BodyDef bd;
    bd.position.Set(at.x, at.y);
    b2Body* body = world_.CreateBody(&bd);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.filter.categoryBits = 1 << kBrickLayer;
    fd.userData.pointer = static_cast<uintptr_t>(count_++);
    body->CreateFixture(&fd);
  }

  b2World world_;
  b2CircleShape ball_;
  std::vector<b2Fixture*> candidates_;
  std::vector<Box2dHit> hits_;
  uint16 mask_ = 0xFFFF;
  int count_ = 0;
};

// Casts a hold lasts, as the hundred balls of one volley frame.
constexpr size_t kCastsPerHold = 100;

void Ours(benchmark::State& state, bool aim, bool owned = true, bool held = false) {
  OurBoard board(owned);
  const std::vector<Cast> casts = MakeCasts(aim);
  std::vector<CastHit> hits;
  hits.reserve(256);
  size_t i = 0, total = 0, queries = 0;
  std::optional<TransformHold> hold;
  for (auto _ : state) {
    if (held && queries % kCastsPerHold == 0) {
      hold.reset();
      hold.emplace(board.world);
    }
    const Cast& c = casts[i++ & 1023];
    total += board.world.CircleCastAll(c.origin, kRadius, c.direction, c.distance,
                                       LayerBit(kBrickLayer), hits);
    ++queries;
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits_per_cast"] = static_cast<double>(total) / static_cast<double>(queries);
}

void WithBox2d(benchmark::State& state, bool aim) {
  Box2dBoard board;
  const std::vector<Cast> casts = MakeCasts(aim);
  size_t i = 0, total = 0, queries = 0;
  for (auto _ : state) {
    const Cast& c = casts[i++ & 1023];
    const auto& hits = board.CircleCastAll(c, 1 << kBrickLayer);
    total += hits.size();
    ++queries;
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits_per_cast"] = static_cast<double>(total) / static_cast<double>(queries);
}

void BM_CircleCastAll_Step_Ours(benchmark::State& s) {
  Ours(s, false, true, true);
}
void BM_CircleCastAll_Step_OursUnheld(benchmark::State& s) {
  Ours(s, false);
}
void BM_CircleCastAll_Step_Box2d(benchmark::State& s) {
  WithBox2d(s, false);
}
void BM_CircleCastAll_Aim_Ours(benchmark::State& s) {
  Ours(s, true);
}
void BM_CircleCastAll_Aim_Box2d(benchmark::State& s) {
  WithBox2d(s, true);
}
// The same with bricks at fixed places: what reading the owners costs.
void BM_CircleCastAll_Step_OursFixed(benchmark::State& s) {
  Ours(s, false, false);
}

BENCHMARK(BM_CircleCastAll_Step_Ours);
BENCHMARK(BM_CircleCastAll_Step_Box2d);
BENCHMARK(BM_CircleCastAll_Step_OursUnheld);
BENCHMARK(BM_CircleCastAll_Step_OursFixed);
BENCHMARK(BM_CircleCastAll_Aim_Ours);
BENCHMARK(BM_CircleCastAll_Aim_Box2d);

}  // namespace
}  // namespace zv
