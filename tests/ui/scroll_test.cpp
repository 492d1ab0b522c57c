#include <gtest/gtest.h>

#include <set>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/wrap_list.h"
#include "tests/ui/ui_fixture.h"

namespace {

// A row that remembers what it was asked to draw and how often.
struct CountingRow : zv::ListRow {
  int updates = 0;
  void UpdateData(int index) override {
    zv::ListRow::UpdateData(index);
    ++updates;
    if (auto* l = node()->GetComponentInChildren<zv::Label>()) l->text = std::to_string(index);
  }
};

class ScrollList : public UiFixture {
 protected:
  static constexpr int kRows = 12;
  static constexpr int kEntries = 10000;
  static constexpr float kItem = 100;

  void SetUp() override {
    UiFixture::SetUp();
    engine->set_renderer(nullptr);  // logic only: presses work from the geometry
    panel = Add(root, "Panel");
    clip = panel->AddComponent<zv::UiRoot>();
    clip->clip = true;
    clip->clip_size = {600, 600};
    scroll = panel->AddComponent<zv::ScrollView>();
    contents = Add(panel, "Drag contents", {0, 250});
    list = contents->AddComponent<zv::WrapList>();
    list->item_size = kItem;
    list->count = kEntries;
    for (int i = 0; i < kRows; ++i) {
      zv::Node* row = Add(contents, "Row" + std::to_string(i));
      auto* bg = row->AddComponent<zv::Sprite>();
      bg->sprite_name = "test_red";
      bg->width = 500;
      bg->height = 90;
      auto* button = row->AddComponent<zv::Button>();
      button->on_click.push_back(
          [this, row] { clicked.push_back(row->GetComponent<CountingRow>()->shown_index); });
      row->AddComponent<CountingRow>();
      Add(row, "Label")->AddComponent<zv::Label>();
    }
    Step();
  }

  // Every row stands for the entry its position says, and the rows stand for distinct entries.
  void ExpectRowsConsistent() {
    std::set<int> seen;
    ASSERT_EQ(contents->child_count(), static_cast<size_t>(kRows));
    for (zv::Node* row : list->rows()) {
      const int shown = row->GetComponent<CountingRow>()->shown_index;
      EXPECT_EQ(shown, list->IndexAt(row->local_position())) << row->name();
      EXPECT_GE(shown, 0);
      EXPECT_LT(shown, kEntries);
      seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kRows));
  }
  // The entry drawn at the middle of the view.
  int CenterEntry() {
    const float wrap_y = clip->view_center().y - contents->local_position().y;
    return static_cast<int>(std::lround(-wrap_y / kItem));
  }
  void Drag(zv::Vec2 from, zv::Vec2 to, int steps) {
    engine->input().QueuePointer(zv::PointerPhase::Down, from);
    Step();
    for (int i = 1; i <= steps; ++i) {
      engine->input().QueuePointer(zv::PointerPhase::Move, from + (to - from) * (float(i) / steps));
      Step();
    }
    engine->input().QueuePointer(zv::PointerPhase::Up, to);
    Step();
  }

  zv::Node* panel = nullptr;
  zv::Node* contents = nullptr;
  zv::UiRoot* clip = nullptr;
  zv::ScrollView* scroll = nullptr;
  zv::WrapList* list = nullptr;
  std::vector<int> clicked;
};

TEST_F(ScrollList, TenThousandEntriesScrollWithTwelveRows) {
  ExpectRowsConsistent();
  EXPECT_EQ(CenterEntry(), 3);
  // A flick: the list keeps moving after the finger lifts, then comes to rest.
  Drag({0, -250}, {0, 150}, 4);
  const float at_release = panel->local_position().y;
  Step();
  EXPECT_GT(panel->local_position().y, at_release);
  Step(180);
  EXPECT_NEAR(scroll->momentum().Length(), 0.0f, 0.01f);
  EXPECT_GT(CenterEntry(), 7);
  ExpectRowsConsistent();

  // A programmed jump deep into the list.
  zv::SpringPanel::Begin(panel, {0, 5000 * kItem, 0}, 1000);
  Step();
  EXPECT_NEAR(CenterEntry(), 5003, 1);
  ExpectRowsConsistent();

  // Past the end: the view springs back so the last entry sits at its bottom.
  zv::SpringPanel::Begin(panel, {0, 20000 * kItem, 0}, 1000);
  Step();
  scroll->RestrictWithinBounds(true);
  Step();
  int last = 0;
  for (zv::Node* row : list->rows())
    last = std::max(last, row->GetComponent<CountingRow>()->shown_index);
  EXPECT_EQ(last, kEntries - 1);
  EXPECT_NEAR(CenterEntry(), kEntries - 3, 1);
  ExpectRowsConsistent();
  EXPECT_EQ(contents->child_count(), static_cast<size_t>(kRows));
}

TEST_F(ScrollList, TheWheelScrollsTheViewUnderThePointerAndStopsAtTheEnds) {
  auto wheel_at = [&](zv::Vec2 at, float lines) {
    engine->input().QueuePointer(zv::PointerPhase::Move, at);
    engine->input().QueueWheel(lines);
    Step();
  };
  wheel_at({0, 0}, -5.0f);  // toward the user: later entries come up
  EXPECT_NEAR(panel->local_position().y, 300.0f, 0.01f);
  EXPECT_EQ(CenterEntry(), 6);
  wheel_at({0, 450}, -5.0f);  // outside the view: nothing moves
  EXPECT_NEAR(panel->local_position().y, 300.0f, 0.01f);
  wheel_at({100, -200}, 20.0f);  // far past the top: held at the first entry at once
  EXPECT_NEAR(panel->local_position().y, 0.0f, 1.0f);
  EXPECT_EQ(CenterEntry(), 3);
  EXPECT_TRUE(clicked.empty());
  ExpectRowsConsistent();
}

TEST_F(ScrollList, PulledPastTheTopItSpringsBack) {
  Drag({0, 0}, {0, -300}, 10);                // drag down at the start: nothing above
  EXPECT_LT(panel->local_position().y, -50);  // it followed the finger, resisting
  EXPECT_GT(panel->local_position().y, -300);
  Step(120);
  EXPECT_NEAR(panel->local_position().y, 0.0f, 1.0f);
  EXPECT_NEAR(scroll->ConstrainOffset().y, 0.0f, 1.0f);
  EXPECT_FALSE(scroll->is_dragging());
}

TEST_F(ScrollList, ATapClicksARowButADragScrollsWithoutClicking) {
  // The row at the top of the view stands for entry 0.
  engine->input().QueuePointer(zv::PointerPhase::Down, {0, 250});
  Step();
  EXPECT_TRUE(scroll->ConstrainOffset().Length() < 1.0f);
  engine->input().QueuePointer(zv::PointerPhase::Up, {0, 250});
  Step();
  EXPECT_EQ(clicked, std::vector<int>{0});
  Drag({0, 250}, {0, 100}, 5);  // ends over another row
  EXPECT_EQ(clicked, std::vector<int>{0});
  Drag({0, 100}, {0, 103}, 2);  // a wobble under the threshold is still a tap
  EXPECT_EQ(clicked.size(), 2u);
}

// A scroll bar moves by the drag's share of its track, stays within 0 and 1, and tells
// each change once.
class ScrollBarTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine->set_renderer(nullptr);
    zv::Node* node = Add(root, "Bar", {300, 0});
    auto* track = node->AddComponent<zv::Sprite>();
    track->sprite_name = "test_red";
    track->width = 40;
    track->height = 300;
    bar = node->AddComponent<zv::ScrollBar>();
    bar->track_length = 300;
    bar->on_change.push_back([this](float v) { seen.push_back(v); });
    Step();
  }
  void Drag(float from_y, float to_y, int steps) {
    engine->input().QueuePointer(zv::PointerPhase::Down, {300, from_y});
    Step();
    for (int i = 1; i <= steps; ++i) {
      engine->input().QueuePointer(zv::PointerPhase::Move,
                                   {300, from_y + (to_y - from_y) * (float(i) / steps)});
      Step();
    }
    engine->input().QueuePointer(zv::PointerPhase::Up, {300, to_y});
    Step();
  }
  zv::ScrollBar* bar = nullptr;
  std::vector<float> seen;
};

TEST_F(ScrollBarTest, DragMovesTheValueWithinItsRange) {
  Drag(100, -50, 3);  // half the track down
  EXPECT_NEAR(bar->value, 0.5f, 1e-4f);
  ASSERT_FALSE(seen.empty());
  EXPECT_NEAR(seen.back(), 0.5f, 1e-4f);
  Drag(140, -140, 4);  // past the end: held at 1, told once more at most
  EXPECT_FLOAT_EQ(bar->value, 1.0f);
  const size_t told = seen.size();
  Drag(0, -100, 2);  // already at the end: no change to tell
  EXPECT_EQ(seen.size(), told);
  Drag(-145, 160, 5);  // back up past the top
  EXPECT_FLOAT_EQ(bar->value, 0.0f);

  seen.clear();
  bar->SetValue(0.25f, false);
  EXPECT_TRUE(seen.empty());
  bar->disabled = true;
  Drag(100, -100, 2);
  EXPECT_FLOAT_EQ(bar->value, 0.25f);
}

}  // namespace
