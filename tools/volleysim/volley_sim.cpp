#include "tools/volleysim/volley_sim.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <sstream>

#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/ui_root.h"
#include "playfield/ball.h"
#include "playfield/brick.h"
#include "playfield/game_unit_factory.h"
#include "tools/volleysim/board_rig.h"

namespace {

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
  void Add(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(&bits, sizeof bits);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

bool InFlight(const Ball& b) {
  return b.m_state == BallState::MovingStart || b.m_state == BallState::Moving ||
         b.m_state == BallState::Sliding;
}

int CountBricks(const Game& g) {
  int n = 0;
  for (const zv::Node* container : {g.brickContainer, g.wallContainer}) {
    for (const auto& unit : container->children()) n += unit->GetComponent<Brick>() != nullptr;
  }
  return n;
}

// Takes one ball of the highest power still to fire.
int TakeNextPower(Game& g) {
  for (int k = Game::m_fireball_type_Max; k >= 1; --k) {
    int& left = g.m_fireball_typeDic[k];
    if (left > 0) {
      --left;
      return k;
    }
  }
  return 1;
}

}  // namespace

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
  Fnv1a hash;

  // The volley's start, as the firing phase sets it up.
  for (Ball* b : g.firedBalls) {
    if (b != nullptr && b != g.firstFallenBall) b->Destroy();
  }
  if (g.firstFallenBall != nullptr) g.firstFallenBall->Destroy();
  g.firstFallenBall = nullptr;
  g.firedBalls.clear();
  g.removedBalls.clear();
  g.removedBalls2.clear();
  g.ClearBallGroup();
  g.downballcount = 101.0f;
  g.basicBallCount = std::max(options.ball_count, 0);
  g.CalCulateFireBallCount();
  g.firecount_1 = std::min(g.basicBallCount, Game::m_ballmaxcount1);
  g.fireballcount_1 = g.firecount = g.fireballcounttype = g.fireballcount = 0;
  g.firestartball_1 = false;
  g.arrivedballcount = g.touchgroundcount = g.playbonusballcount = 0;
  g.addscore = 10;
  g.currentturn_addscore = 0;
  g.touchedItems.clear();
  g.screenblockcount = 0;
  for (const auto& unit : g.brickContainer->children())
    g.screenblockcount += unit->active_self() && unit->GetComponent<Brick>() != nullptr;

  zv::Node& launcher = *g.ballContainer->node();
  const zv::Vec3 at = launcher.position();
  launcher.set_position({options.launch_x, at.y, at.z});
  const float rotation = -options.angle_degrees;
  if (g.weapon != nullptr) g.weapon->local_rotation = rotation;

  const int64_t hp_before = BoardHitPoints(rig);
  const int bricks_before = CountBricks(g);
  std::map<const Ball*, int> order;

  auto launch = [&]() -> bool {
    if (g.fireballcount_1 >= g.firecount_1 || g.fireballcounttype == g.basicBallCount) return false;
    const int power = TakeNextPower(g);
    Ball* ball =
        GameUnitFactory::Instance()->CreateBall(launcher.position(), rotation, &launcher, false);
    if (ball == nullptr) return false;
    ball->Initialize(BallType::Normal, 0.0f, g.fireballcount, g.m_defaultballsize, power, true,
                     false);
    ball->group = 0;
    ball->group_num = g.SetBallGroup(0, ball->node()->position());
    order[ball] = result.balls_fired++;
    g.firedBalls.push_back(ball);
    g.firecount += power;
    g.fireballcounttype += power;
    g.fireballcount_1 += 1;
    ball->SetNewSpeed(g.BALL_SPEED);
    return true;
  };

  int frame = 0;
  bool firing = true;
  bool first = true;
  bool landed_all = false;
  g.pump = [&] {
    ++frame;
    const float dt = rig.engine().time().delta;
    if (!g.firedBalls.empty()) {
      for (Ball* b : g.removedBalls) {
        if (b->m_state != BallState::WaitDelete) continue;
        b->WaitDeleteTime += dt;
        if (b->WaitDeleteTime > 0.2f) {
          b->Destroy();
          std::erase(g.firedBalls, b);
          g.removedBalls2.push_back(b);
        }
      }
      for (Ball* b : g.removedBalls2) std::erase(g.removedBalls, b);
      g.removedBalls2.clear();
      if (rig.engine().time().time_scale != 0.0f) {
        const auto flight_start = std::chrono::steady_clock::now();
        const zv::TransformHold hold(zv::Physics2D::World());
        for (size_t i = 0; i < g.firedBalls.size(); ++i) {
          Ball* b = g.firedBalls[i];
          const bool flying = InFlight(*b);
          g.BallsMoving(b);
          if (!flying) continue;
          ++result.steps;
          const int index = order[b];
          const zv::Vec3 p = b->node()->position();
          hash.Add(frame);
          hash.Add(index);
          hash.Add(static_cast<int32_t>(b->m_state));
          hash.Add(p.x);
          hash.Add(p.y);
          if (options.record_trace)
            result.trace.push_back({frame, index, p.xy(), static_cast<int>(b->m_state)});
          if (b->checkhit && b->m_state != BallState::Sliding) {
            const std::string& with =
                b->new_lastcollider_count > 0 ? b->new_lastcollider_name : std::string("floor");
            result.contacts.push_back({frame, index, p.xy(), with});
          }
        }
        result.flight_seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - flight_start).count();
      }
    }
    if (first) {
      first = false;
      launch();
      g.firestartball_1 = false;
      if (g.firecount >= g.basicBallCount) firing = false;
    } else if (firing) {
      bool made = false;
      if (g.firestartball_1) {
        made = launch();
        g.firestartball_1 = false;
      }
      if (g.fireballcounttype >= g.basicBallCount && !made) firing = false;
    }
    if (!landed_all && g.basicBallCount > 0 && g.touchgroundcount >= g.basicBallCount) {
      landed_all = true;
      result.frames_to_last_landing = frame;
    }
  };

  auto home = [&] {
    if (firing) return false;
    return std::none_of(g.firedBalls.begin(), g.firedBalls.end(),
                        [](const Ball* b) { return InFlight(*b); });
  };
  while (frame < options.frame_cap) {
    rig.Step();
    if (options.on_frame) options.on_frame(frame);
    if (home()) break;
  }
  g.pump = nullptr;

  result.finished = home();
  result.frames = frame;
  if (g.firstFallenBall != nullptr)
    result.first_landing_x = g.firstFallenBall->node()->position().x;
  result.score = g.currentturn_addscore;
  result.damage = hp_before - BoardHitPoints(rig);
  result.bricks_destroyed = bricks_before - CountBricks(g);
  hash.Add(result.first_landing_x);
  hash.Add(static_cast<int32_t>(result.score));
  hash.Add(static_cast<int32_t>(result.damage));
  hash.Add(static_cast<int32_t>(result.bricks_destroyed));
  result.hash = hash.value();
  return result;
}

std::string VolleyResultJson(const VolleyResult& r) {
  std::ostringstream out;
  out.precision(9);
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
