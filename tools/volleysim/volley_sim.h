#pragma once
// Fires one volley on a board rig and flies it to the last ball home, one logic frame at a
// time, through the play controller's own volley frame (Game::StepVolley): the release of the
// balls that came home, the motion steps, then the launch of the next ball once the previous
// one has flown its distance. Reports what happened and a hash of every ball's every step.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

class BoardRig;

struct VolleyOptions {
  float angle_degrees = 0.0f;  // from straight up; positive turns to the right
  float launch_x = 0.0f;       // world x of the launch point
  int ball_count = 1;          // the volley's ball count (total power; above 100 as fewer balls)
  int frame_cap = 60 * 600;  // a volley still flying after this many frames is reported unfinished
  bool record_trace = false;
  // Called after each frame (pictures, tests); the frame number counts from 1.
  std::function<void(int frame)> on_frame;
};

struct VolleyContact {
  int frame = 0;
  int ball = 0;  // launch order
  zv::Vec2 at;   // where the ball was placed
  std::string with;
};

struct VolleyTraceRow {
  int frame = 0;
  int ball = 0;
  zv::Vec2 at;
  int state = 0;  // BallState
};

struct VolleyResult {
  bool finished = false;  // every ball came home within the frame cap
  int balls_fired = 0;
  int steps = 0;  // motion steps taken by all balls
  int frames_to_last_landing = 0;
  int frames = 0;  // to the last ball home
  float first_landing_x = 0.0f;
  int score = 0;  // points of this volley
  int bricks_destroyed = 0;
  int64_t damage = 0;  // hit points taken from bricks
  std::vector<VolleyContact> contacts;
  std::vector<VolleyTraceRow> trace;
  uint64_t hash = 0;
  double flight_seconds = 0.0;  // wall time spent in the volley's frames (not hashed)
};

VolleyResult FireVolley(BoardRig& rig, const VolleyOptions& options);

// Hit points left on the board (bricks of the brick and wall containers).
int64_t BoardHitPoints(BoardRig& rig);

// The result as one JSON object (without the trace).
std::string VolleyResultJson(const VolleyResult& result);
