/*
 * Drives a text field with queued clicks, keys, typed text and compositions, then checks its
 * value, its label, the changes it reported and the pixels it drew. Each helper queues an event
 * and steps the engine, so an expectation sees the state after that frame. Tests click the field
 * first, because typed text is expected to reach it only while it has focus. Pixel checks call
 * Render() before they count ink.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"
#include "tests/ui/ui_fixture.h"

namespace {

using zv::EditKey;

class TextField : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The 400 by 80 press area lies around the origin, so Click({0, 0}) hits it and the rectangle
    // {-200, -40, 400, 80} used for ink covers it.
    zv::Node* n = Add(root, "Field", {0, 0});
    auto* area = n->AddComponent<zv::PressCollider>();
    area->width = 400;
    area->height = 80;
    label = Add(n, "Label")->AddComponent<zv::Label>();
    label->width = 380;
    label->height = 70;
    label->align = zv::TextAlign::Left;
    field = n->AddComponent<zv::TextInput>();
    // Records reported changes in order; SetText with false as its second argument is expected to
    // add nothing here.
    field->on_change.push_back([this](const std::string& v) { changes.push_back(v); });
    Step();
  }
  // Press and release go into separate frames, both at the same point, so the field sees a whole
  // click.
  void Click(zv::Vec2 at) {
    engine->input().QueuePointer(zv::PointerPhase::Down, at);
    Step();
    engine->input().QueuePointer(zv::PointerPhase::Up, at);
    Step();
  }
  void Type(const std::string& s) {
    engine->input().QueueText(s);
    Step();
  }
  void Key(EditKey k) {
    engine->input().QueueKey(k);
    Step();
  }

  zv::Label* label = nullptr;
  zv::TextInput* field = nullptr;
  std::vector<std::string> changes;
};

// In UTF-8 "a" takes one byte, "ñ" two and "한" three, so an edit that counted bytes would cut a
// character apart.
TEST_F(TextField, EditingKeysWorkOnWholeCharacters) {
  struct Case {
    const char* name;
    std::vector<EditKey> keys;
    const char* insert;  // typed after the keys
    const char* value;
  };
  // The field starts as "añ한" with the caret at its end.
  const Case cases[] = {
      {"backspace takes one character", {EditKey::Backspace}, "", "añ"},
      {"two backspaces", {EditKey::Backspace, EditKey::Backspace}, "", "a"},
      {"left then insert", {EditKey::Left}, "x", "añx한"},
      {"home, delete", {EditKey::Home, EditKey::Delete}, "", "ñ한"},
      {"home, insert", {EditKey::Home}, "1", "1añ한"},
      {"right at the end stays", {EditKey::Right, EditKey::Right}, "z", "añ한z"},
      {"backspace at the start does nothing", {EditKey::Home, EditKey::Backspace}, "", "añ한"},
      {"delete at the end does nothing", {EditKey::End, EditKey::Delete}, "", "añ한"},
      {"typing replaces all selected", {EditKey::SelectAll}, "xy", "xy"},
      {"backspace clears all selected", {EditKey::SelectAll, EditKey::Backspace}, "", ""},
      {"delete clears all selected", {EditKey::SelectAll, EditKey::Delete}, "b", "b"},
      {"home ends the selection", {EditKey::SelectAll, EditKey::Home}, "1", "1añ한"},
      {"left ends it at the start", {EditKey::SelectAll, EditKey::Left}, "1", "1añ한"},
      {"right ends it at the end", {EditKey::SelectAll, EditKey::Right}, "z", "añ한z"},
      {"one backspace after the selection",
       {EditKey::SelectAll, EditKey::End, EditKey::Backspace},
       "",
       "añ"},
  };
  Click({0, 0});
  ASSERT_TRUE(field->focused());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets value, caret and selection between cases without a report; focus stays from the
    // single click above.
    field->SetText("añ한", false);
    for (EditKey k : c.keys) Key(k);
    if (*c.insert) Type(c.insert);
    EXPECT_EQ(field->value(), c.value);
    EXPECT_EQ(label->text, c.value);
  }
}

TEST_F(TextField, EveryEditAndEveryChangeByCodeIsReportedOnce) {
  Click({0, 0});
  Type("ab");
  Key(EditKey::Backspace);
  Key(EditKey::Left);  // a caret move changes nothing
  field->SetText("code");
  field->SetText("code");  // the same text again is no change
  field->Clear();
  field->SetText("quiet", false);
  // Clear reports the empty string, while the quiet SetText changes the value without an entry.
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a", "code", ""}));
  EXPECT_EQ(field->value(), "quiet");
}

// A selection is replaced in one change, within the limit, also by a composition; a change by
// code or a press in the field ends it; while it lasts the text is marked.
TEST_F(TextField, SelectAllIsReplacedInOneChangeAndMarkedWhileItLasts) {
  field->character_limit = 4;
  Click({0, 0});
  Type("WWW");
  Render();
  const zv::Rect box{-200, -40, 400, 80};
  // Baseline with the same three letters, so that growth after SelectAll is not due to longer
  // text.
  const int unmarked = InkIn(box, Bright).count;
  Key(EditKey::SelectAll);
  EXPECT_TRUE(field->all_selected());
  Render();
  EXPECT_GT(InkIn(box, Bright).count, unmarked);
  // Drops the report of "WWW", leaving only the replacement to compare.
  changes.clear();
  // The three selected letters give up their room first, so four of the six characters fit.
  // Deleting and inserting as two reported changes would put an extra "" in the list.
  Type("123456");
  EXPECT_EQ(field->value(), "1234");
  EXPECT_EQ(changes, std::vector<std::string>{"1234"});
  EXPECT_FALSE(field->all_selected());
  Type("5");  // the limit holds again once the selection is gone
  EXPECT_EQ(field->value(), "1234");

  Key(EditKey::SelectAll);
  // Starting a composition already removes the selected text, but the composed character shows
  // only in the label; it enters the value when Type commits it.
  engine->input().QueueComposition("に", 1);
  Step();
  EXPECT_EQ(field->value(), "");
  EXPECT_EQ(label->text, "に");
  Type("に");
  EXPECT_EQ(field->value(), "に");

  Key(EditKey::SelectAll);
  field->SetText("code", false);
  EXPECT_FALSE(field->all_selected());
  Key(EditKey::SelectAll);
  Click({0, 0});
  EXPECT_FALSE(field->all_selected());
  field->Clear();
  Key(EditKey::SelectAll);  // nothing to select
  EXPECT_FALSE(field->all_selected());
}

TEST_F(TextField, TypedTextIsCleanedCutToTheLimitAndShownLiterally) {
  field->character_limit = 5;
  Click({0, 0});
  Type("a\r\nb\tc");
  EXPECT_EQ(field->value(), "abc");
  // "abc" leaves two of the five places, so only "[f" fits.
  Type("[ff0000]");
  EXPECT_EQ(field->value(), "abc[f");
  EXPECT_FALSE(label->markup);  // the label shows the brackets as typed
  Type("한");
  EXPECT_EQ(field->value(), "abc[f");
  // The literal is split because a hex escape takes all hex digits that follow, and would swallow
  // the "1234567".
  field->SetText(
      "\xff\xfe"
      "1234567");  // bad bytes become U+FFFD and count as characters
  // Counts characters, not bytes: two U+FFFD and "123" make five characters but nine bytes.
  EXPECT_EQ(zv::DecodeUtf8(field->value()).size(), 5u);
}

TEST_F(TextField, TheBackKeyAndHidingLeaveTheFieldWhileTheScreenStillSeesBack) {
  Click({0, 0});
  ASSERT_TRUE(engine->input().text_input_wanted());
  // Composition and back key arrive in the same frame; leaving the field must discard the
  // unfinished text.
  engine->input().QueueComposition("に", 1);
  engine->input().QueueBackKey();
  Step();
  EXPECT_TRUE(engine->input().back_pressed());
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(field->composition(), "");
  EXPECT_FALSE(engine->input().text_input_wanted());

  Click({0, 0});
  ASSERT_TRUE(field->focused());
  field->node()->SetActive(false);
  Step();
  EXPECT_FALSE(field->focused());
  Type("x");
  EXPECT_EQ(field->value(), "");
}

TEST_F(TextField, TheCaretDrawsAfterTheTextOnlyWhileFocusedAndUnderlinesTheComposition) {
  // Set before the field has focus, so this count is the text without a caret.
  field->SetText("WWW", false);
  Render();
  const int text_only = InkIn({-200, -40, 400, 80}, Bright).count;
  EXPECT_GT(text_only, 0);
  Click({0, 0});
  Render();
  const Ink caret = InkIn({-200, -40, 400, 80}, Bright);
  EXPECT_GT(caret.count, text_only);
  EXPECT_GT(caret.max_x, -190.0f);  // right of the text's start, not at the field's edge

  engine->input().QueueComposition("WW", 2);
  Step();
  Render();
  EXPECT_EQ(label->text, "WWWWW");
  auto* caret_widget = label->node()->Find("Caret")->GetComponent<zv::TextCaret>();
  const float bottom = caret_widget->spot().y;
  // A height of 1 at the default step samples a single row, half a unit from the caret's spot.
  const Ink under = InkIn({-200, bottom + 0.5f, 400, 1}, Bright);
  EXPECT_GT(under.count, 20);  // the underline below the composed part only
  // The earlier ink ended just after "WWW". An underline beneath the whole text would start far
  // left of that and fail.
  EXPECT_GT(under.min_x, caret.max_x - 10.0f);
}

}  // namespace
