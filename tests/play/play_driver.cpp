/*
 * Plays the game from tests by pointer input and frame steps. A run boots into the Game scene,
 * waits until the board can be aimed, presses and releases along an angle, then steps until the
 * next aim, a clear, a loss or the frame limit. The bot repeats this with an angle worked out from
 * the bricks, and the board snapshot and its hash let two runs be compared. The current Game is
 * looked up again through game() as frames pass, since a scene change can take it away.
 */
#include "tests/play/play_driver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <tuple>

#include "core/account.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/interim_launcher.h"
#include "playfield/units/brick.h"
#include "playfield/units/character.h"
#include "playfield/units/item.h"

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Folds a value into h byte by byte, so the order of calls matters. It reads the raw bytes: pass
// only types without padding, and expect floats to count as different on the smallest change.
template <class T>
void Mix(uint64_t& h, const T& value) {
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
}

}  // namespace

const char* ToString(PlayOutcome outcome) {
  switch (outcome) {
    case PlayOutcome::Aim:
      return "aim";
    case PlayOutcome::Clear:
      return "clear";
    case PlayOutcome::Loss:
      return "loss";
    case PlayOutcome::Timeout:
      return "timeout";
  }
  return "?";
}

// The launch must be set before Boot starts, because the boot scene acts on it. True means that
// the Game scene is up, not that it can be aimed yet.
bool PlayDriver::StartPlay(int stage, int mode, uint64_t seed, int max_frames) {
  InterimLaunch launch;
  launch.stage = stage;
  launch.mode = mode;
  launch.seed = seed;
  SetInterimLaunch(launch);
  if (!h_.Start("Boot")) return false;
  return h_.WaitFor(
      [&] { return h_.engine().scenes().active_name() == "Game" && Game::instance != nullptr; },
      max_frames);
}

// Null while another scene is active; the readers below then give 0 or an empty board.
Game* PlayDriver::game() const {
  return h_.engine().scenes().active_name() == "Game" ? Game::instance : nullptr;
}

// Every condition must hold in the same frame. The null check comes first and the hit test last,
// as BoardTakesPresses uses game() without checking it.
bool PlayDriver::CanAim() const {
  const Game* g = game();
  return g != nullptr && g->state == Game::State::Control &&
         g->_GameFireState == GameFireType::None && !g->isDragging && !g->isitem &&
         !g->m_startblockanditem_start && !g->islinedestroy_aniplay &&
         g->m_playstart_ani_state == Game::StartStep::None && !g->ispassnavipopupopen &&
         !g->noclickobj->active_self() && !g->ischangebtnplay_2to1 && BoardTakesPresses();
}

bool PlayDriver::BoardTakesPresses() const {
  // A screen closing over the board (its fade still running) keeps presses from it.
  const Game* g = game();
  // The probe point lies 100 reference units above the weapon; whatever is topmost there would get
  // the press.
  const zv::Vec2 above = g->m_uiroot->ToReference(g->weapon->position()) + zv::Vec2{0.0f, 100.0f};
  return h_.ui().HitTest(above) == g->boardPress;
}

// Looks before it steps, so no frame passes if aiming is already possible. False means the stage
// ended or the frames ran out; callers read the state to tell which.
bool PlayDriver::WaitUntilCanAim(int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (CanAim()) return true;
    Game* g = game();
    // The one-time brick-pass introduction waits for its OK.
    if (g != nullptr && g->ispassnavipopupopen) {
      for (const auto& root : h_.engine().scenes().active().roots()) {
        if (zv::Node* ok = root->FindDeep("Button_Ok")) {
          if (auto* t = ok->GetComponent<zv::PressTarget>()) t->DeliverClick();
        }
      }
    }
    // An ended stage returns at once instead of using up the remaining frames.
    if (g != nullptr && (g->state == Game::State::GameClear || g->state == Game::State::GameOver))
      return false;
    h_.Step();
  }
  // The last step may have made aiming possible, so it is checked once more.
  return CanAim();
}

// The angle is in degrees from straight up, positive to the left: 30 gives the direction (-0.5,
// 0.87). False means that no shot got under way.
bool PlayDriver::FireAt(float theta) {
  Game* g = game();
  if (g == nullptr || !CanAim()) return false;
  const zv::Vec3 origin = g->weapon->position();
  const zv::Vec2 from = g->m_uiroot->ToReference(origin);
  const zv::Vec2 dir{-std::sin(theta * kRadiansPerDegree), std::cos(theta * kRadiansPerDegree)};
  // As far along the direction as the board allows, so the angle is exact to the pixel.
  float reach = 300.0f;
  // Cuts the reach where the line meets x = 340 or -340. From x = -200 at 80 degrees, dir.x is
  // about -0.985, so the reach drops from 300 to about 142.
  if (dir.x > 0.0f) reach = std::min(reach, (340.0f - from.x) / dir.x);
  if (dir.x < 0.0f) reach = std::min(reach, (-340.0f - from.x) / dir.x);
  // At the very edge the reach could fall to zero or below, which would lose or reverse the
  // direction.
  reach = std::max(reach, 4.0f);
  const zv::Vec2 at = from + dir * reach;
  h_.Pointer(zv::PointerPhase::Down, at);
  h_.Step();
  // The press was not taken up. It is still released, so the pointer is not left down for the next
  // try.
  if (!g->isDragging && g->_GameFireState == GameFireType::None) {
    h_.Pointer(zv::PointerPhase::Up, at);
    h_.Step();
    return false;
  }
  h_.Pointer(zv::PointerPhase::Up, at);
  h_.Step();
  // The release armed the firing phase; the next frame launches the first ball.
  if (g->_GameFireState == GameFireType::Ready) h_.Step();
  return g->m_volleys_fired > 0 && g->_GameFireState != GameFireType::Ready;
}

// Also gives Timeout when the play scene goes away. The Game is fetched anew on each pass because
// a step may change the scene.
PlayOutcome PlayDriver::StepUntilNextAim(int max_frames, int recall_after) {
  bool recalled = false;
  for (int i = 0; i < max_frames; ++i) {
    Game* g = game();
    if (g == nullptr) return PlayOutcome::Timeout;
    if (g->state == Game::State::GameClear) return PlayOutcome::Clear;
    if (g->state == Game::State::GameOver) return PlayOutcome::Loss;
    // Passes 0 to 2 cannot count as the next aim, which keeps the moment just after the shot from
    // ending the turn.
    if (i > 2 && CanAim()) return PlayOutcome::Aim;
    // Balls still out after recall_after frames are called back, once per call, and recalls_ keeps
    // the tally.
    if (!recalled && i >= recall_after &&
        (g->state == Game::State::Waiting || g->_GameFireState != GameFireType::None)) {
      g->BallReset();
      recalled = true;
      ++recalls_;
    }
    // One pass of the wait presses the introduction's OK, which would otherwise block aiming until
    // the limit.
    if (g->ispassnavipopupopen) WaitUntilCanAim(1);
    h_.Step();
  }
  return PlayOutcome::Timeout;
}

// A stage that has already ended reports its result without firing. A refused shot comes back as
// Timeout too.
PlayOutcome PlayDriver::PlayTurn(float theta) {
  if (!WaitUntilCanAim()) {
    const Game* g = game();
    if (g != nullptr && g->state == Game::State::GameClear) return PlayOutcome::Clear;
    if (g != nullptr && g->state == Game::State::GameOver) return PlayOutcome::Loss;
    return PlayOutcome::Timeout;
  }
  if (!FireAt(theta)) return PlayOutcome::Timeout;
  return StepUntilNextAim();
}

int PlayDriver::score() const {
  const Game* g = game();
  return g != nullptr ? g->currentscore : 0;
}

int PlayDriver::stars() const {
  const Game* g = game();
  return g != nullptr ? g->starcount : 0;
}

int PlayDriver::ball_count() const {
  const Game* g = game();
  return g != nullptr ? g->basicBallCount : 0;
}

int PlayDriver::bricks_left() const {
  const Game* g = game();
  return g != nullptr ? g->blockcount : 0;
}

std::vector<BoardCell> PlayDriver::Board() const {
  std::vector<BoardCell> cells;
  const Game* g = game();
  if (g == nullptr) return cells;
  const zv::Node* containers[] = {g->brickContainer, g->itemContainer, g->wallContainer};
  for (int c = 0; c < 3; ++c) {
    for (const auto& child : containers[c]->children()) {
      BoardCell cell;
      cell.container = c;
      // Cells are 64 units apart, with column 0 at x = 14 and row 0 at y = -470. A child at (142,
      // -342) is column 2, row 2; rounding absorbs offsets of less than half a cell.
      cell.column = static_cast<int>(std::lround((child->local_position().x - 14.0f) / 64.0f));
      cell.row = static_cast<int>(std::lround((child->local_position().y + 470.0f) / 64.0f));
      cell.active = child->active_self();
      if (const Brick* b = child->GetComponent<Brick>()) {
        cell.kind = static_cast<int>(b->brickType);
        cell.hp = b->GetHP();
      } else if (const Item* it = child->GetComponent<Item>()) {
        cell.kind = static_cast<int>(it->itemType);
      }
      cells.push_back(cell);
    }
  }
  // Sorting makes the result independent of the order of the children. The active flag is not part
  // of the key, nor of BoardHash.
  std::sort(cells.begin(), cells.end(), [](const BoardCell& a, const BoardCell& b) {
    return std::tie(a.container, a.row, a.column, a.kind, a.hp) <
           std::tie(b.container, b.row, b.column, b.kind, b.hp);
  });
  return cells;
}

// Equal hashes need the same cells and the same score, ball count, level, board height and
// character position. Adding or reordering a Mix call changes every hash.
uint64_t PlayDriver::BoardHash() const {
  uint64_t h = 1469598103934665603ull;
  for (const BoardCell& c : Board()) {
    Mix(h, c.container);
    Mix(h, c.column);
    Mix(h, c.row);
    Mix(h, c.kind);
    Mix(h, c.hp);
  }
  if (const Game* g = game()) {
    Mix(h, g->currentscore);
    Mix(h, g->basicBallCount);
    Mix(h, g->level);
    Mix(h, g->brickBoard->local_position().y);
    Mix(h, g->character->node()->local_position().x);
  }
  return h;
}

float PlayDriver::BotAngle(int turn) const {
  const Game* g = game();
  if (g == nullptr) return 0.0f;
  const zv::Vec3 from = g->weapon->position();
  const zv::Node* target = nullptr;
  for (const auto& child : g->brickContainer->children()) {
    if (!child->active_in_hierarchy()) continue;
    // The lowest brick wins; among bricks at exactly the same height, the one nearest to the
    // weapon sideways.
    if (target == nullptr || child->position().y < target->position().y ||
        (child->position().y == target->position().y &&
         std::fabs(child->position().x - from.x) < std::fabs(target->position().x - from.x)))
      target = child.get();
  }
  float theta = 0.0f;
  if (target != nullptr) {
    const zv::Vec3 d = target->position() - from;
    // Same convention as FireAt: a brick 100 to the left and 100 up gives 45 degrees.
    theta = std::atan2(-d.x, d.y) / kRadiansPerDegree;
  }
  // A small turn-by-turn sway, so a volley that found a flat loop does not repeat it.
  static constexpr float kSway[] = {0.0f, 6.0f, -6.0f, 12.0f, -12.0f};
  // Turns 0 to 4 add 0, 6, -6, 12 and -12 degrees, then it repeats. The turn must not be negative,
  // as it picks the array entry.
  theta += kSway[turn % 5];
  // Keeps the shot off the horizontal: 75 with a sway of 12 becomes 80.
  return std::clamp(theta, -80.0f, 80.0f);
}

// If the start fails or the turns run out, the outcome keeps its BotResult default.
BotResult PlayStageWithBot(PlayDriver& driver, int stage, int mode, uint64_t seed, int max_turns) {
  BotResult result;
  if (!driver.StartPlay(stage, mode, seed)) return result;
  for (int turn = 0; turn < max_turns; ++turn) {
    if (!driver.WaitUntilCanAim()) {
      const Game* g = driver.game();
      if (g != nullptr && g->state == Game::State::GameClear) result.outcome = PlayOutcome::Clear;
      if (g != nullptr && g->state == Game::State::GameOver) result.outcome = PlayOutcome::Loss;
      break;
    }
    const PlayOutcome o = driver.PlayTurn(driver.BotAngle(turn));
    // Noted before the outcome is checked, so the turn that ends the stage is counted with its
    // score.
    result.turns = turn + 1;
    result.score = driver.score();
    result.stars = driver.stars();
    if (o != PlayOutcome::Aim) {
      result.outcome = o;
      break;
    }
  }
  return result;
}

std::optional<uint64_t> LeaveStageAfterOneTurn(const std::filesystem::path& data_dir, int stage,
                                               int mode, uint64_t seed) {
  // Erases the whole folder first, so pass one that holds nothing else of worth.
  std::filesystem::remove_all(data_dir);
  HarnessOptions o;
  o.draw = false;
  o.data_dir = data_dir;
  Harness h(o);
  PlayDriver d(h);
  // Only a turn that comes back to aiming leaves a stage to take up again; a clear, a loss or a
  // timeout gives nullopt.
  if (!d.StartPlay(stage, mode, seed) || d.PlayTurn(20.0f) != PlayOutcome::Aim) return std::nullopt;
  return d.BoardHash();
}
