// The opening of a play scene, as routines: the start timer, the start cover and the start
// sequence run one after the other from the scene's first frame; the drop-in of the first rows
// runs beside them from the first turn start and holds the sequence until it is over.
#include "core/account.h"
#include "core/save_data_utility.h"
#include "platform/engine/engine.h"
#include "platform/ui/animation.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/ball_code.h"
#include "playfield/units/brick.h"
#include "playfield/units/character.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/non_visual_effect.h"

namespace {

float FrameDelta() {
  return zv::Engine::current().time().delta;
}

}  // namespace

zv::Routine Game::Opening() {
  // The start timer, checked once a frame from the scene's first.
  while (starttime < 0.1f) {
    // The time of each frame is summed until it reaches 0.1 s: at 0.03 s a frame the loop ends
    // after the fourth, at 0.12.
    starttime += FrameDelta();
    co_await zv::NextFrame{};
  }
  noclickobj->SetActive(true);
  starttime = 0.0f;
  isstart = false;
  // These values arm StepStartCover: the account flag lets the cover run, the clock starts at 0,
  // and m_viewvideo_true_pass allows its one-time ball count change.
  Account::Instance()->m_videoview_game = true;
  m_viewvideo_cooltime = 0.0f;
  m_viewvideo_end = true;
  m_viewvideo_true_pass = true;

  // The start cover, from the same frame on.
  while (StepStartCover()) co_await zv::NextFrame{};
  // The state is still None if the cover was called off, and then the start sequence is skipped.
  if (m_playstart_ani_state != StartStep::None) co_await StartSequence();
}

// Returns true while the cover needs another frame. The steps hang on the summed time, not on a
// frame count: at 0.04 s a frame, the ball count step comes in the first call, the screen tween is
// first started at 0.12 and the cover is taken away at 0.32.
bool Game::StepStartCover() {
  Account& account = *Account::Instance();
  m_viewvideo_cooltime += FrameDelta();
  if (m_viewvideo_cooltime <= 0.01f) return true;
  // If the account flag has been cleared meanwhile, the cover ends without setting a start step,
  // which tells Opening not to run the sequence.
  if (!account.m_videoview_game) {
    m_viewvideo_end = false;
    m_viewvideo_true_pass = false;
    return false;
  }
  if (m_viewvideo_true_pass) {
    // Cleared before the call so that the change happens once, however many frames the cover
    // lasts. It applies only to a fresh start: turn 0, no bought balls and no line removal used.
    m_viewvideo_true_pass = false;
    if (start_plusballcount == 0 && m_buyball_count == 0 && !islinedestroy) ChangeBasicBallCount(1);
  }
  if (m_viewvideo_cooltime > 0.1f && m_screen_ta != nullptr) {
    if (!m_screen_ta->enabled()) m_screen_ta->set_enabled(true);
    m_screen_ta->PlayForward();
    m_screen_ta->ResetToBeginning();
  }
  if (m_viewvideo_cooltime <= 0.3f) return true;
  if (m_screen != nullptr && m_screen->active_self()) {
    if (zv::Node* s = m_screen->Find("Sprite_Screen")) s->SetActive(false);
    m_screen->SetActive(false);
    m_ingamestart = false;
  }
  m_viewvideo_end = false;
  // This state is what hands over to StartSequence; clearing the account flag below marks the
  // cover as done.
  m_playstart_ani_state = StartStep::Effect;
  m_playstart_ani_time = 0.0f;
  account.m_videoview_game = false;
  return false;
}

// Each step of the sequence begins with this wait, so two steps never share a frame, and the total
// time grows by the frame just begun.
zv::Routine Game::NextStartFrame() {
  co_await zv::NextFrame{};
  m_playstart_ani_time += FrameDelta();
}

// Also restarts the step timer, which the cover fade and the drop-in wait count up from 0. Steps
// that need no timer set the state directly.
void Game::NextStartStep(StartStep step) {
  m_playstart_ani_nexttime = 0.0f;
  m_playstart_ani_state = step;
}

// The order of the steps comes from the waits in this routine; m_playstart_ani_state only records
// which step is next. The click blocker is raised at the start and lowered in the last step, so
// the player cannot aim in between.
zv::Routine Game::StartSequence() {
  co_await NextStartFrame();
  // The start effect; the launcher faces up.
  noclickobj->SetActive(true);
  NonVisualEffect* fx = GameUnitFactory::Instance()->CreateNonVisualEffect(
      "ingame_fx_start", _airplanepanel->position(), false, _airplanepanel);
  if (fx != nullptr) {
    fx->CheckSound();
    fx->CheckSound2();
    fx->PlayAni("ingame_fx_start");
    m_thisturn_useeffect2.push_back(fx);
  }
  muzzle->set_local_position({0.0f, 0.0f, 0.0f});
  muzzle->set_local_rotation(0.0f);
  m_playstart_ani_state = StartStep::Save;

  co_await NextStartFrame();
  SaveDataUtility::Save();
  m_playstart_ani_state = StartStep::Colours;

  co_await NextStartFrame();
  Account::Instance()->_StreamBG_Accel = 1.0f;
  ChangeColorBlock(false, true, true, false);
  NextStartStep(StartStep::CoverFade);

  // The board and wall covers fade in for 0.2 s.
  co_await NextStartFrame();
  for (zv::TweenAlpha* t : {m_coverani_board, m_coverani_wall}) {
    t->from = 0.0f;
    t->to = 1.0f;
    t->PlayForward();
    t->ResetToBeginning();
  }
  // The frame that starts the fade counts too. At 0.06 s a frame the timer reads 0.06, 0.12, 0.18
  // and 0.24, so three more frames pass before the next step.
  for (m_playstart_ani_nexttime += FrameDelta(); m_playstart_ani_nexttime <= 0.2f;
       m_playstart_ani_nexttime += FrameDelta())
    co_await NextStartFrame();
  NextStartStep(StartStep::Launcher);

  co_await NextStartFrame();
  character->node()->set_local_scale({1.0f, fY_Reverse, 1.0f});
  Account::Instance()->_StreamBG_Accel = 1.0f;
  NextStartStep(StartStep::WaitDropIn);

  // Held here while the first rows drop in.
  do {
    // At least one frame is waited even if the rows have already landed. The flag is lowered by
    // StepDropIn when its last group is done, so a group that never finished would hold the
    // opening here.
    co_await NextStartFrame();
    m_playstart_ani_nexttime += FrameDelta();
  } while (m_startblockanditem_start);
  // The finger is for an untouched first turn of stages 1 to 5; a stage resumed in a later turn,
  // or one with bought balls, does not show it.
  if (_gamemode == 0 && current_stage <= 5 && start_plusballcount == 0 && m_buyball_count == 0 &&
      !islinedestroy)
    ShowTutorialFinger();
  NextStartStep(StartStep::Layers);

  co_await NextStartFrame();
  ChangeLayer();
  ResetClosedTurnChanges();
  // Lowered last, after the layers and the closed turn-change bricks have been reset, so the first
  // shot meets a settled board.
  noclickobj->SetActive(false);
  m_playstart_ani_state = StartStep::None;
}

void Game::ShowTutorialFinger() {
  // The finger is created once and then reused. If the template gives nothing, the method returns
  // and the next call tries again.
  if (tutorial_finger == nullptr) {
    tutorial_finger =
        zv::Engine::current().templates().Instantiate("Prefab/Effect/tutorial_finger", board);
    if (tutorial_finger == nullptr) return;
    tutorial_finger_animator = tutorial_finger->GetComponent<zv::Animation>();
  }
  static constexpr float kRaise[] = {0.0f, 9.0f, 11.0f, 13.0f, 15.0f};
  const int code = m_defaultballsize;
  // Larger size classes lift the finger further, and an unknown code adds nothing. With the ball
  // container at y -300 and class 2, the height is -300 + 204 + 11 = -85. The class must stay
  // within the five entries of the table.
  const float raise = IsBallCode(code) ? kRaise[BallSizeClass(code)] : 0.0f;
  const float y = ballContainer->node()->local_position().y + 204.0f + raise;
  tutorial_finger->set_local_position({-127.0f, y, 0.0f});
  tutorial_finger->SetActive(true);
  if (tutorial_finger_animator != nullptr) tutorial_finger_animator->Play("tutorial_finger");
}

void Game::ResetClosedTurnChanges() {
  for (zv::Node* container : {brickContainer, wallContainer})
    for (const auto& child : container->children())
      if (Brick* b = child->GetComponent<Brick>();
          b != nullptr && (b->brickType == BrickType::TurnChange_Close ||
                           b->brickType == BrickType::TurnChange_NM_Close))
        b->StartReset_TurnChange_Close();
}

// Waits before the first step, so the rows start to move in the frame after this routine was
// started.
zv::Routine Game::DropIn() {
  do {
    co_await zv::NextFrame{};
    StepDropIn(FrameDelta());
  } while (m_startblockanditem_start);
}

// Moves up to seven groups, each starting a fixed delay after the one before. With a first delay
// of 0.5 and a distance of 0.15, group 3 is due after 0.8 s. A group need not wait for the earlier
// one to land, so several can be moving in the same frame.
void Game::StepDropIn(float dt) {
  m_startblockanditem_starttime += dt;
  const float t = m_startblockanditem_starttime;
  std::vector<Cstartblockanditem>* groups[] = {&m_startblockanditem_1, &m_startblockanditem_2,
                                               &m_startblockanditem_3, &m_startblockanditem_4,
                                               &m_startblockanditem_5, &m_startblockanditem_6,
                                               &m_startblockanditem_7};
  bool all_empty = true;
  for (int k = 1; k <= 7; ++k) {
    std::vector<Cstartblockanditem>& group = *groups[k - 1];
    // Single precision, as the due times are compared: 0.95000005 and 1.4000001, not 0.95, 1.4.
    const float due = m_startblockanditem_firstdown +
                      m_startblockanditem_firstdown_dis * static_cast<float>(k - 1);
    if (!group.empty() && t > due) {
      m_startblockanditem_allaniend = true;
      // A unit that no longer exists counts as landed; otherwise its group could never finish.
      // Entries that have landed are not moved again.
      for (Cstartblockanditem& e : group)
        if (!e.aniend)
          e.aniend = e.itemdata ? MovePos(e.itemdata.get(), e.beforepos, e.blocktype) : true;
      for (const Cstartblockanditem& e : group)
        if (!e.aniend) m_startblockanditem_allaniend = false;
      // An empty group is the sign that it is done, so it is cleared only when every entry has
      // landed.
      if (m_startblockanditem_allaniend) group.clear();
    }
    if (!group.empty()) all_empty = false;
  }
  // A group that is not yet due still has entries and keeps the flag set. It falls in the same
  // frame in which the last group is cleared, which ends DropIn and releases StartSequence.
  if (all_empty) m_startblockanditem_start = false;
}
