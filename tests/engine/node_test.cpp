#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "tests/engine/node_walk.h"

namespace zv {
namespace {

struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  std::string id;
  void Note(const char* what) {
    if (log) log->push_back(id + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

TEST(Node, FindResolvesPathsAndTransformsCompose) {
  Engine engine;
  Node* root = engine.scenes().active().CreateRoot("Root");
  Node* a = root->CreateChild("a");
  Node* b = a->CreateChild("b");
  a->set_local_position({10, 0, 0});
  a->set_local_scale({2, 2, 1});
  b->set_local_position({1, 1, 0});
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(root->Find("a/missing"), nullptr);
  EXPECT_EQ(engine.scenes().active().Find("Root/a/b"), b);
  EXPECT_EQ(b->position(), Vec3(12, 2, 0));
  b->set_position({20, 4, 0});
  EXPECT_EQ(b->local_position(), Vec3(5, 2, 0));

  a->set_local_rotation(90.0f);
  b->set_local_position({1, 0, 0});
  Vec3 p = b->position();
  EXPECT_NEAR(p.x, 10.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
}

TEST(Node, LifecycleRunsInOrderAndRefsGoNullOnDestroy) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
  Engine engine;
  Node* n = engine.scenes().active().CreateRoot("n");
  auto* r = n->AddComponent<Recorder>();
  r->log = &log;
  r->id = "r";
  // Awake ran inside AddComponent before the log was set; record the rest.
  engine.Step();
  Ref<Recorder> ref(r);
  Ref<Node> node_ref(n);
  n->SetActive(false);
  engine.Step();
  n->SetActive(true);
  Node::Destroy(n);
  EXPECT_TRUE(ref);  // deferred to the end of the frame
  engine.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(node_ref);
  EXPECT_EQ(log, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate", "r:OnDisable",
                                           "r:OnEnable", "r:Update", "r:LateUpdate", "r:OnDisable",
                                           "r:OnDestroy"}));
}

TEST(Node, InactiveNodeWakesOnFirstActivationAndUpdatesInCreationOrder) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy
  Engine engine;
  Node* n = engine.scenes().active().CreateRoot("n");
  n->SetActive(false);
  auto* first = n->AddComponent<Recorder>();
  first->log = &log;
  first->id = "1";
  Node* m = engine.scenes().active().CreateRoot("m");
  auto* second = m->AddComponent<Recorder>();
  second->log = &log;
  second->id = "2";
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"2:Start", "2:Update", "2:LateUpdate"}));
  log.clear();
  n->SetActive(true);
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"1:Awake", "1:OnEnable", "1:Start", "1:Update",
                                           "2:Update", "1:LateUpdate", "2:LateUpdate"}));
}

// Switches other nodes during its Update, as a controller showing and hiding units does.
struct Switcher : Recorder {
  std::vector<std::pair<Node*, bool>> on_update;
  void Update() override {
    Recorder::Update();
    for (auto [node, active] : on_update) node->SetActive(active);
    on_update.clear();
  }
};

TEST(Node, ComponentsSwitchedDuringAFrameRunOnceInCreationOrder) {
  std::vector<std::string> log;
  Engine engine;
  auto make = [&](const char* id) {
    Node* n = engine.scenes().active().CreateRoot(id);
    auto* r = n->AddComponent<Recorder>();
    r->log = &log;
    r->id = id;
    return n;
  };
  Node* a = make("a");
  Node* switcher_node = engine.scenes().active().CreateRoot("s");
  auto* s = switcher_node->AddComponent<Switcher>();
  s->log = &log;
  s->id = "s";
  Node* b = make("b");
  Node* c = make("c");
  engine.Step();
  for (Node* n : {a, b}) n->SetActive(false);
  log.clear();

  // Earlier in the order than the switcher: its turn has passed, it runs from the next frame.
  // Later: it runs in this frame. A node hidden and shown again in one frame runs once.
  s->on_update = {{a, true}, {b, true}, {c, false}, {c, true}};
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"s:Update", "a:OnEnable", "b:OnEnable", "c:OnDisable",
                                           "c:OnEnable", "b:Update", "c:Update", "a:LateUpdate",
                                           "s:LateUpdate", "b:LateUpdate", "c:LateUpdate"}));
  log.clear();
  engine.Step();
  EXPECT_EQ(
      log, (std::vector<std::string>{"a:Update", "s:Update", "b:Update", "c:Update", "a:LateUpdate",
                                     "s:LateUpdate", "b:LateUpdate", "c:LateUpdate"}));
}

// The engine stops calling a per-frame hook a class leaves out; the one it has keeps running,
// also when an intermediate class in between has neither, and after the node was switched off
// and on again. A component that destroys its node in its Update is not looked at again.
struct OnlyLate : Component {
  int late = 0;
  void LateUpdate() override { ++late; }
};
struct NoPerFrameWork : Component {};
struct UpdatesBelowAPlainBase : NoPerFrameWork {
  int updates = 0;
  void Update() override { ++updates; }
};
struct DestroysItsNode : Component {
  int* updates = nullptr;
  void Update() override {
    ++*updates;
    Node::DestroyImmediate(node());
  }
};

TEST(Node, APerFrameHookAClassLeavesOutDoesNotStopTheOneItHas) {
  Engine engine;
  Node* n = engine.scenes().active().CreateRoot("n");
  auto* late = n->AddComponent<OnlyLate>();
  auto* leaf = n->AddComponent<UpdatesBelowAPlainBase>();
  n->AddComponent<NoPerFrameWork>();
  int destroyer_updates = 0;
  for (int i = 0; i < 2; ++i) {
    Node* doomed = engine.scenes().active().CreateRoot("doomed");
    doomed->AddComponent<DestroysItsNode>()->updates = &destroyer_updates;
  }
  for (int i = 0; i < 3; ++i) engine.Step();
  n->SetActive(false);
  engine.Step();
  n->SetActive(true);
  engine.Step();
  EXPECT_EQ(late->late, 4);
  EXPECT_EQ(leaf->updates, 4);
  EXPECT_EQ(destroyer_updates, 2);
}

// The kept world pose must follow every way a node or one above it can move, also when a move
// comes while nodes below are still waiting to be read again.
TEST(Node, KeptWorldPoseFollowsEveryMoveAboveIt) {
  Engine engine;
  Node* top = engine.scenes().active().CreateRoot("top");
  Node* other = engine.scenes().active().CreateRoot("other");
  Node* mid = top->CreateChild("mid");
  Node* leaf = mid->CreateChild("leaf");
  top->set_local_scale({0.5f, 0.25f, 1});
  mid->set_local_position({3, 1, 0});
  leaf->set_local_position({0.3f, 0.7f, 0});
  other->set_local_position({-7, 2, 0});
  other->set_local_rotation(30.0f);
  // Walks the parents afresh, as nothing kept is used.
  auto expect_current = [&](const char* step) {
    SCOPED_TRACE(step);
    const Vec3 walked = leaf->parent()->TransformPoint(leaf->local_position());
    float turn = 0.0f;
    for (const Node* n = leaf; n != nullptr; n = n->parent()) turn += n->local_rotation();
    EXPECT_EQ(leaf->position(), walked);
    EXPECT_EQ(leaf->rotation(), turn);
  };
  uint64_t seen = leaf->pose_version();
  auto expect_moved = [&](const char* step) {
    expect_current(step);
    EXPECT_NE(leaf->pose_version(), seen) << step;
    seen = leaf->pose_version();
  };
  expect_current("first read");
  seen = leaf->pose_version();
  leaf->position();
  EXPECT_EQ(leaf->pose_version(), seen) << "reading again is no move";

  top->set_local_position({1, 2, 0});
  expect_moved("the top moves");
  top->mutable_local_scale().x = 2.0f;
  expect_moved("the top's scale changes through the mutable accessor");
  mid->mutable_local_rotation() += 90.0f;
  expect_moved("the middle turns");
  // Two moves without a read of the leaf, with a read of the middle between them.
  top->set_local_position({4, 4, 0});
  mid->position();
  top->set_local_position({5, 4, 0});
  expect_moved("the top moves twice while the leaf waits");
  mid->SetParent(other);
  expect_moved("the middle goes under another parent");
  mid->SetParent(nullptr, true);
  expect_moved("the middle becomes a root, keeping its place");
  leaf->set_position({1, 1, 0});
  expect_moved("the leaf is placed in the world");
  EXPECT_NEAR(leaf->position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(leaf->position().y, 1.0f, 1e-5f);
}

// xorshift64*: the same sequence on every standard library.
struct TreeRandom {
  uint64_t state;
  uint64_t Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
  }
  int Below(size_t n) { return static_cast<int>(Next() % n); }
  float Between(float a, float b) {
    return a + (b - a) * static_cast<float>(Next() >> 40) / static_cast<float>((1 << 24) - 1);
  }
};

bool SameBits(const Node::WorldPose& a, const Node::WorldPose& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
         std::memcmp(&a.scale, &b.scale, sizeof a.scale) == 0;
}

// Runs of moves, reparenting (keeping the world place or not), new children, destruction and
// reads in random order, interleaved so that moves meet subtrees still waiting to be read.
// Whatever the order: the kept pose is the walked one, and a reader that kept a pose with its
// version may trust it while the version is unchanged.
TEST(Node, KeptPoseAndVersionHoldUnderRandomTreeEdits) {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    Engine engine;
    Scene& scene = engine.scenes().active();
    TreeRandom random{seed * 7919 + 1};
    std::vector<Node*> nodes;
    for (int i = 0; i < 3; ++i) nodes.push_back(scene.CreateRoot("root"));
    struct Kept {
      Node* node;
      uint64_t version;
      Node::WorldPose pose;
    };
    std::vector<Kept> kept;
    for (int step = 0; step < 300; ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
      Node* n = nodes[random.Below(nodes.size())];
      switch (random.Below(10)) {
        case 0:
          n->set_local_position({random.Between(-5, 5), random.Between(-5, 5), 0});
          break;
        case 1:
          n->set_local_scale({random.Between(0.2f, 2), random.Between(0.2f, 2), 1});
          break;
        case 2:
          n->mutable_local_rotation() += random.Between(-90, 90);
          break;
        case 3:
          nodes.push_back(n->CreateChild("child"));
          break;
        case 4: {
          Node* to = random.Below(4) == 0 ? nullptr : nodes[random.Below(nodes.size())];
          if (!test::IsUnder(to, n)) n->SetParent(to, random.Below(2) == 0);
          break;
        }
        case 5:
          n->set_position({random.Between(-5, 5), random.Between(-5, 5), 0});
          break;
        case 6:
          if (n->parent() != nullptr) {
            Node::DestroyImmediate(n);
            nodes = test::AllNodes(scene);
            std::erase_if(kept, [&](const Kept& k) {
              return std::ranges::find(nodes, k.node) == nodes.end();
            });
          }
          break;
        default:
          kept.push_back({n, n->pose_version(), n->world_pose()});
          break;
      }
      for (const Kept& k : kept) {
        if (k.node->pose_version() == k.version) {
          ASSERT_TRUE(SameBits(test::WalkedPose(*k.node), k.pose)) << "moved under a kept version";
        }
      }
      const Node* probe = nodes[random.Below(nodes.size())];
      ASSERT_TRUE(SameBits(test::WalkedPose(*probe), probe->world_pose()));
    }
  }
}

// The transform written out node by node, as a reference for what the kept poses and chains
// must give bit for bit.
Vec2 TurnedBy(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * (std::numbers::pi_v<float> / 180.0f);
  return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}
float Times(float v, float s) {
  return s == 1.0f ? v : v * s;
}
float Over(float v, float s) {
  return s == 1.0f ? v : v / (s != 0.0f ? s : 1.0f);
}
Vec3 WalkToWorld(const Node* from, Vec3 p) {
  for (const Node* n = from; n != nullptr; n = n->parent()) {
    const Vec3 s = n->local_scale();
    const Vec2 v = TurnedBy({Times(p.x, s.x), Times(p.y, s.y)}, n->local_rotation());
    p = {v.x + n->local_position().x, v.y + n->local_position().y,
         Times(p.z, s.z) + n->local_position().z};
  }
  return p;
}
Vec3 WalkToLocal(const Node* to, Vec3 p) {
  if (to == nullptr) return p;
  p = WalkToLocal(to->parent(), p);
  const Vec2 d =
      TurnedBy({p.x - to->local_position().x, p.y - to->local_position().y}, -to->local_rotation());
  const Vec3 s = to->local_scale();
  return {Over(d.x, s.x), Over(d.y, s.y), Over(p.z - to->local_position().z, s.z)};
}
bool SameBits(Vec3 a, Vec3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A root and `count - 1` nodes, each under a node picked among those before it.
std::vector<Node*> RandomTree(Engine& engine, Random& pick, int count) {
  std::vector<Node*> nodes{engine.scenes().active().CreateRoot("root")};
  for (int i = 1; i < count; ++i)
    nodes.push_back(nodes[static_cast<size_t>(pick.Range(0, i))]->CreateChild("n"));
  return nodes;
}

// A coordinate, turn or scale: half the time one of the values where roundings go wrong.
float RandomValue(Random& pick) {
  static constexpr float kEdgeValues[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 3.25f, 1e-7f, -640.0f};
  return pick.Range(0, 2) == 0 ? kEdgeValues[pick.Range(0, 8)] : pick.Range(-50.0f, 50.0f);
}

// A scale factor, zeros of either sign among them; they stay far from overflow through a dozen
// levels either way.
float RandomScale(Random& pick) {
  static constexpr float kScales[] = {0.0f, -0.0f, 1.0f, 1.0f, -1.0f, 0.5f, 2.0f, -0.25f};
  return kScales[pick.Range(0, 8)];
}

// Reads the children of its node's parent whenever it is switched on or off or destroyed.
struct SiblingReader : Component {
  int* calls = nullptr;
  void Read() {
    if (calls == nullptr) return;  // switched on as it is added
    ++*calls;
    (void)node()->parent()->children();
  }
  void OnEnable() override { Read(); }
  void OnDisable() override { Read(); }
  void OnDestroy() override { Read(); }
};

// A child that left its parent leaves an empty slot; a hook that reads the children while the
// parent switches or destroys them must not make the walk skip a sibling.
TEST(Node, AHookReadingTheChildrenLetsTheWalkReachEverySibling) {
  Engine engine;
  Node* parent = engine.scenes().active().CreateRoot("parent");
  Node* elsewhere = engine.scenes().active().CreateRoot("elsewhere");
  int calls = 0;
  for (int i = 0; i < 3; ++i)
    parent->CreateChild("reader")->AddComponent<SiblingReader>()->calls = &calls;
  // Switched off, on, then destroyed (each reader is switched off and destroyed there).
  const int expected[] = {3, 3, 6};
  for (int step = 0; step < 3; ++step) {
    Node* leaving = parent->CreateChild("leaving");
    leaving->SetSiblingIndex(0);
    leaving->SetParent(elsewhere);
    calls = 0;
    if (step == 0) parent->SetActive(false);
    if (step == 1) parent->SetActive(true);
    if (step == 2) Node::DestroyImmediate(parent);
    EXPECT_EQ(calls, expected[step]) << "step " << step;
  }
}

// Random moves, turns, scales (signed zeros and zero among them) and reparenting over a small
// tree, with reads in between: every kept pose must be what a fresh walk gives, to the bit.
TEST(Node, KeptPosesMatchAFreshWalkToTheBitThroughRandomMoves) {
  Engine engine;
  Random pick(7);
  std::vector<Node*> nodes = RandomTree(engine, pick, 12);
  auto value = [&] { return RandomValue(pick); };
  auto scale = [&] { return RandomScale(pick); };
  for (int round = 0; round < 3000; ++round) {
    Node* n = nodes[static_cast<size_t>(pick.Range(0, static_cast<int>(nodes.size())))];
    SCOPED_TRACE(round);
    switch (pick.Range(0, 7)) {
      case 0:
        n->set_local_position({value(), value(), value()});
        break;
      case 1:
        n->set_local_rotation(pick.Range(0, 2) == 0 ? 0.0f : pick.Range(-360.0f, 360.0f));
        break;
      case 2:
        n->set_local_scale({scale(), scale(), scale()});
        break;
      case 3:
        n->mutable_local_position().x += 1.0f;
        break;
      case 4: {
        Node* to = nodes[static_cast<size_t>(pick.Range(0, static_cast<int>(nodes.size())))];
        n->SetParent(to, pick.Range(0, 2) == 0);  // refused when it would make a cycle
        break;
      }
      case 5: {
        const Vec3 world{value(), value(), value()};
        n->set_position(world);
        EXPECT_TRUE(SameBits(n->local_position(), WalkToLocal(n->parent(), world)));
        break;
      }
      default:
        break;  // a read alone
    }
    for (int reads = pick.Range(0, 4); reads > 0; --reads) {
      const Node* r = nodes[static_cast<size_t>(pick.Range(0, static_cast<int>(nodes.size())))];
      float turn = 0.0f + r->local_rotation();
      Vec2 lossy{1.0f * r->local_scale().x, 1.0f * r->local_scale().y};
      for (const Node* up = r->parent(); up != nullptr; up = up->parent()) {
        turn += up->local_rotation();
        lossy = {lossy.x * up->local_scale().x, lossy.y * up->local_scale().y};
      }
      const Node::WorldPose& pose = r->world_pose();
      EXPECT_TRUE(SameBits(pose.position, WalkToWorld(r->parent(), r->local_position())));
      EXPECT_EQ(std::memcmp(&pose.rotation, &turn, sizeof turn), 0);
      EXPECT_EQ(std::memcmp(&pose.scale, &lossy, sizeof lossy), 0);
      const Vec3 probe{value(), value(), value()};
      EXPECT_TRUE(SameBits(r->TransformPoint(probe), WalkToWorld(r, probe)));
    }
  }
}

// Zero moves leave the passes through the chain, but adding +0 turns a -0 into +0: every
// mix of zero moves of either sign, plain moves and scales over four levels, with points that
// carry signed zeros, must still give what the walk gives, to the bit.
TEST(Node, ZeroMovesOfEitherSignKeepTheBitsOfEveryPass) {
  Engine engine;
  const Vec3 moves[] = {{0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, {-0.0f, 0.0f, 1.0f}, {1, 2, 3}};
  const Vec3 scales[] = {{1, 1, 1}, {0.5f, -0.5f, 1}};
  const Vec3 points[] = {{-0.0f, -0.0f, -0.0f}, {0.0f, -0.0f, 0.0f}, {-1, 0.0f, -0.0f}};
  constexpr int kKinds = 8;  // a move and a scale
  for (int mix = 0; mix < kKinds * kKinds * kKinds * kKinds; ++mix) {
    Node* root = engine.scenes().active().CreateRoot("root");
    std::vector<Node*> levels{root};
    for (int i = 1; i < 4; ++i) levels.push_back(levels.back()->CreateChild("level"));
    int kinds = mix;
    for (Node* n : levels) {
      n->set_local_position(moves[kinds % 4]);
      n->set_local_scale(scales[(kinds / 4) % 2]);
      kinds /= kKinds;
    }
    Node* leaf = levels.back();
    SCOPED_TRACE(mix);
    for (const Vec3& p : points) {
      EXPECT_TRUE(SameBits(leaf->TransformPoint(p), WalkToWorld(leaf, p)));
      EXPECT_TRUE(SameBits(leaf->InverseTransformPoint(p), WalkToLocal(leaf, p)));
      leaf->set_local_position(p);
      EXPECT_TRUE(SameBits(leaf->position(), WalkToWorld(leaf->parent(), p)));
      leaf->set_position(p);
      EXPECT_TRUE(SameBits(leaf->local_position(), WalkToLocal(leaf->parent(), p)));
    }
    Node::DestroyImmediate(root);
  }
}

// A placement is a set_position and a read in one: the local place and the pose a fresh walk
// gives, to the bit, whether the node's pose was kept (only its position is worked out again)
// or a move of it or above it had made the pose stale; a reader that kept the old pose sees a
// new version; the nodes below follow.
TEST(Node, PlacingInTheWorldGivesTheBitsOfASetAndARead) {
  Engine engine;
  Random pick(11);
  std::vector<Node*> nodes = RandomTree(engine, pick, 10);
  auto any = [&] { return nodes[static_cast<size_t>(pick.Range(0, 10))]; };
  auto value = [&] { return RandomValue(pick); };
  auto scale = [&] { return RandomScale(pick); };
  auto expect_walked = [&](const Node* n, const Node::WorldPose& pose) {
    float turn = 0.0f + n->local_rotation();
    Vec2 lossy{1.0f * n->local_scale().x, 1.0f * n->local_scale().y};
    for (const Node* up = n->parent(); up != nullptr; up = up->parent()) {
      turn += up->local_rotation();
      lossy = {lossy.x * up->local_scale().x, lossy.y * up->local_scale().y};
    }
    EXPECT_TRUE(SameBits(pose.position, WalkToWorld(n->parent(), n->local_position())));
    EXPECT_EQ(std::memcmp(&pose.rotation, &turn, sizeof turn), 0);
    EXPECT_EQ(std::memcmp(&pose.scale, &lossy, sizeof lossy), 0);
  };
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    Node* n = any();
    const uint64_t kept_version = n->pose_version();
    const Node::WorldPose kept = n->world_pose();
    switch (pick.Range(0, 6)) {  // maybe a move of some node, maybe a read after it
      case 0:
        any()->set_local_position({value(), value(), value()});
        break;
      case 1:
        any()->set_local_rotation(pick.Range(0, 2) == 0 ? 0.0f : pick.Range(-360.0f, 360.0f));
        break;
      case 2:
        any()->set_local_scale({scale(), scale(), scale()});
        break;
      default:
        break;
    }
    if (pick.Range(0, 2) == 0) n->world_pose();
    const Vec3 world{value(), value(), value()};
    const Node::WorldPose& pose = n->PlaceAt(world);
    EXPECT_EQ(&pose, &n->world_pose());
    EXPECT_TRUE(SameBits(n->local_position(), WalkToLocal(n->parent(), world)));
    expect_walked(n, pose);
    if (n->pose_version() == kept_version) {
      EXPECT_TRUE(SameBits(pose, kept)) << "moved under a kept version";
    }
    const Node* other = any();
    expect_walked(other, other->world_pose());
  }
}

// A placement is a move of the node: its watcher hears of each one and its version changes,
// whether the pose was kept (the short way) or stale; a node placed without a watcher moves on
// to a new version all the same.
TEST(Node, EveryPlacementIsToldToThePoseWatcher) {
  struct Count : PoseWatcher {
    int told = 0;
    void PoseChanged() override { ++told; }
  } watcher;
  Engine engine;
  Node* root = engine.scenes().active().CreateRoot("root");
  root->set_local_scale({2.0f, 0.5f, 1.0f});
  Node* watched = root->CreateChild("watched");
  Node* plain = root->CreateChild("plain");
  watched->set_pose_watcher(&watcher);
  watched->world_pose();
  plain->world_pose();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const uint64_t watched_was = watched->pose_version(), plain_was = plain->pose_version();
    if (i == 3) root->set_local_position({1.0f, 0.0f, 0.0f});  // both poses stale now
    const int told_before = watcher.told;
    watched->PlaceAt({static_cast<float>(i), 1.0f, 0.0f});
    plain->PlaceAt({static_cast<float>(i), 1.0f, 0.0f});
    EXPECT_EQ(watcher.told, told_before + (i == 3 ? 0 : 1));  // a stale pose was told already
    EXPECT_NE(watched->pose_version(), watched_was);
    EXPECT_NE(plain->pose_version(), plain_was);
    EXPECT_EQ(watched->position(), plain->position());
  }
  watched->set_pose_watcher(nullptr);
}

TEST(Node, SiblingOrderHoldsThroughDetachesMovesAndReorders) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    Engine engine;
    Scene& scene = engine.scenes().active();
    Node* parent = scene.CreateRoot("parent");
    Node* other = scene.CreateRoot("other");
    std::vector<Node*> model;  // the parent's children as they should stand
    for (int i = 0; i < 30; ++i) model.push_back(parent->CreateChild("c"));
    TreeRandom random{seed * 104729 + 3};
    for (int step = 0; step < 200; ++step) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
      switch (random.Below(4)) {
        case 0:
          if (!model.empty()) {  // away and back: it joins at the end
            const size_t at = random.Below(model.size());
            Node* n = model[at];
            n->SetParent(other);
            model.erase(model.begin() + at);
            if (random.Below(2) == 0) {
              n->SetParent(parent);
              model.push_back(n);
            }
          }
          break;
        case 1:
          if (!model.empty()) {
            const size_t at = random.Below(model.size());
            const int to = random.Below(model.size());
            model[at]->SetSiblingIndex(to);
            Node* n = model[at];
            model.erase(model.begin() + at);
            model.insert(model.begin() + to, n);
          }
          break;
        case 2:
          if (!model.empty()) {
            const size_t at = random.Below(model.size());
            Node::DestroyImmediate(model[at]);
            model.erase(model.begin() + at);
          }
          break;
        default:
          model.push_back(parent->CreateChild("c"));
          if (other->child_count() > 0 && random.Below(2) == 0) {
            Node* back = other->child(random.Below(other->child_count()));
            back->SetParent(parent);
            model.push_back(back);
          }
          break;
      }
      // Read before the gaps are closed: a walk inside the node skips them.
      ASSERT_EQ(parent->Find("c"), model.empty() ? nullptr : model.front());
      ASSERT_EQ(parent->child_count(), model.size());
      for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(parent->child(i), model[i]);
        ASSERT_EQ(model[i]->sibling_index(), static_cast<int>(i));
      }
    }
  }
}

// A base class told by its kind bit, and a subclass that inherits the bit.
struct Tagged : Component {
  static constexpr uint32_t kKind = 1u << 30;
  using KindClass = Tagged;
  Tagged() { add_kind_bits(kKind); }
};
struct TaggedChild : Tagged {};
struct Plain : Component {};

TEST(Node, ComponentLookupByKindBitFindsSubclassesButNotTheOtherWay) {
  Engine engine;
  Node* n = engine.scenes().active().CreateRoot("n");
  n->AddComponent<Plain>();
  EXPECT_EQ(n->GetComponent<Tagged>(), nullptr);
  auto* base = n->AddComponent<Tagged>();
  EXPECT_EQ(n->GetComponent<TaggedChild>(), nullptr);  // the inherited bit is not its own
  auto* child = n->AddComponent<TaggedChild>();
  EXPECT_EQ(n->GetComponent<Tagged>(), base);
  EXPECT_EQ(n->GetComponent<TaggedChild>(), child);
  std::vector<Tagged*> all;
  n->GetComponentsInChildren(all);
  EXPECT_EQ(all, (std::vector<Tagged*>{base, child}));
  EXPECT_NE(n->GetComponent<Plain>(), nullptr);
}

TEST(Node, ReparentingKeepsWorldPositionWhenAsked) {
  Engine engine;
  Node* a = engine.scenes().active().CreateRoot("a");
  Node* b = engine.scenes().active().CreateRoot("b");
  a->set_local_position({5, 5, 0});
  b->set_local_position({1, 2, 0});
  b->SetParent(a, true);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(b->position(), Vec3(1, 2, 0));
  EXPECT_EQ(engine.scenes().active().roots().size(), 1u);
  a->SetParent(b);  // a cycle is refused
  EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace
}  // namespace zv
