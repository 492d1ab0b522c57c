/*
 * Defines templates from JSON, instantiates them and inspects the resulting nodes, including
 * component fields and nested templates. Further tests cover names that give no template, a
 * template that contains itself, and field reads whose JSON type does not fit the target.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"

namespace zv {
namespace {

struct Counter : Component {
  int start = 0;
  // Deserialize can only keep the path, and Awake turns it into a node pointer once the siblings
  // exist.
  std::string label_path;
  Node* label = nullptr;
  void Deserialize(FieldReader& f) override {
    f.Read("start", start);
    f.Read("label", label_path);
  }
  // The whole tree exists before Awake, so a sibling path resolves.
  void Awake() override { label = node()->parent()->Find(label_path); }
};

TEST(Templates, BuildsTreeBindsComponentsByNameAndNestsTemplates) {
  Engine engine;
  engine.component_types().Register<Counter>("Counter");
  engine.layers().Define(8, "Brick");
  engine.templates().Define("Inner", Json::parse(R"({"name": "inner", "tag": "Item"})"));
  engine.templates().Define("Outer", Json::parse(R"({
    "name": "outer", "position": [1, 2], "scale": 2, "layer": "Brick",
    "children": [
      {"name": "text", "active": false},
      {"name": "counter", "components": [{"type": "Counter", "start": 7, "label": "text"}]},
      {"template": "Inner", "name": "renamed", "position": [3, 4, 5]}
    ]})"));
  Node* a = engine.templates().Instantiate("Outer");
  Node* b = engine.templates().Instantiate("Outer");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // Two numbers in the JSON set x and y and leave z at 0.
  EXPECT_EQ(a->local_position(), Vec3(1, 2, 0));
  // A single number for scale fills all three axes.
  EXPECT_EQ(a->local_scale(), Vec3(2, 2, 2));
  EXPECT_EQ(a->layer, 8);
  auto* counter = a->Find("counter")->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->start, 7);
  // The path was looked up under this counter's own parent, so with two instances alive it must
  // give the sibling in `a`.
  EXPECT_EQ(counter->label, a->Find("text"));
  EXPECT_FALSE(a->Find("text")->active_self());
  Node* renamed = a->Find("renamed");
  ASSERT_NE(renamed, nullptr);
  // The tag comes from the Inner template, while the name and position written beside the
  // reference replace Inner's own.
  EXPECT_EQ(renamed->tag, "Item");
  EXPECT_EQ(renamed->local_position(), Vec3(3, 4, 5));
}

TEST(Templates, MissingUnsafeOrRecursiveTemplatesFailCleanly) {
  Engine engine;
  engine.templates().Define("Loop",
                            Json::parse(R"({"name": "x", "children": [{"template": "Loop"}]})"));
  EXPECT_EQ(engine.templates().Instantiate("Nope/Missing"), nullptr);
  EXPECT_EQ(engine.templates().Instantiate("../etc/passwd"), nullptr);
  EXPECT_NE(engine.templates().Instantiate("Loop"), nullptr);  // cut off at the nesting limit
  EXPECT_FALSE(Resources::IsSafeName("a//b"));
  EXPECT_FALSE(Resources::IsSafeName("/abs"));
  EXPECT_FALSE(Resources::IsSafeName("a/../b"));
  EXPECT_TRUE(Resources::IsSafeName("Prefab/UI/GameClearPanel"));
}

TEST(FieldReader, WrongTypesKeepDefaults) {
  Json j = Json::parse(R"({"w": "wide", "c": "#ff000080", "v": [1, 2]})");
  FieldReader f(j, "test");
  float w = 3.0f;
  Color c;
  Vec2 v;
  // A string read into a float returns false and leaves the 3.0 set beforehand.
  EXPECT_FALSE(f.Read("w", w));
  EXPECT_EQ(w, 3.0f);
  EXPECT_TRUE(f.Read("c", c));
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  // The last two hex digits are alpha: 80 is 128, so 128/255, about 0.502.
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
  EXPECT_TRUE(f.Read("v", v));
  EXPECT_EQ(v, Vec2(1, 2));
}

}  // namespace
}  // namespace zv
