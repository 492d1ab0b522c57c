/*
 * Fires one volley on a rig's board and measures it. FireVolley clears what the last volley left,
 * sets the aim, hangs a recorder on the rig's VolleyDriver and steps frames until no ball is in
 * flight or the cap is reached. The recorder feeds each motion step into a running hash, and the
 * totals are added at the end, so two runs can be compared by one number. Damage and destroyed
 * bricks are differences between counts taken before and after the flight.
 */
#include "tools/volleysim/volley_sim.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <unordered_map>

#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "tools/volleysim/board_rig.h"

namespace {

// 64-bit FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. The
// result depends on the order of the bytes, so the sequence of Add calls is part of what the hash
// means.
class Fnv1a {
 public:
  void Add(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  void Add(int32_t v) { Add(&v, sizeof v); }
  // Hashes the bit pattern, so a difference in the last bit of a coordinate shows, and 0.0 and
  // -0.0 count as different.
  void Add(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(&bits, sizeof bits);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// Looks at the direct children of both containers, since locked bricks hang under the wall
// container. Inactive or dead bricks count as long as they are still attached.
int CountBricks(const Game& g) {
  int n = 0;
  for (const zv::Node* container : {g.brickContainer, g.wallContainer}) {
    for (const auto& unit : container->children()) n += unit->GetComponent<Brick>() != nullptr;
  }
  return n;
}

// Hashes every motion step of a ball in flight and keeps the contacts and the trace.
class VolleyRecorder final : public VolleyStepObserver {
 public:
  // frame is a reference to FireVolley's counter, so each record carries the current frame without
  // being told. The recorder must not outlive that call.
  VolleyRecorder(VolleyResult& result, const VolleyOptions& options, const int& frame)
      : result_(result), options_(options), frame_(frame) {}

  // Balls are numbered from 0 in launch order. The number goes into the hash in place of the
  // address, which can differ from run to run.
  void OnBallLaunched(const Ball& ball) override { order_[&ball] = result_.balls_fired++; }

  void OnMotionStep(const Ball& b, bool was_in_flight) override {
    if (!was_in_flight) return;
    ++result_.steps;
    // Expects OnBallLaunched to have come first: the map would give an unknown ball index 0.
    const int index = order_[&b];
    const zv::Vec3 p = b.node()->position();
    hash.Add(frame_);
    hash.Add(index);
    hash.Add(static_cast<int32_t>(b.m_state));
    hash.Add(p.x);
    hash.Add(p.y);
    if (options_.record_trace)
      result_.trace.push_back({frame_, index, p.xy(), static_cast<int>(b.m_state)});
    // A hit is logged unless the ball has gone over to sliding; one with no collider counted is
    // put down as the floor.
    if (b.checkhit && b.m_state != BallState::Sliding) {
      const std::string& with =
          b.new_lastcollider_count > 0 ? b.new_lastcollider_name : std::string("floor");
      result_.contacts.push_back({frame_, index, p.xy(), with});
    }
  }

  Fnv1a hash;

 private:
  VolleyResult& result_;
  const VolleyOptions& options_;
  const int& frame_;
  // Looked up at every motion step: a hash map, not an ordered one.
  std::unordered_map<const Ball*, int> order_;
};

bool InFlight(const Ball& b) {
  return b.m_state == BallState::MovingStart || b.m_state == BallState::Moving ||
         b.m_state == BallState::Sliding;
}

}  // namespace

// Adds up living bricks only, in 64 bits. CountBricks, by contrast, does not ask whether a brick
// is dead.
int64_t BoardHitPoints(BoardRig& rig) {
  const Game& g = rig.game();
  int64_t total = 0;
  for (const zv::Node* container : {g.brickContainer, g.wallContainer}) {
    for (const auto& unit : container->children()) {
      if (const Brick* b = unit->GetComponent<Brick>(); b != nullptr && !b->IsDead())
        total += b->GetHP();
    }
  }
  return total;
}

VolleyResult FireVolley(BoardRig& rig, const VolleyOptions& options) {
  BoardGame& g = rig.game();
  VolleyResult result;
  int frame = 0;
  VolleyRecorder recorder(result, options, frame);

  // A turn start's part of the volley: the last volley's balls back in their pool, the count
  // and the turn's score.
  for (Ball* b : g.firedBalls) {
    // The first fallen ball is left out because it is destroyed on its own below, whether or not
    // it is in the list; this way it is destroyed once.
    if (b != nullptr && b != g.firstFallenBall) b->Destroy();
  }
  if (g.firstFallenBall != nullptr) g.firstFallenBall->Destroy();
  g.firstFallenBall = nullptr;
  g.firedBalls.clear();
  g.removedBalls.clear();
  g.removedBalls2.clear();
  g.basicBallCount = std::max(options.ball_count, 0);
  g.arrivedballcount = g.touchgroundcount = g.playbonusballcount = 0;
  g.addscore = 10;
  g.currentturn_addscore = 0;
  g.touchedItems.clear();
  // Counts active bricks under the brick container only; locked ones in the wall container are
  // left out.
  g.screenblockcount = 0;
  for (const auto& unit : g.brickContainer->children())
    g.screenblockcount += unit->active_self() && unit->GetComponent<Brick>() != nullptr;

  // The aim as the aiming routine leaves it: launcher in place, angle counter-clockwise.
  zv::Node& launcher = *g.ballContainer->node();
  const zv::Vec3 at = launcher.position();
  launcher.set_position({options.launch_x, at.y, at.z});
  // The option is positive to the right, the game's angle counter-clockwise, so 20 becomes -20.
  g.m_aim_angle = -options.angle_degrees;
  if (g.weapon != nullptr) g.weapon->set_local_rotation(g.m_aim_angle);

  const int64_t hp_before = BoardHitPoints(rig);
  const int bricks_before = CountBricks(g);

  // The game's own volley frame runs each frame, from the release of the aim.
  VolleyDriver& driver = rig.volley_driver();
  driver.observer = &recorder;
  const double seconds_before = driver.seconds;
  g._GameFireState = GameFireType::Ready;
  auto firing = [&] {
    return g._GameFireState == GameFireType::Ready || g._GameFireState == GameFireType::Fire;
  };
  // The firing test is needed because firedBalls is empty before the first launch, and none_of on
  // an empty list is true: the volley would end after one frame.
  auto home = [&] {
    return !firing() && std::none_of(g.firedBalls.begin(), g.firedBalls.end(),
                                     [](const Ball* b) { return InFlight(*b); });
  };
  bool landed_all = false;
  while (frame < options.frame_cap) {
    ++frame;
    rig.Step();
    // The flag keeps the first frame in which the count is reached. A volley of no balls never
    // sets it.
    if (!landed_all && g.basicBallCount > 0 && g.touchgroundcount >= g.basicBallCount) {
      landed_all = true;
      result.frames_to_last_landing = frame;
    }
    if (options.on_frame) options.on_frame(frame);
    if (home()) break;
  }
  // The recorder is a local variable, so the driver must drop its pointer before this function
  // returns.
  driver.observer = nullptr;
  g._GameFireState = GameFireType::None;
  result.flight_seconds = driver.seconds - seconds_before;

  result.finished = home();
  result.frames = frame;
  if (g.firstFallenBall != nullptr)
    result.first_landing_x = g.firstFallenBall->node()->position().x;
  result.score = g.currentturn_addscore;
  result.damage = hp_before - BoardHitPoints(rig);
  result.bricks_destroyed = bricks_before - CountBricks(g);
  Fnv1a& hash = recorder.hash;
  // The totals go in after all the steps. Elapsed time stays out, as it varies between equal runs.
  hash.Add(result.first_landing_x);
  hash.Add(static_cast<int32_t>(result.score));
  hash.Add(static_cast<int32_t>(result.damage));
  hash.Add(static_cast<int32_t>(result.bricks_destroyed));
  result.hash = hash.value();
  return result;
}

std::string VolleyResultJson(const VolleyResult& r) {
  std::ostringstream out;
  // Nine significant digits are enough to read a float back exactly.
  out.precision(9);
  // Sixteen hex digits and the terminator. The hash is written as a quoted string because many
  // JSON readers hold numbers as doubles, which are exact only up to 2^53.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r.hash));
  out << "{\"finished\": " << (r.finished ? "true" : "false") << ", \"balls\": " << r.balls_fired
      << ", \"steps\": " << r.steps << ", \"frames_to_last_landing\": " << r.frames_to_last_landing
      << ", \"frames\": " << r.frames << ", \"first_landing_x\": " << r.first_landing_x
      << ", \"score\": " << r.score << ", \"bricks_destroyed\": " << r.bricks_destroyed
      << ", \"damage\": " << r.damage << ", \"contacts\": " << r.contacts.size() << ", \"hash\": \""
      << hash << "\"}";
  return out.str();
}
