// Tweens, animation clips and particles.
#include <gtest/gtest.h>

#include "platform/ui/animation.h"
#include "platform/ui/particle_system.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "tests/ui/ui_fixture.h"

namespace {

// Gives the tests one node with a sprite to animate. The engine gets no renderer, as most checks
// read node and sprite values; the particle test that draws calls Render and probes the fixture's
// own renderer.
class Motion : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine->set_renderer(nullptr);
    target = Add(root, "Target");
    sprite = target->AddComponent<zv::Sprite>();
  }
  zv::Node* target = nullptr;
  zv::Sprite* sprite = nullptr;
};

// Each kind of tween reaches its end value, calls back once, and comes back when reversed.
TEST_F(Motion, TweensReachTheirEndsForwardAndBackwardAndCallBackOnce) {
  struct Case {
    const char* name;
    std::function<zv::Tweener*()> make;
    std::function<float()> read;  // one component of the animated value
    // Must repeat the from and to that make sets, reduced to the component that read returns.
    float from, to;
  };
  // The lambdas reach target and sprite through the fixture when they are called, not when this
  // table is built. That is why the loop can replace both members after a case and the next one
  // works on the new node.
  const Case cases[] = {
      {"alpha",
       [&] {
         auto* t = target->AddComponent<zv::TweenAlpha>();
         t->from = 0.2f;
         t->to = 0.8f;
         return t;
       },
       [&] { return sprite->color.a; }, 0.2f, 0.8f},
      {"scale",
       [&] {
         auto* t = target->AddComponent<zv::TweenScale>();
         t->from = {0.5f, 0.5f, 1};
         t->to = {2, 2, 1};
         return t;
       },
       [&] { return target->local_scale().x; }, 0.5f, 2.0f},
      {"position",
       [&] {
         auto* t = target->AddComponent<zv::TweenPosition>();
         t->from = {0, -100, 0};
         t->to = {0, 300, 0};
         return t;
       },
       [&] { return target->local_position().y; }, -100.0f, 300.0f},
      {"colour",
       [&] {
         auto* t = target->AddComponent<zv::TweenColor>();
         t->from = {1, 0, 0, 1};
         t->to = {0, 0, 1, 1};
         return t;
       },
       [&] { return sprite->color.b; }, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    zv::Tweener* t = c.make();
    t->duration = 0.5f;
    t->method = zv::TweenMethod::EaseInOut;
    int finished = 0;
    t->on_finished.push_back([&] { ++finished; });
    t->PlayForward();
    // Puts the start value on the node at once, so it can be read before a frame has run.
    t->ResetToBeginning();
    EXPECT_NEAR(c.read(), c.from, 1e-4f) << c.name;
    // At 60 frames a second this is 0.25 s, half the duration. The check is loose: the value must
    // merely have left its lower end.
    Step(15);
    EXPECT_GT(c.read(), std::min(c.from, c.to)) << c.name << " halfway";
    // 45 frames make 0.75 s, well past the 0.5 s duration. The surplus frames would expose a
    // second callback.
    Step(30);
    EXPECT_NEAR(c.read(), c.to, 1e-4f) << c.name;
    EXPECT_EQ(finished, 1) << c.name;
    EXPECT_FALSE(t->enabled()) << c.name;
    // The tween disabled itself on finishing, so this also has to set it running again. In
    // reverse, its beginning is the to value.
    t->PlayReverse();
    t->ResetToBeginning();
    EXPECT_NEAR(c.read(), c.to, 1e-4f) << c.name << " reverse starts at the end";
    Step(45);
    EXPECT_NEAR(c.read(), c.from, 1e-4f) << c.name << " reversed";
    EXPECT_EQ(finished, 2) << c.name;
    // The callback holds this turn's finished counter by reference, so the tween has to go before
    // the counter does. A new node also keeps the tweens of different cases from acting together.
    zv::Node::DestroyImmediate(target);
    target = Add(root, "Target");
    sprite = target->AddComponent<zv::Sprite>();
  }
}

TEST_F(Motion, LoopAndPingPongNeverFinishAndDelayWaits) {
  auto* loop = target->AddComponent<zv::TweenPosition>();
  loop->from = {0, 0, 0};
  loop->to = {100, 0, 0};
  loop->duration = 1.0f;
  loop->style = zv::TweenStyle::Loop;
  // Shared by both tweens, so the single check at the end covers the two of them.
  int finished = 0;
  loop->on_finished.push_back([&] { ++finished; });
  loop->ResetToBeginning();
  Step(75);  // 1.25 cycles
  // A quarter of the second cycle gives 25. The tolerance of 2 is a little more than one frame's
  // travel, 100 / 60 or about 1.7.
  EXPECT_NEAR(target->local_position().x, 25.0f, 2.0f);

  zv::Node* other = Add(root, "Other");
  other->AddComponent<zv::Sprite>();
  auto* pp = other->AddComponent<zv::TweenAlpha>();
  pp->from = 0;
  pp->to = 1;
  pp->duration = 1.0f;
  pp->delay = 0.5f;
  pp->style = zv::TweenStyle::PingPong;
  pp->on_finished.push_back([&] { ++finished; });
  pp->ResetToBeginning();
  Step(30);  // still in the delay
  EXPECT_NEAR(other->GetComponent<zv::Sprite>()->color.a, 0.0f, 1e-4f);
  // One second up to 1, then half a second back down, gives 0.5. The tolerance of 0.05 equals
  // three frames of change.
  Step(90);  // 1.5 s after the delay: on the way back
  EXPECT_NEAR(other->GetComponent<zv::Sprite>()->color.a, 0.5f, 0.05f);
  EXPECT_FALSE(pp->forward());
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(loop->enabled() && pp->enabled());
}

TEST_F(Motion, TweensCountRealTimeUnlessToldToFollowThePause) {
  engine->time().time_scale = 0.0f;  // the game is paused
  auto* real = target->AddComponent<zv::TweenAlpha>();
  real->from = 0;
  real->to = 1;
  real->duration = 0.25f;
  real->ResetToBeginning();
  zv::Node* other = Add(root, "Scaled");
  auto* scaled = other->AddComponent<zv::TweenScale>();
  scaled->from = {1, 1, 1};
  scaled->to = {2, 2, 2};
  // The other tween keeps the default and so runs on real time despite the pause.
  scaled->ignore_time_scale = false;
  scaled->ResetToBeginning();
  // 0.5 s of real time, twice what the first tween needs, while the second stays at its from
  // value.
  Step(30);
  EXPECT_NEAR(sprite->color.a, 1.0f, 1e-4f);
  EXPECT_NEAR(other->local_scale().x, 1.0f, 1e-4f);
  engine->time().time_scale = 1.0f;
}

// Position keys hold a time followed by x and y; alpha and active keys hold a time and one value.
// The node drops from y 200 to 0 in 0.25 s, rests until 1.0 and is back at 1.25. The child is
// switched off at 1.2, shortly before the end.
zv::Json ClipJson() {
  return zv::Json::parse(R"({
    "name": "WarningRuby", "wrap": "once",
    "tracks": [
      {"property": "position", "keys": [[0, 0, 200], [0.25, 0, 0], [1.0, 0, 0], [1.25, 0, 200]]},
      {"path": "Child", "property": "alpha", "keys": [[0, 0], [0.25, 1]]},
      {"path": "Child", "property": "active", "keys": [[0, 1], [1.2, 0]]}
    ],
    "events": [[0.25, "shown"], [1.25, "gone"]]
  })");
}

TEST_F(Motion, NamedClipPlaysFromItsTimeAtItsSpeedWithEventsAndEnds) {
  zv::Node* child = Add(target, "Child");
  auto* child_sprite = child->AddComponent<zv::Sprite>();
  auto* anim = target->AddComponent<zv::Animation>();
  auto clip = std::make_shared<zv::AnimationClip>();
  std::string error;
  ASSERT_TRUE(zv::AnimationClip::FromJson(ClipJson(), *clip, error)) << error;
  // The JSON gives no length; 1.25 is the time of the last key.
  EXPECT_FLOAT_EQ(clip->length, 1.25f);
  anim->play_automatically = false;
  anim->AddClip(clip);
  std::vector<std::string> events, finished;
  anim->on_event.push_back([&](const std::string& e) { events.push_back(e); });
  anim->on_finished.push_back([&](const std::string& c) { finished.push_back(c); });
  EXPECT_FALSE(anim->Play("Missing"));
  ASSERT_TRUE(anim->Play("WarningRuby"));
  // Play applies the pose of time 0 immediately, before any Step.
  EXPECT_NEAR(target->local_position().y, 200.0f, 1e-3f);
  Step(15);  // 0.25 s
  EXPECT_NEAR(target->local_position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(child_sprite->color.a, 1.0f, 1e-3f);
  EXPECT_EQ(events, std::vector<std::string>{"shown"});
  // 76 frames in all, about 1.27 s, just past the end at 1.25.
  Step(61);
  EXPECT_FALSE(anim->IsPlaying("WarningRuby"));
  EXPECT_EQ(events, (std::vector<std::string>{"shown", "gone"}));
  EXPECT_EQ(finished, std::vector<std::string>{"WarningRuby"});
  // The last value of the active track stays in force after the clip has ended.
  EXPECT_FALSE(child->active_self());
  // Restart from time 0 at double speed: done in half the time.
  anim->State("WarningRuby")->speed = 2.0f;
  anim->State("WarningRuby")->time = 0.0f;
  anim->Play("WarningRuby");
  // The track's key at time 0 is 1, so playing from the start shows the child again.
  EXPECT_TRUE(child->active_self());
  // 39 frames are 0.65 s, which at double speed is 1.3 s of clip time.
  Step(39);
  EXPECT_FALSE(anim->is_playing());
  EXPECT_EQ(finished.size(), 2u);
}

// A clip told to restart on enable plays from its start each time its node is shown again,
// however far it had got.
TEST_F(Motion, ARestartOnEnableClipStartsOverWhenShownAgain) {
  auto* anim = target->AddComponent<zv::Animation>();
  auto clip = std::make_shared<zv::AnimationClip>();
  std::string error;
  ASSERT_TRUE(zv::AnimationClip::FromJson(ClipJson(), *clip, error)) << error;
  // With automatic play off and no call to Play in this test, the restart on enable is what has to
  // start the clip.
  anim->play_automatically = false;
  anim->restart_on_enable = true;
  anim->AddClip(clip);
  // The second turn is the telling one: the clip has by then run ten frames, about 0.17 s, and
  // must be back at its first pose. The target has no node called Child here, and the clip plays
  // all the same.
  for (int showing = 0; showing < 2; ++showing) {
    target->SetActive(false);
    target->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("WarningRuby"));
    EXPECT_NEAR(target->local_position().y, 200.0f, 1e-3f);
    Step(10);
    EXPECT_GT(anim->State("WarningRuby")->time, 0.1f);
  }
}

// Hides a node when it is itself hidden, as a handler may.
struct DestroysOnDisable : zv::Component {
  zv::Node* victim = nullptr;
  // Runs while the Switch track is turning this node off, so the victim disappears in the middle
  // of a frame, between two tracks. Clearing the pointer keeps a later disable from destroying it
  // again.
  void OnDisable() override {
    if (victim != nullptr) zv::Node::DestroyImmediate(victim);
    victim = nullptr;
  }
};

// A track moves the node its path names now, whatever has happened to the tree since the last
// frame, and never one that has gone (the sanitizers catch a write to freed memory).
TEST_F(Motion, ATrackMovesWhatItsPathNamesThroughEveryChangeOfTheTree) {
  auto* anim = target->AddComponent<zv::Animation>();
  auto clip = std::make_shared<zv::AnimationClip>();
  std::string error;
  // The Switch track stands first so that its side effects happen before A/B is written in the
  // same frame. Both position keys hold 7, 7, so the expected value doesn't depend on where the
  // loop has got to.
  ASSERT_TRUE(zv::AnimationClip::FromJson(zv::Json::parse(R"({"name": "m", "wrap": "loop",
      "tracks": [{"path": "Switch", "property": "active", "keys": [[0, 0]]},
                 {"path": "A/B", "property": "position", "keys": [[0, 7, 7], [1, 7, 7]]}]})"),
                                          *clip, error))
      << error;
  anim->play_automatically = false;
  anim->AddClip(clip);
  zv::Node* a = Add(target, "A");
  Add(a, "B");
  auto* hider = Add(target, "Switch")->AddComponent<DestroysOnDisable>();
  zv::Node* away = Add(root, "Away");
  // A Ref tests false once its node is destroyed, so entries can stay in the list after their
  // nodes have gone.
  std::vector<zv::Ref<zv::Node>> seen;  // every node that was ever called B
  auto note = [&](zv::Node* n) {
    seen.emplace_back(n);
    return n;
  };
  note(a->Find("B"));
  // The edits run in order on one tree, each starting from what the one before left, so moving or
  // removing an entry changes the later cases. After "destroyed later", for instance, A has no B
  // left, and the next edits add their own.
  const std::vector<std::pair<const char*, std::function<void()>>> edits = {
      {"nothing", [] {}},
      {"an earlier sibling of the same name", [&] { note(Add(a, "B"))->SetSiblingIndex(0); }},
      {"the found one renamed", [&] { a->Find("B")->set_name("C"); }},
      {"a later one renamed", [&] { note(Add(a, "D"))->set_name("B"); }},
      {"the found one moved away", [&] { a->Find("B")->SetParent(away); }},
      {"one moved in", [&] { note(Add(away, "B"))->SetParent(a); }},
      {"the found one destroyed", [&] { zv::Node::DestroyImmediate(a->Find("B")); }},
      {"the found one destroyed later", [&] { zv::Node::Destroy(a->Find("B")); }},
      {"the found one destroyed by the track before it",
       [&] {
         // Earlier frames left the Switch off. It has to be on for the track to turn it off and so
         // trigger OnDisable.
         hider->node()->SetActive(true);
         hider->victim = note(Add(a, "B"));
       }},
      {"its parent renamed",
       [&] {
         note(Add(a, "B"));
         a->set_name("X");
       }},
      {"a new parent made", [&] { note(Add(Add(target, "A"), "B")); }},
  };
  ASSERT_TRUE(anim->Play("m"));
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    for (auto& n : seen) {
      // Clears the previous frame's result, so a 7 found after the step was written in this one.
      if (n) n->set_local_position({0, 0, 0});
    }
    edit();
    // Read before the step, because OnDisable clears the field. Afterwards it is merely compared
    // with null, as the node it pointed to is gone.
    zv::Node* doomed = hider->victim;
    Step();
    // Looked up after the step, so it reflects what the frame itself did to the tree. If the path
    // names nothing this is null, and all surviving nodes must still be at 0.
    zv::Node* want = target->Find("A/B");
    for (auto& n : seen) {
      if (!n) continue;
      EXPECT_EQ(n->local_position().x, n.get() == want ? 7.0f : 0.0f) << n->name();
    }
    if (doomed != nullptr) {
      EXPECT_EQ(want, nullptr);
    }
  }
}

TEST_F(Motion, BadClipsAreRefusedWithAReason) {
  // The third case gives a position key one number after its time instead of two; the last one has
  // a number where an event needs its name.
  const char* bad[] = {
      R"({"tracks": []})",                                                         // no name
      R"({"name": "x", "tracks": [{"property": "wobble", "keys": []}]})",          // property
      R"({"name": "x", "tracks": [{"property": "position", "keys": [[0, 1]]}]})",  // arity
      R"({"name": "x", "events": [[0, 3]]})",
  };
  for (const char* text : bad) {
    zv::AnimationClip clip;
    // Fresh for each text, so a reason left by the previous case can't satisfy the check.
    std::string error;
    EXPECT_FALSE(zv::AnimationClip::FromJson(zv::Json::parse(text), clip, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST_F(Motion, ParticleBurstsEmitTheirCountsAndDieWithinTheLongestRun) {
  // Builds a burst system that is driven by Simulate alone, without engine frames. The fixed seed
  // is there to make the random lifetimes repeatable, and Awake is called by hand before Play.
  auto run = [&](uint64_t seed) {
    zv::Node* n = Add(root, "Burst");
    auto* p = n->AddComponent<zv::ParticleSystem>();
    p->play_on_awake = false;
    p->seed = seed;
    p->duration = 0.2f;
    p->lifetime_min = 0.3f;
    p->lifetime_max = 0.5f;
    p->bursts = {{0.0f, 25}, {0.1f, 5}};
    p->gravity = {0, -500};
    p->Awake();
    p->Play();
    return p;
  };
  auto* a = run(7);
  a->Simulate(1 / 60.0f);
  EXPECT_EQ(a->particle_count(), 25u);
  for (int i = 0; i < 9; ++i) a->Simulate(1 / 60.0f);
  // Ten frames are about 0.17 s: the second burst at 0.1 s has fired, and the shortest lifetime of
  // 0.3 s has not run out, so 25 + 5 particles are alive.
  EXPECT_EQ(a->particle_count(), 30u);
  // Starts at the ten frames already simulated. The limit of 5 s in the loop ends the test even if
  // the particles never die.
  float t = 10 / 60.0f;
  while (a->IsAlive() && t < 5.0f) {
    a->Simulate(1 / 60.0f);
    t += 1 / 60.0f;
  }
  EXPECT_FALSE(a->IsAlive());
  EXPECT_LE(t, a->longest_run() + 0.05f);
}

TEST_F(Motion, LoopingParticlesKeepEmittingAndDraw) {
  auto* p = Add(root, "Glow")->AddComponent<zv::ParticleSystem>();
  p->looping = true;
  p->rate = 60;
  p->duration = 0.5f;
  // Without speed the particles stay at the node, and at size 30 they cover the centre pixel that
  // is probed below.
  p->speed_min = p->speed_max = 0;
  p->size_min = p->size_max = 30;
  p->start_color = {1, 1, 1, 1};
  // Two seconds span four durations of 0.5 s, so a system that didn't loop would have stopped
  // emitting by now.
  Step(120);
  EXPECT_TRUE(p->is_playing());
  EXPECT_GT(p->particle_count(), 20u);
  Render();
  EXPECT_GT(renderer->ProbePixel({0, 0})->r, 100);
  p->Stop();
  // Stop ends the emission; this second gives the particles already out time to die.
  Step(60);
  EXPECT_FALSE(p->IsAlive());
  // Spent for a while, it runs again when played again.
  Step(5);
  p->Play();
  Step(10);
  // Ten frames at 60 particles a second make about ten, so a bound of 5 leaves room for rounding
  // at the start.
  EXPECT_GT(p->particle_count(), 5u);
}

}  // namespace
