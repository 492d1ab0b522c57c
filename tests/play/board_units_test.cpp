// The board holds a unit for every built cell of its map, on the first play of a run and on
// every later one: units in use when a play scene ends go back to their pools, and a map that
// needs more copies of a template than its pool has free gets them when the stage is built.
#include <gtest/gtest.h>

#include <string>

#include "play/game.h"
#include "playfield/stage/brick_type.h"
#include "playfield/stage/map_id.h"
#include "playfield/stage/stage_map_cache.h"
#include "tests/play/play_driver.h"

namespace {

HarnessOptions LogicOnly() {
  HarnessOptions o;
  o.draw = false;
  return o;
}

struct MapCount {
  int built_units = 0;  // bricks and items of the cells built so far
  int bricks = 0;       // the map's bricks that count towards its brick count
};

MapCount CountMap(const Game& g, const std::string& map_id) {
  MapCount n;
  const auto* cells = StageMapCache::Instance()->GetMap(map_id);
  if (cells == nullptr) return n;
  for (size_t i = 0; i < cells->size(); ++i) {
    const BrickType kind = (*cells)[i].bricktype;
    if (kind == BrickType::None) continue;
    if (static_cast<int>(i) < g.stage_lastcreateblockcount) ++n.built_units;
    if (!IsItemCode(kind) && !IsNoDamageLockedKind(kind)) ++n.bricks;
  }
  return n;
}

std::string MapOf(const Game& g) {
  if (g._gamemode == 1) return *HundredBallMapId(g._100ballstage);
  return std::to_string(g.current_stage);
}

struct BoardCase {
  const char* name;
  int mode;
  int stage;
};

class BoardUnitsTest : public ::testing::TestWithParam<BoardCase> {
 protected:
  BoardUnitsTest() : h_(LogicOnly()), d_(h_) {}
  Harness h_;
  PlayDriver d_;
};

// Each board played three times in one run: a unit lost with an earlier scene, or one a pool
// was too small to give, shows as a board short of its map.
TEST_P(BoardUnitsTest, EveryPlayOfARunBuildsTheWholeMap) {
  const BoardCase& board = GetParam();
  for (int play = 0; play < 3; ++play) {
    SCOPED_TRACE("play " + std::to_string(play + 1));
    ASSERT_TRUE(d_.StartPlay(board.stage, board.mode, 4));
    ASSERT_TRUE(d_.WaitUntilCanAim());
    const Game& g = *d_.game();
    const std::string map = MapOf(g);
    const MapCount want = CountMap(g, map);
    ASSERT_GT(want.built_units, 50) << map;
    EXPECT_EQ(static_cast<int>(d_.Board().size()), want.built_units) << map;
    // A brick the pools could not give is taken off the stage's count.
    EXPECT_EQ(g.maxblockcount, want.bricks) << map;
    // A volley, and the next build of a stage's rows.
    ASSERT_TRUE(d_.FireAt(10.0f));
    d_.StepUntilNextAim();
    ASSERT_NE(d_.game(), nullptr);
    EXPECT_EQ(d_.game()->maxblockcount, want.bricks) << map;
  }
}

// The hundred-ball board the bench plays (seed 4), a stage of 122 units in its first rows, and
// one whose first rows hold 12 locked bricks of a template pooled 10 times.
INSTANTIATE_TEST_SUITE_P(Maps, BoardUnitsTest,
                         ::testing::Values(BoardCase{"HundredBall", 1, 1},
                                           BoardCase{"FullStage", 0, 717},
                                           BoardCase{"ManyLockedBricks", 0, 38}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
