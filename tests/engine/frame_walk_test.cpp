// The frame walks: components that rest while idle, and the order of the walk while
// components leave and join it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace zv {
namespace {

// Idle until given work; rests in the hook that found none.
struct Idler : Component {
  std::vector<std::string>* log = nullptr;
  std::string id;
  int work = 0;       // frames of Update work left
  int late_work = 0;  // frames of LateUpdate work left
  int updates = 0;    // every call, idle or not
  void Give(int frames) {
    work = frames;
    WakeUpdate();
  }
  void RestNow() { RestUpdate(); }
  void GiveLate(int frames) {
    late_work = frames;
    WakeLateUpdate();
  }
  void Start() override { log->push_back(id + ":Start"); }
  void Update() override {
    ++updates;
    if (work == 0) {
      RestUpdate();
      return;
    }
    --work;
    log->push_back(id + ":Update");
  }
  void LateUpdate() override {
    if (late_work == 0) {
      RestLateUpdate();
      return;
    }
    --late_work;
    log->push_back(id + ":LateUpdate");
  }
};

// Hands work to others from its own Update, as a controller hitting bricks does.
struct Giver : Component {
  std::vector<Idler*> on_update;
  void Update() override {
    for (Idler* i : on_update) i->Give(1);
    on_update.clear();
  }
};

struct Fixture {
  std::vector<std::string> log;
  Engine engine;
  Idler* Make(const std::string& id) {
    auto* i = engine.scenes().active().CreateRoot(id)->AddComponent<Idler>();
    i->log = &log;
    i->id = id;
    return i;
  }
  Giver* MakeGiver() { return engine.scenes().active().CreateRoot("giver")->AddComponent<Giver>(); }
  std::vector<std::string> Step() {
    log.clear();
    engine.Step();
    return log;
  }
};

using Log = std::vector<std::string>;

TEST(FrameWalk, ARestingComponentRunsOnlyOnceWokenAndInItsPlace) {
  Fixture f;
  Idler* a = f.Make("a");
  Giver* giver = f.MakeGiver();
  Idler* b = f.Make("b");
  // A rest asked for before the first frame is ignored: Start and the first Update still come.
  a->work = 1;
  a->RestNow();
  EXPECT_EQ(f.Step(), (Log{"a:Start", "a:Update", "b:Start"}));
  EXPECT_EQ(f.Step(), Log{});
  EXPECT_EQ(f.Step(), Log{});
  EXPECT_EQ(a->updates, 2);  // resting since its first idle frame
  EXPECT_EQ(b->updates, 1);

  // Woken from before the walk: both run this frame, in creation order.
  b->Give(1);
  a->Give(2);
  EXPECT_EQ(f.Step(), (Log{"a:Update", "b:Update"}));
  EXPECT_EQ(f.Step(), (Log{"a:Update"}));
  EXPECT_EQ(f.Step(), Log{});

  // Woken during the walk: the one still ahead runs this frame; the one passed already waits
  // for the next frame and is not called twice.
  giver->on_update = {a, b};
  EXPECT_EQ(f.Step(), (Log{"b:Update"}));
  const int a_updates = a->updates;
  EXPECT_EQ(f.Step(), (Log{"a:Update"}));
  EXPECT_EQ(a->updates, a_updates + 1);

  // The late walk rests and wakes on its own.
  b->GiveLate(1);
  EXPECT_EQ(f.Step(), (Log{"b:LateUpdate"}));
  EXPECT_EQ(f.Step(), Log{});
}

TEST(FrameWalk, EnablingAgainWakesAComponent) {
  Fixture f;
  Idler* a = f.Make("a");
  f.Step();
  f.Step();
  const int idle = a->updates;
  a->node()->SetActive(false);
  a->node()->SetActive(true);
  a->work = 1;  // set without waking: the first frame after enabling finds it
  EXPECT_EQ(f.Step(), (Log{"a:Update"}));
  EXPECT_EQ(a->updates, idle + 1);
}

// Components leaving and joining in any mix keep the walk in creation order, however long
// their emptied places linger.
TEST(FrameWalk, WalkKeepsCreationOrderWhileComponentsLeaveAndJoin) {
  Fixture f;
  std::vector<Idler*> all;
  for (int i = 0; i < 24; ++i) all.push_back(f.Make(std::to_string(i)));
  f.Step();
  for (int round = 0; round < 6; ++round) {
    Log want;
    for (int i = 0; i < 24; ++i) {
      const bool shown = (i * 7 + round * 5) % 3 != 0;
      all[i]->node()->SetActive(shown);
      if (shown && (i + round) % 2 == 0) {
        all[i]->Give(1);
        want.push_back(all[i]->id + ":Update");
      }
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(f.Step(), want);
  }
}

// Counts its frames; its execution order can change while it is enabled.
struct Shifting : Component {
  int order = 0;
  int updates = 0;
  int execution_order() const override { return order; }
  void Update() override { ++updates; }
};

TEST(FrameWalk, AComponentWhoseOrderChangedLeavesTheWalkItJoined) {
  Fixture f;
  auto* hidden = f.engine.scenes().active().CreateRoot("hidden")->AddComponent<Shifting>();
  auto* doomed = f.engine.scenes().active().CreateRoot("doomed")->AddComponent<Shifting>();
  hidden->order = 5;
  doomed->order = -5;
  hidden->node()->SetActive(false);
  Node::DestroyImmediate(doomed->node());  // nothing of it may be visited again
  f.Step();
  EXPECT_EQ(hidden->updates, 0);
  // Shown again, it walks at its new order.
  hidden->node()->SetActive(true);
  f.Step();
  EXPECT_EQ(hidden->updates, 1);
}

// Components that override some of Start, Update and LateUpdate, and log what is called.
struct StartOnly : Component {
  std::vector<std::string>* log = nullptr;
  bool destroy_self = false;
  void Start() override {
    log->push_back("StartOnly:Start");
    if (destroy_self) Node::DestroyImmediate(node());
  }
};
struct UpdateOnly : Component {
  std::vector<std::string>* log = nullptr;
  void Update() override { log->push_back("UpdateOnly:Update"); }
};
struct LateWithStart : Component {
  std::vector<std::string>* log = nullptr;
  void Start() override { log->push_back("LateWithStart:Start"); }
  void LateUpdate() override { log->push_back("LateWithStart:LateUpdate"); }
};
struct NoHooks : Component {};

TEST(FrameWalk, StartComesInTheFirstUpdateWalkWhateverHooksAClassHas) {
  // Made and parked at once, as a pool fills, then shown: a Start of its own still comes in
  // the Update walk in creation order, ahead of a later component's Update, once.
  for (bool parked : {false, true}) {
    SCOPED_TRACE(parked ? "parked first" : "shown at once");
    Fixture f;
    Node* root = f.engine.scenes().active().CreateRoot("copy");
    root->AddComponent<NoHooks>();
    auto* late = root->CreateChild("late")->AddComponent<LateWithStart>();
    auto* start = root->CreateChild("start")->AddComponent<StartOnly>();
    auto* update = root->CreateChild("update")->AddComponent<UpdateOnly>();
    auto* doomed = root->CreateChild("doomed")->AddComponent<StartOnly>();
    late->log = start->log = update->log = doomed->log = &f.log;
    doomed->destroy_self = true;  // gone in its own Start, in the middle of the walk
    if (parked) {
      root->SetActive(false);
      f.Step();
      root->SetActive(true);
    }
    EXPECT_EQ(f.Step(), (Log{"LateWithStart:Start", "StartOnly:Start", "UpdateOnly:Update",
                             "StartOnly:Start", "LateWithStart:LateUpdate"}));
    EXPECT_EQ(f.Step(), (Log{"UpdateOnly:Update", "LateWithStart:LateUpdate"}));
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(f.Step(), (Log{"UpdateOnly:Update", "LateWithStart:LateUpdate"}));
  }
}

// Components with per-frame work, switched, rested, woken and destroyed at random, some of it
// from inside the walks: a walk visits exactly the members that are enabled and awake, each
// once, and never one that has gone (the sanitizers catch a visit to freed memory).
struct Walker : Component {
  std::function<void(Walker*, bool late)> on_visit;
  bool resting[2] = {false, false};  // as this test asked for, cleared by enabling
  int visits[2] = {0, 0};
  uint64_t last_frame[2] = {0, 0};
  int order = 0;
  int execution_order() const override { return order; }
  void OnEnable() override { resting[0] = resting[1] = false; }
  void Update() override { Visit(false); }
  void LateUpdate() override { Visit(true); }
  void Visit(bool late) {
    const uint64_t frame = Engine::current().time().frame_count;
    EXPECT_TRUE(is_active_and_enabled());
    EXPECT_FALSE(resting[late]);
    EXPECT_NE(last_frame[late], frame) << "visited twice in a frame";
    last_frame[late] = frame;
    ++visits[late];
    // A copy: the call may destroy this walker, and its function with it.
    if (auto act = on_visit) act(this, late);
  }
  void Rest(bool late) {
    resting[late] = true;
    late ? RestLateUpdate() : RestUpdate();
  }
  void Wake(bool late) {
    resting[late] = false;
    late ? WakeLateUpdate() : WakeUpdate();
  }
};

TEST(FrameWalk, RandomSwitchesRestsAndDestroysKeepEveryWalkExact) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Engine engine;
    Scene& scene = engine.scenes().active();
    uint64_t state = seed * 2654435761u + 7;
    auto below = [&state](size_t n) {
      state ^= state >> 12;
      state ^= state << 25;
      state ^= state >> 27;
      return static_cast<size_t>((state * 0x2545F4914F6CDD1Dull) % n);
    };
    std::vector<Ref<Walker>> all;
    auto make = [&] {
      Node* n = scene.CreateRoot("w");
      auto* w = n->AddComponent<Walker>();
      w->order = static_cast<int>(below(3)) * 10 - 10;
      all.emplace_back(w);
    };
    for (int i = 0; i < 40; ++i) make();
    auto live = [&](size_t i) { return all[i].get(); };
    // One random change to a random component.
    auto poke = [&] {
      Walker* w = live(below(all.size()));
      if (w == nullptr) return;
      switch (below(7)) {
        case 0:
          w->node()->SetActive(!w->node()->active_self());
          break;
        case 1:
          w->set_enabled(!w->enabled());
          break;
        case 2:
        case 3:
          // A rest before the first frame is ignored: rest only the started.
          if (w->is_active_and_enabled() && w->visits[0] > 0) w->Rest(below(2) == 1);
          break;
        case 4:
        case 5:
          if (w->is_active_and_enabled()) w->Wake(below(2) == 1);
          break;
        default:
          Node::DestroyImmediate(w->node());
          break;
      }
    };
    for (int frame = 0; frame < 150; ++frame) {
      // Every other frame some visits change others; in the quiet ones nothing changes during
      // the walks, so each enabled, awake and started walker is visited exactly once.
      const bool noisy = frame % 2 == 1;
      std::vector<std::pair<Walker*, std::array<int, 2>>> due;
      for (int k = 0; k < 6; ++k) poke();
      if (below(3) == 0) make();
      for (size_t i = 0; i < all.size(); ++i) {
        Walker* w = live(i);
        if (w == nullptr) continue;
        w->on_visit = nullptr;
        if (noisy && below(6) == 0) w->on_visit = [&](Walker*, bool) { poke(); };
        if (w->is_active_and_enabled() && w->visits[0] > 0) {
          due.push_back({w, {w->visits[0], w->visits[1]}});
        }
      }
      engine.Step();
      if (noisy) continue;
      for (auto& [w, before] : due) {
        for (int late = 0; late < 2; ++late) {
          EXPECT_EQ(w->visits[late], before[late] + (w->resting[late] ? 0 : 1));
        }
      }
    }
  }
}

// Logs the pauses it is told of; may change others when it is.
struct Pausable : Component {
  std::vector<std::string>* log = nullptr;
  std::string id;
  int order = 0;
  std::function<void()> on_pause;
  int execution_order() const override { return order; }
  void OnApplicationPause(bool paused) override {
    log->push_back(id + (paused ? ":paused" : ":resumed"));
    if (on_pause) on_pause();
  }
};

TEST(FrameWalk, PauseReachesEnabledComponentsInOrderWhileTheyComeAndGo) {
  Fixture f;
  auto make = [&](const std::string& id, int order) {
    auto* p = f.engine.scenes().active().CreateRoot(id)->AddComponent<Pausable>();
    p->log = &f.log;
    p->id = id;
    p->order = order;
    return p;
  };
  // Created out of order: the walk goes by execution order, then creation.
  make("late", 10);
  Pausable* a = make("a", 0);
  Pausable* hidden = make("hidden", 5);
  make("b", 0);
  Pausable* doomed = make("doomed", 5);
  Pausable* early = make("early", -5);
  Pausable* joiner = make("joiner", 7);
  Pausable* missed = make("missed", -1);
  joiner->node()->SetActive(false);
  missed->node()->SetActive(false);
  early->set_enabled(false);
  a->on_pause = [&] {
    hidden->node()->SetActive(false);  // later: not told
    Node::DestroyImmediate(doomed->node());
    joiner->node()->SetActive(true);  // later: told in this walk
    missed->node()->SetActive(true);  // passed already: not told
  };
  f.engine.SendApplicationPause(true);
  EXPECT_EQ(f.log, (Log{"a:paused", "b:paused", "joiner:paused", "late:paused"}));
  f.log.clear();
  a->on_pause = nullptr;
  early->set_enabled(true);
  f.engine.SendApplicationPause(false);
  EXPECT_EQ(f.log, (Log{"early:resumed", "missed:resumed", "a:resumed", "b:resumed",
                        "joiner:resumed", "late:resumed"}));
}

// Hears focus alone; its pooled copy is parked and shown again before it is told.
struct Focusable : Component {
  std::vector<std::string>* log = nullptr;
  void OnApplicationFocus(bool focused) override {
    log->push_back(focused ? "focused" : "unfocused");
  }
};

TEST(FrameWalk, FocusReachesAComponentWhoseClassHearsOnlyFocus) {
  Fixture f;
  Node* copy = f.engine.scenes().active().CreateRoot("copy");
  copy->AddComponent<NoHooks>();
  copy->AddComponent<Focusable>()->log = &f.log;
  copy->SetActive(false);
  f.engine.SendApplicationFocus(false);
  copy->SetActive(true);
  f.engine.SendApplicationFocus(true);
  f.engine.SendApplicationPause(true);
  EXPECT_EQ(f.log, Log{"focused"});
}

}  // namespace
}  // namespace zv
