// Draws a volley in flight offscreen and saves it (play_volley.png in the build tree, the
// picture in docs/): the balls are drawn where the controller has them, over the board.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/render/renderer.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/ball.h"
#include "tests/play/play_driver.h"

namespace {

TEST(PlayPicture, VolleyInFlightIsDrawnOverTheBoard) {
  Harness h;
  PlayDriver d(h);
  ASSERT_TRUE(d.StartPlay(10, 0, 3));
  ASSERT_TRUE(d.WaitUntilCanAim());
  Game& g = *d.game();
  auto& input = h.engine().input();
  const zv::Vec2 from = g.m_uiroot->ToReference(g.weapon->position());
  input.QueuePointer(zv::PointerPhase::Down, from + zv::Vec2{-120, 300});
  h.Step(3);
  ASSERT_TRUE(g.weapon->active_self());  // the aim preview shows
  input.QueuePointer(zv::PointerPhase::Up, from + zv::Vec2{-120, 300});
  h.Step(110);
  const auto out = std::filesystem::path(ZV_BINARY_DIR) / "play_volley.png";
  ASSERT_TRUE(h.Screenshot(out));
  EXPECT_TRUE(h.ui().sprites()->missing().empty()) << *h.ui().sprites()->missing().begin();

  zv::FrameCapture frame(*h.renderer());
  int drawn = 0, flying = 0;
  for (Ball* b : g.firedBalls) {
    if (b->State() != BallState::Moving) continue;
    ++flying;
    const auto px = frame.At(g.m_uiroot->ToReference(b->node()->position()));
    ASSERT_TRUE(px.has_value());
    // Balls are light; the board's well is dark blue.
    if (px->r > 150 && px->g > 150) ++drawn;
  }
  EXPECT_GT(flying, 5);
  EXPECT_GE(drawn, flying - 1);  // one may be passing over a brick's light face
}

}  // namespace
