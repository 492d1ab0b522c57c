// Building a stage from its map: the first fourteen rows, one row a turn, the brick pass, the
// wall, and what happens when the map or the pools fall short.
#include <string>
#include <vector>

#include "board_fixture.h"
#include "core/object_pool_manager.h"
#include "log_capture.h"

namespace {

std::string Row(const std::vector<std::pair<int, int>>& cells, int fill = 0) {
  std::vector<int> v(11, fill);
  for (const auto& [column, value] : cells) v[static_cast<size_t>(column)] = value;
  std::string s;
  for (int x : v) s += std::to_string(x) + ",";
  return s;
}

// Rows given bottom first as (column, kind, hp) lists; written top first as the format wants.
struct MapRows {
  std::vector<std::vector<std::tuple<int, int, int>>> rows;
  void Write(MapFolder& folder, const std::string& id) const {
    std::vector<std::string> kinds, hps;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      std::vector<std::pair<int, int>> k, h;
      for (const auto& [c, kind, hp] : *it) {
        k.push_back({c, kind});
        h.push_back({c, hp});
      }
      kinds.push_back(Row(k));
      hps.push_back(Row(h));
    }
    folder.Write(id, kinds, hps);
  }
};

class StageBuilding : public ::testing::Test {
 protected:
  std::unique_ptr<BoardRig> MakeRig(bool brick_pass = false) {
    BoardRigOptions options;
    options.resource_roots = BoardTestRoots(maps_.root());
    options.brick_pass = brick_pass;
    return std::make_unique<BoardRig>(options);
  }
  static int Units(const zv::Node* container, bool active_only = false) {
    int n = 0;
    for (const auto& c : container->children()) n += !active_only || c->active_self();
    return n;
  }
  static float BoardY(const Game& g) { return g.brickBoard->local_position().y; }

  MapFolder maps_;
};

TEST_F(StageBuilding, FirstBuildMakesFourteenRowsThenOneRowATurn) {
  MapRows map;
  for (int r = 0; r < 20; ++r) {
    if (r == 9) {
      map.rows.push_back({});  // an empty row still counts as a row
    } else {
      map.rows.push_back({{r % 11, 1, 5}});
    }
  }
  map.Write(maps_, "11990");
  auto rig = MakeRig();
  ASSERT_TRUE(rig->BuildStage("11990"));
  Game& g = rig->game();
  EXPECT_EQ(g.stage_lastcreateblockcount, 154);
  EXPECT_EQ(g.stage_maxcreateblockcount, 220);
  EXPECT_EQ(Units(g.brickContainer), 13);       // rows 0 to 13, one of them empty
  EXPECT_EQ(Units(g.brickContainer, true), 7);  // rows 0 to 6 shown
  EXPECT_EQ(g.blockcount, 19);                  // the whole map's bricks
  EXPECT_EQ(g.maxblockcount, 19);
  EXPECT_EQ(g.blockhpcount, 95);
  EXPECT_EQ(g.current_stage, 11990);
  EXPECT_TRUE(g.start_stage);

  const float y = BoardY(g);
  ASSERT_TRUE(rig->StepStage("11990"));
  EXPECT_EQ(g.stage_lastcreateblockcount, 165);
  EXPECT_EQ(Units(g.brickContainer), 14);
  EXPECT_EQ(BoardY(g), y - 64.0f);
  EXPECT_EQ(g.turncount, 2);
}

TEST_F(StageBuilding, HighLowestBrickStartsABrickPassOfFour) {
  MapRows map;
  for (int r = 0; r < 3; ++r) map.rows.push_back({});
  for (int r = 3; r < 11; ++r) map.rows.push_back({{5, 1, 9}});
  map.Write(maps_, "10");
  map.Write(maps_, "2");

  auto rig = MakeRig(true);
  ASSERT_TRUE(rig->BuildStage("10"));
  Game& g = rig->game();
  const float y = BoardY(g);
  const int turns = g.turncount;
  ASSERT_TRUE(rig->StepStage("10"));
  EXPECT_EQ(g._ballpass, 4);
  EXPECT_EQ(BoardY(g), y - 4 * 64.0f);
  EXPECT_EQ(g.turncount, turns + 4);
  EXPECT_EQ(g.stage_nextcreateline, 4);
  EXPECT_EQ(g.m_thisturn_useeffect3.size(), 2u);  // the missile and the pass

  // Stage 2 never passes.
  rig.reset();  // one board at a time: they share the physics world
  auto second = MakeRig(true);
  ASSERT_TRUE(second->BuildStage("2"));
  const float y2 = BoardY(second->game());
  ASSERT_TRUE(second->StepStage("2"));
  EXPECT_EQ(second->game()._ballpass, 0);
  EXPECT_EQ(BoardY(second->game()), y2 - 64.0f);
}

TEST_F(StageBuilding, MissingMapEndsTheBuildWithAnError) {
  LogCapture log;
  auto rig = MakeRig();
  Game& g = rig->game();
  ASSERT_TRUE(rig->RunRoutine(g.CreateStage("11991", true, false), 10));
  EXPECT_TRUE(g.m_stage_build_failed);
  EXPECT_FALSE(g.start_stage);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().find("no stage map"), std::string::npos);
}

TEST_F(StageBuilding, BricksThePoolsCannotGiveDoNotHoldBackTheClear) {
  MapRows map;
  for (int r = 0; r < 14; ++r) {
    std::vector<std::tuple<int, int, int>> row;
    for (int c = 0; c < 11; ++c) row.push_back({c, 6, 1});  // row bombs: a pool of 20
    map.rows.push_back(row);
  }
  map.Write(maps_, "11992");
  LogCapture log;
  {
    // The pool grows by what the map needs before the build.
    auto rig = MakeRig();
    ASSERT_TRUE(rig->BuildStage("11992"));
    Game& g = rig->game();
    EXPECT_EQ(Units(g.brickContainer), 154);
    EXPECT_EQ(g.blockcount, 154);
  }
  // A pool that cannot grow (its template is gone) gives what it has.
  auto rig = MakeRig();
  auto& pools = ObjectPoolManager::Instance()->objectPools;
  auto bombs = pools.find("Prefab/Unit/Brick/Brick_HBomb");
  ASSERT_NE(bombs, pools.end());
  bombs->second.source = nullptr;
  ASSERT_TRUE(rig->BuildStage("11992"));
  Game& g = rig->game();
  EXPECT_EQ(Units(g.brickContainer), 20);
  EXPECT_EQ(g.blockcount, 20);
  EXPECT_EQ(g.maxblockcount, 20);
  EXPECT_EQ(g.blockhpcount, 20);
}

TEST_F(StageBuilding, LockedBrickAboveTheStartComesIntoViewAndThenHolds) {
  MapRows map;
  map.rows.push_back({{0, 1, 99}});
  for (int r = 1; r < 8; ++r) map.rows.push_back({});
  map.rows.push_back({{5, 11, 3}});  // a locked brick in row 8, out of sight at the start
  map.Write(maps_, "11993");
  auto rig = MakeRig();
  ASSERT_TRUE(rig->BuildStage("11993"));
  Game& g = rig->game();
  EXPECT_EQ(g.blockcount, 2);
  auto locked = [&]() -> Brick* {
    for (zv::Node* c : {g.brickContainer, g.wallContainer})
      for (const auto& u : c->children())
        if (Brick* b = u->GetComponent<Brick>();
            b != nullptr && b->brickType == BrickType::NMNormal)
          return b;
    return nullptr;
  };
  ASSERT_NE(locked(), nullptr);
  EXPECT_FALSE(locked()->node()->active_self());
  for (int turn = 0; turn < 3; ++turn) ASSERT_TRUE(rig->StepStage("11993"));
  Brick* b = locked();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->node()->active_self());
  EXPECT_EQ(b->node()->parent(), g.wallContainer);
  EXPECT_LE(b->node()->position().y, g.blockstartline->position().y);
  const float held = b->node()->position().y;
  ASSERT_TRUE(rig->StepStage("11993"));
  EXPECT_EQ(b->node()->position().y, held);  // the wall does not move
  EXPECT_TRUE(b->Damage(1, false));          // and it can be hit
}

TEST_F(StageBuilding, TurnCancelReplayBuildsNothingButReleasesTheWall) {
  MapRows map;
  for (int r = 0; r < 16; ++r) map.rows.push_back({{r % 11, 1, 2}});
  map.Write(maps_, "11994");
  auto rig = MakeRig();
  ASSERT_TRUE(rig->BuildStage("11994"));
  Game& g = rig->game();
  zv::Node* stacked = g.brickContainer->child(0);
  stacked->SetParent(g.wallContainer, true);
  const int cells = g.stage_lastcreateblockcount;
  const float y = BoardY(g);
  g.isballreturn = true;
  ASSERT_TRUE(rig->RunRoutine(g.CreateStage("11994", true, false)));
  EXPECT_EQ(stacked->parent(), g.brickContainer);
  EXPECT_EQ(g.stage_lastcreateblockcount, cells);
  EXPECT_EQ(BoardY(g), y);
}

}  // namespace
