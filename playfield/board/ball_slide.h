#pragma once
// A landed ball's slide along the floor toward its launch point, one frame: the only part of a
// flight that uses frame time. Most of a volley's motion steps are slides, so the volley's frame
// takes the slide in its own loop: called, a slide spent a tenth of itself on the call and the
// registers it saved.
#include "platform/engine/node.h"
#include "play/game.h"
#include "playfield/board/board_hit.h"
#include "playfield/units/ball.h"

// The end of the slide, once a frame at most and once a ball: out of the slide's way.
[[gnu::cold, gnu::noinline]] void ArriveHome(Game& game, Ball& ball);

[[gnu::always_inline]] inline void SlideHomeStep(Game& game, Ball& ball, float frame_delta) {
  zv::Node* node = ball.node();
  if (node == nullptr) return;
  const float dt = frame_delta;
  ball.m_fAccel += dt * 0.5f;
  if (!(dt > 0.0f)) return;
  const float allowance = game.gameSpeed * dt + ball.m_fAccel * 0.3f;
  const zv::Vec3 target = ball.targetPosition;
  // Read in place: a copy of the pose went through the stack.
  const zv::Vec3& at = node->PlaceAt(MoveTowards(node->position(), target, allowance)).position;
  const float dx = at.x - target.x, dy = at.y - target.y, dz = at.z - target.z;
  if (dx * dx + dy * dy + dz * dz <= 0.01f * 0.01f) [[unlikely]]
    ArriveHome(game, ball);
}
