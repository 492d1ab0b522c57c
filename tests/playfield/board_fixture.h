#pragma once
// A board rig (the play board without the play controller) and small helpers to put a ball in
// flight anywhere and step it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/ui_root.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "tools/volleysim/board_rig.h"

inline std::vector<std::filesystem::path> BoardTestRoots(const std::filesystem::path& extra = {}) {
  std::vector<std::filesystem::path> roots;
  if (!extra.empty()) roots.push_back(extra);
  roots.push_back(std::filesystem::path(ZV_BINARY_DIR) / "resources");
  roots.push_back(std::filesystem::path(ZV_SOURCE_DIR) / "resources");
  return roots;
}

class BoardTest : public ::testing::Test {
 protected:
  explicit BoardTest(BoardRigOptions options = {}) {
    if (options.resource_roots.empty()) options.resource_roots = BoardTestRoots();
    rig_ = std::make_unique<BoardRig>(options);
  }

  Game& game() { return rig_->game(); }
  BoardRig& rig() { return *rig_; }

  // A ball in flight at a world position with a direction (normalised here), as if launched
  // long ago: Moving, visible, no remembered contacts.
  Ball* Fly(zv::Vec2 at, zv::Vec2 direction, int power = 1) {
    Game& g = game();
    Ball* ball = GameUnitFactory::Instance()->CreateBall({at.x, at.y, 0.0f}, 0.0f,
                                                         g.ballContainer->node(), false);
    EXPECT_NE(ball, nullptr);
    if (ball == nullptr) return nullptr;
    ball->Initialize(BallType::Normal, 0.0f, 0, g.m_defaultballsize, power, false, false);
    ball->SetNewSpeed(g.BALL_SPEED);
    ball->checknextball = false;
    ball->m_state = BallState::Moving;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    ball->Direction({direction.x / len, direction.y / len, 0.0f});
    ball->node()->set_position({at.x, at.y, 0.0f});
    g.firedBalls.push_back(ball);
    return ball;
  }
  static zv::Vec2 Pos(const Ball* b) { return b->node()->position().xy(); }

  // World centre of a cell and its faces.
  zv::Vec2 Cell(int column, int row) const { return rig_->CellWorld(column, row).xy(); }
  static constexpr float kHalfCell = 0.05f;

  // Floor line (ball container origin) in world units.
  float FloorY() { return game().ballContainer->node()->position().y; }

  std::unique_ptr<BoardRig> rig_;
};

// A temporary resource root holding stage maps written by a test.
class MapFolder {
 public:
  MapFolder() {
    root_ = std::filesystem::temp_directory_path() /
            ("zv_board_maps_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(root_ / "map");
  }
  ~MapFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  // rows_top_first: each a comma list of 11 kinds; hp: the same shape (or empty: all 1).
  void Write(const std::string& id, const std::vector<std::string>& kinds,
             const std::vector<std::string>& hps) {
    std::ofstream out(root_ / "map" / (id + ".txt"), std::ios::binary);
    out << "[data]\r\n";
    for (const auto& row : kinds) out << row << "\r\n";
    out << "[data]\r\n";
    for (const auto& row : hps) out << row << "\r\n";
  }

 private:
  std::filesystem::path root_;
  static inline int counter_ = 0;
};
