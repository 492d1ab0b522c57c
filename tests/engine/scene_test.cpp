/*
 * Registers two scenes and checks that a requested switch waits for the end of the frame,
 * destroying the old scene's nodes but keeping persistent ones.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace zv {
namespace {

struct Marker : Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

TEST(SceneManager, LoadSwitchesAtEndOfFrameAndPersistentNodesSurvive) {
  Engine engine;
  engine.scenes().Register("A", [](Scene& s) { s.CreateRoot("inA")->AddComponent<Marker>(); });
  engine.scenes().Register("B", [](Scene& s) { s.CreateRoot("inB"); });
  ASSERT_TRUE(engine.scenes().LoadNow("A"));
  Node* keeper = engine.scenes().active().CreateRoot("keeper");
  keeper->MarkPersistent();
  Ref<Node> in_a(engine.scenes().active().Find("inA"));
  // The counter is static, so it is zeroed just before the switch being measured.
  Marker::destroyed = 0;

  engine.scenes().Load("B");
  EXPECT_EQ(engine.scenes().active_name(), "A");
  engine.Step();
  EXPECT_EQ(engine.scenes().active_name(), "B");
  EXPECT_FALSE(in_a);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_NE(engine.scenes().active().Find("inB"), nullptr);
  EXPECT_EQ(engine.scenes().persistent().Find("keeper"), keeper);

  // A failed load leaves the current scene active.
  EXPECT_FALSE(engine.scenes().LoadNow("Unknown"));
  EXPECT_EQ(engine.scenes().active_name(), "B");
}

}  // namespace
}  // namespace zv
