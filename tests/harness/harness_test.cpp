/*
 * Exercises the test harness itself against a small fixture scene with a button, a label and a
 * text field. The fixture registers a click-counting component, starts the scene and steps one
 * frame before each test body. The tests then send presses, drags and typing through the harness,
 * and read the outcome back as label text, field state or pixels of the drawn frame.
 */
#include <gtest/gtest.h>

#include "platform/engine/field_reader.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"
#include "tests/harness/harness.h"

namespace {

// Counts clicks on its button into a label found by scene path.
struct ClickCounter : zv::Component {
  std::string label_path;
  int clicks = 0;
  void Deserialize(zv::FieldReader& f) override { f.Read("label", label_path); }
  void Start() override {
    // The component must sit on the same node as a Button, because the result is used without a
    // null check.
    node()->GetComponent<zv::Button>()->on_click.push_back([this] {
      ++clicks;
      // The label is looked up afresh at each click, so it need not exist when Start runs; a path
      // that finds nothing still counts the click.
      if (auto* n = zv::Engine::current().scenes().active().Find(label_path))
        n->GetComponent<zv::Label>()->text = "Clicked " + std::to_string(clicks);
    });
  }
};

HarnessOptions DemoOptions() {
  HarnessOptions o;
  o.extra_resource_roots = {std::filesystem::path(ZV_SOURCE_DIR) / "tests/harness/fixtures"};
  return o;
}

class HarnessDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before Start so that the type name is known by the time the scene is
    // built.
    h.engine().component_types().Register<ClickCounter>("ClickCounter");
    ASSERT_TRUE(h.Start("HarnessDemo"));
    h.Step();
  }
  Harness h{DemoOptions()};
};

TEST_F(HarnessDemo, PressingTheButtonChangesTheLabelThroughABoundComponent) {
  EXPECT_EQ(h.LabelText("UI Root/Label"), "Ready");
  ASSERT_TRUE(h.Press("UI Root/Button"));
  EXPECT_EQ(h.LabelText("UI Root/Label"), "Clicked 1");
  ASSERT_TRUE(h.Press("UI Root/Button"));
  EXPECT_EQ(h.LabelText("UI Root/Label"), "Clicked 2");
  EXPECT_FALSE(h.Press("UI Root/Label"));  // takes no presses
  EXPECT_FALSE(h.Press("UI Root/Nothing"));
}

TEST_F(HarnessDemo, ReleaseOutsideIsNoClickAndADisabledButtonIgnoresPresses) {
  // The press lands on the button and the release far from it, so no click may be counted.
  h.Drag({-200, -300}, {200, 300}, 5);
  EXPECT_EQ(h.LabelText("UI Root/Label"), "Ready");
  h.Find("UI Root/Button")->GetComponent<zv::Button>()->disabled = true;
  // The result of Press is left unchecked, as only the unchanged label matters here.
  h.Press("UI Root/Button");
  EXPECT_EQ(h.LabelText("UI Root/Label"), "Ready");
}

TEST_F(HarnessDemo, DragDeliversMovesToThePressedTarget) {
  zv::Vec2 moved;
  h.Find("UI Root/Button")->GetComponent<zv::Button>()->on_drag.push_back([&](zv::Vec2 d) {
    moved += d;
  });
  h.Drag({-200, -300}, {-150, -250}, 5);
  // The sum of the moves is compared, not each step, so the test does not depend on how the drag
  // is split; the tolerance absorbs float rounding.
  EXPECT_NEAR(moved.x, 50.0f, 1e-3f);
  EXPECT_NEAR(moved.y, 50.0f, 1e-3f);
  EXPECT_TRUE(h.WaitFor([] { return true; }, 1));
  EXPECT_FALSE(h.WaitFor([] { return false; }, 3));
}

TEST_F(HarnessDemo, SpriteLabelAndPlaceholderDrawWhereTheTemplatePutsThem) {
  const auto png = h.data_dir() / "demo.png";
  ASSERT_TRUE(h.Screenshot(png));
  EXPECT_TRUE(std::filesystem::exists(png));
  auto* r = h.renderer();
  auto red = r->ProbePixel({-200, -300});
  ASSERT_TRUE(red);
  EXPECT_GT(red->r, 240);
  EXPECT_LT(red->g, 20);
  // Just outside the sprite's 120×80 rectangle is background.
  auto outside = r->ProbePixel({-200 + 70, -300});
  // Half of the 120 width is 60, so an x offset of 70 lies 10 units past the right edge.
  EXPECT_LT(outside->r, 60);
  auto magenta = r->ProbePixel({250, -500});
  EXPECT_GT(magenta->r, 240);
  EXPECT_GT(magenta->b, 240);
  EXPECT_LT(magenta->g, 20);

  // The label draws bright pixels inside its box and nothing in the mirror box below.
  zv::FrameCapture frame(*r);
  // Samples a 240 by 40 box centred on y every 3 units. Requiring both red and green above 180
  // keeps pure red and magenta pixels out of the count.
  auto bright_in = [&](float y) {
    int bright = 0;
    for (float x = -120; x <= 120; x += 3)
      for (float dy = -20; dy <= 20; dy += 3)
        if (auto p = frame.At({x, y + dy}); p && p->r > 180 && p->g > 180) ++bright;
    return bright;
  };
  EXPECT_GT(bright_in(200), 20);
  EXPECT_EQ(bright_in(-100), 0);
}

TEST_F(HarnessDemo, TypingReachesTheFocusedFieldAndCompositionsStayOutOfTheValue) {
  auto* field = h.Find("UI Root/Field")->GetComponent<zv::TextInput>();
  std::vector<std::string> changes;
  field->on_change.push_back([&](const std::string& v) { changes.push_back(v); });

  h.TypeText("ignored");  // nothing has focus yet
  EXPECT_EQ(field->value(), "");
  ASSERT_TRUE(h.Press("UI Root/Field"));
  EXPECT_TRUE(field->focused());
  EXPECT_TRUE(h.engine().input().text_input_wanted());

  // A Korean syllable is built over three keys, then committed.
  for (const char* step : {"ㅎ", "하", "한"}) h.ComposeText(step);
  EXPECT_EQ(field->value(), "");
  EXPECT_EQ(h.LabelText("UI Root/Field/Text"), "한");
  // While a composition is open this key must neither edit the value nor fire on_change.
  h.PressKey(zv::EditKey::Backspace);  // the input method's own key while composing
  EXPECT_TRUE(changes.empty());
  h.ComposeText("");
  h.TypeText("한");
  EXPECT_EQ(field->value(), "한");

  // Japanese: the reading is composed, then converted and committed.
  h.ComposeText("にほん");
  EXPECT_EQ(h.LabelText("UI Root/Field/Text"), "한にほん");
  // Committing while the reading is still composed replaces it, so the value becomes "한日本" and not
  // "한にほん日本".
  h.TypeText("日本");
  h.PressKey(zv::EditKey::Backspace);
  // Backspace removes one whole character, which is three bytes in UTF-8, not one byte.
  EXPECT_EQ(field->value(), "한日");
  EXPECT_EQ(changes, (std::vector<std::string>{"한", "한日本", "한日"}));

  ASSERT_TRUE(h.Press("UI Root/Button"));  // a press elsewhere takes the focus away
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(h.engine().input().text_input_wanted());
  h.TypeText("x");
  EXPECT_EQ(field->value(), "한日");
}

}  // namespace
