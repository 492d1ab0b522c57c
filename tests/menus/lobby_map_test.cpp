// The lobby's stage map and the starts: a tap starts its stage once, the map comes up at the
// player's progress, rows draw the right states, and no row is stale after flings.
#include <gtest/gtest.h>

#include "menus/stage_map_layout.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "tests/menus/lobby_fixture.h"

namespace {

class LobbyMap : public LobbyTest {
 public:
  using LobbyTest::RowShowing;
};

TEST_F(LobbyMap, AStageTapStartsItOnceAndLoadsPlayAfterTheFade) {
  FirebaseMgr& analytics = StartAnalytics();
  ASSERT_TRUE(WaitForAnalyticsAnswer(analytics));
  account().lastclearstage = 25;
  OpenLobby();
  const std::string next = SlotPath(6, 4);  // row 6 runs right to left: 30 ... 26
  ASSERT_FALSE(next.empty());
  ASSERT_TRUE(h().Press(next));
  EXPECT_EQ(account().select_stagenum, 26);
  EXPECT_EQ(account()._gamemode, 0);
  EXPECT_TRUE(lobby().m_stagestart);
  // During the fade the cover takes the taps; one that got through, and a mode start, change
  // nothing.
  EXPECT_FALSE(h().Press(SlotPath(5, 0)));
  lobby().OnMoveStage(nullptr, 25);
  lobby().OnClickClassicMode();
  EXPECT_EQ(account().select_stagenum, 26);
  EXPECT_EQ(account()._gamemode, 0);
  EXPECT_EQ(Count("stage_start_lobby"), 1);
  EXPECT_EQ(h().engine().scenes().active_name(), "Title");
  ASSERT_TRUE(h().WaitFor([&] { return h().engine().scenes().active_name() == "Game"; }, 60));
}

TEST_F(LobbyMap, MilestoneStagesReportTheirStartOncePerRecord) {
  FirebaseMgr& analytics = StartAnalytics();
  ASSERT_TRUE(WaitForAnalyticsAnswer(analytics));
  account().lastclearstage = 9;
  for (int i = 0; i < 2; ++i) {
    OpenLobby();
    ASSERT_TRUE(h().Press(SlotPath(2, 0)));  // stage 10
  }
  EXPECT_EQ(Count("stage_a_0010_start"), 1);
  EXPECT_EQ(Count("stage_start_lobby"), 2);
}

TEST_F(LobbyMap, ModeStartsKeepTheStageAndAreRefusedDuringAStart) {
  account().select_stagenum = 4;
  OpenLobby().OnClick100ballMode();
  EXPECT_EQ(account()._gamemode, 1);
  lobby().OnClickClassicMode();
  EXPECT_EQ(account()._gamemode, 1);
  EXPECT_EQ(account().select_stagenum, 4);
}

TEST_F(LobbyMap, RowStates) {
  account().lastclearstage = 25;
  account().SetMapStarData(StageStar{1, 3}, false);
  OpenLobby();
  // A row object drawn by hand, whatever the list shows.
  CScrollBar_Stage& row = *list().rows()[0]->GetComponent<CScrollBar_Stage>();
  auto stars_shown = [](const CScrollBar_Stage::Slot& s) {
    int k = 0;
    for (zv::Node* star : s.stars) k += star->active_self();
    return k;
  };
  row.UpdateData(1);
  EXPECT_TRUE(row.slot(0).star->active_self());
  EXPECT_EQ(stars_shown(row.slot(0)), 3);
  EXPECT_TRUE(row.slot(1).star->active_self());  // cleared, no star record
  EXPECT_EQ(stars_shown(row.slot(1)), 0);
  EXPECT_EQ(row.slot(1).stage_btn_sprite->color, row._colos_clear);
  EXPECT_EQ(row.slot(1).stage, 2);

  row.UpdateData(6);
  const CScrollBar_Stage::Slot& next = row.slot(4);  // stage 26
  EXPECT_EQ(next.label->text, "26");
  EXPECT_EQ(next.stage_btn_sprite->color, row._colos_play);
  EXPECT_TRUE(next.pulse->enabled());
  EXPECT_FALSE(next.star->active_self());
  const CScrollBar_Stage::Slot& locked = row.slot(3);  // stage 27
  EXPECT_TRUE(locked.lock->active_self());
  EXPECT_FALSE(locked.stage_btn->active_self());
  EXPECT_EQ(locked.label->color, (zv::Color{1, 1, 1, 1}));
  EXPECT_EQ(locked.stage, 0);
  EXPECT_FALSE(locked.pulse->enabled());

  row.UpdateData(2400);
  for (int a = 0; a < 5; ++a) EXPECT_EQ(row.slot(a).label->text, std::to_string(12000 - a));
  EXPECT_FALSE(row.node()->Find("line_2")->active_self());
  EXPECT_FALSE(row.node()->Find("line_3")->active_self());
  row.UpdateData(2402);  // past the last stage: locked, in the lock colour
  EXPECT_EQ(row.slot(0).label->color, row._colos_lock);
  EXPECT_TRUE(row.slot(0).lock->active_self());

  for (int decoration : {0, 2401}) {
    row.UpdateData(decoration);
    EXPECT_TRUE(row.node()->Find("Stage-0")->active_self());
    EXPECT_FALSE(row.slot(2).node->active_self());
    EXPECT_FALSE(row.node()->Find("line_1")->active_self());
  }
  row.UpdateData(-1);
  EXPECT_FALSE(row.node()->active_self());
}

// Every row object stands where the row it draws belongs, and the visible rows are all drawn.
void ExpectNoStaleRow(LobbyMap& t, StageWrapList& list) {
  for (zv::Node* n : list.rows()) {
    if (!n->active_self()) continue;
    const auto* row = n->GetComponent<CScrollBar_Stage>();
    EXPECT_EQ(row->MemIndex, list.IndexAt(n->local_position())) << n->name();
  }
  const int top = list.TopIndex();
  for (int i = std::max(top, 0); i < std::min(top + 8, kStageRows); ++i)
    EXPECT_NE(t.RowShowing(i), nullptr) << "row " << i;
}

TEST_F(LobbyMap, TheMapComesUpAtTheProgressAndFlingsLeaveNoStaleRow) {
  account().lastclearstage = 100;
  OpenLobby();
  EXPECT_FLOAT_EQ(lobby().m_Panel->local_position().y, -564.0f);
  EXPECT_NE(RowShowing(21), nullptr);  // the next stage, 101
  ExpectNoStaleRow(*this, list());
  const zv::Vec2 mid{0.0f, 0.0f};
  for (float dy : {900.0f, -1400.0f, 2500.0f, -600.0f, -3000.0f}) {
    SCOPED_TRACE(dy);
    h().Drag(mid, {0.0f, dy}, 4);  // quick: momentum carries on
    for (int i = 0; i < 20; ++i) {
      h().Step();
      ExpectNoStaleRow(*this, list());
    }
    h().Step(120);
    ExpectNoStaleRow(*this, list());
  }
}

// The reused rows are moved about the map, so their order in the tree is not the order on the
// screen; a row's path down to the next row must still pass under that row's stage buttons.
TEST_F(LobbyMap, ThePathRunsUnderEveryStageButtonWhereverTheMapIsScrolled) {
  for (int progress : {0, 100, 1000}) {
    SCOPED_TRACE(progress);
    account().lastclearstage = progress;
    OpenLobby();
    for (float dy : {0.0f, 900.0f, -1400.0f}) {
      if (dy != 0.0f) h().Drag({0.0f, 0.0f}, {0.0f, dy}, 4);
      h().Step(120);
      std::vector<zv::DrawItem> order;
      h().ui().CollectDrawOrder(order);
      int last_path = -1;
      int first_button = static_cast<int>(order.size());
      for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        const zv::Node* n = order[i].widget->node();
        if (!n->active_in_hierarchy()) continue;
        if (n->name().rfind("line_", 0) == 0) last_path = i;
        if (n->name() == "StageBtn") first_button = std::min(first_button, i);
      }
      ASSERT_GE(last_path, 0);
      EXPECT_LT(last_path, first_button) << "after a drag of " << dy;
    }
  }
}

TEST_F(LobbyMap, TheEndOfTheMapShowsTheLastRowsAndThePathEnds) {
  account().lastclearstage = 12000;
  OpenLobby();
  EXPECT_EQ(list().MemNowIndex >= 2393, true);
  EXPECT_FLOAT_EQ(lobby().m_Panel->local_position().y, 331980.0f);
  ASSERT_NE(RowShowing(2400), nullptr);
  EXPECT_FALSE(RowShowing(2400)->node()->Find("line_2")->active_self());
  ExpectNoStaleRow(*this, list());
}

TEST_F(LobbyMap, ANewPlayerSeesTheFingerAtStageOneUntilTheFirstDrag) {
  OpenLobby(1);
  EXPECT_FALSE(lobby()._fingeron);
  h().Step(15);  // about 0.2 s
  ASSERT_TRUE(lobby()._fingeron);
  zv::Node* finger = lobby()._fingerobj.get();
  ASSERT_NE(finger, nullptr);
  const auto at = h().ReferenceCenter(SlotPath(1, 0));
  ASSERT_TRUE(at.has_value());
  const zv::Vec3 world = finger->position();
  EXPECT_NEAR(world.x, at->x, 1.0f);
  EXPECT_NEAR(world.y, at->y - 6.0f, 2.0f);
  h().Drag({0, 0}, {0, 200}, 6);
  h().Step();
  EXPECT_FALSE(finger->active_self());
  EXPECT_FALSE(lobby()._fingeron);
}

TEST_F(LobbyMap, APlayerWithProgressNeverSeesTheFinger) {
  account().lastclearstage = 1;
  OpenLobby(1);
  h().Step(60);
  EXPECT_FALSE(lobby()._fingeron);
  EXPECT_EQ(lobby()._fingerobj.get(), nullptr);
}

TEST_F(LobbyMap, TheStarGauge) {
  // An edited or corrupt record may hold any count: the bar stays in its 486-unit frame.
  for (const auto& [stars, width, shown] : {std::tuple{7, 226.0f, true},
                                            {0, 0.0f, false},
                                            {15, 486.0f, true},
                                            {16, 486.0f, true},
                                            {12000, 486.0f, true},
                                            {-4, 0.0f, false}}) {
    SCOPED_TRACE(stars);
    account().m_currentstarcount = stars;
    TitlePanel& t = OpenLobby();
    EXPECT_EQ(t.star_GageInner_stage->node()->active_self(), shown);
    if (shown) {
      EXPECT_EQ(t.star_GageInner_stage->width, width);
    }
    EXPECT_EQ(t.rewardcount_stage->text, std::to_string(stars) + "/15");
  }
}

}  // namespace
