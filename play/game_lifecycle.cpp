// The controller's life in its scene: creation (bindings, screen fit), the set-up before the
// first frame for the three modes, the trip to the background and the release at unload.
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/current_prefs.h"
#include "core/object_pool_manager.h"
#include "core/player_notices.h"
#include "core/preference_keys.h"
#include "core/replace_arabic.h"
#include "core/screen_fit.h"
#include "core/sound_manager.h"
#include "core/time_manager.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_system.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/play_screens.h"
#include "play/play_settings.h"
#include "play/unit_return_on_teardown.h"
#include "playfield/stage/map_id.h"
#include "playfield/stage/stage_map_cache.h"
#include "playfield/stage/stage_score.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/brick_missile_plus_manager.h"
#include "playfield/units/character.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"
#include "playfield/units/non_visual_effect.h"
#include "playfield/units/visual_effect.h"
#include "playfield/units/visual_effect_effect_item.h"

namespace {

// The renderer letterboxes the 9:16 reference screen into any window, so the play screen is
// always 720 × 1280 reference units whatever the window's pixels: the fit factors below come
// out at 1 and a board cell is always one world tenth (playfield/stage/world_scale.h).
constexpr float kScreenWidth = static_cast<float>(zv::Renderer::kReferenceWidth);
constexpr float kScreenHeight = static_cast<float>(zv::Renderer::kReferenceHeight);
// The board's well colour (#1b2442) is the screen's clear colour while the play scene is up.
constexpr zv::Color kWellColor{27.0f / 255.0f, 36.0f / 255.0f, 66.0f / 255.0f, 1.0f};

std::string CaptionFor(const std::string& key) {
  return zv::Localization::Get(key);
}

// Builds the opening text of a score label, for example "Score   0" at size 28. With the language
// code "AR" the same text goes through ReplaceArabic and the size becomes 38. The size is written
// on both paths, so a label that carried the other size is put right. A null label is skipped and
// Start carries on.
void SetScoreCaption(zv::Label* label, const std::string& caption) {
  if (label == nullptr) return;
  const bool arabic = Account::Instance()->m_LastLanguage == "AR";
  if (arabic) {
    ReplaceArabic::SetRightToLeftText(*label, caption + "   0");
  } else {
    label->text = caption + "   0";
  }
  label->font_size = arabic ? 38 : 28;
}

}  // namespace

// Runs ahead of Start and prepares what Start relies on: the instance pointer, the seeded random
// source, the bound nodes and the launcher component. If BindScene leaves bindings_complete_
// false, the rest is skipped and the node fields cannot be relied on, which is why Start,
// OnApplicationPause, LateUpdate and ReleaseObjOnTeardown test that flag before they touch the
// scene.
void Game::Awake() {
  instance = this;
  m_random = &m_play_random;
  m_play_random.Seed(PlaySettings::TakeSeed());
  Account::Instance()->m_IsPCPlay = true;  // mouse = touch on the desktop
  // The lambda holds a bare pointer to this object, so OnDestroy has to take the listener off
  // again through the stored handle. It is added ahead of the bindings check and removed without
  // one, so the pair also matches when binding failed.
  m_balance_listener = Account::Instance()->balance_changed.Add([this] { OnBalanceChanged(); });

  // The opaque start cover stays up until the start sequence takes it away.
  m_screen = node()->Find("Panel_Game/Screen");
  if (m_screen != nullptr) {
    m_screen->SetActive(true);
    m_screen_ta = m_screen->GetComponent<zv::TweenAlpha>();
    if (m_screen_ta != nullptr) m_screen_ta->set_enabled(false);
  }
  // While this is set, OnApplicationPause opens no menu, so a trip to the background does not put
  // the pause menu over the opening.
  m_ingamestart = true;
  if (zv::Node* panel = node()->Find("Panel_Game")) m_uiroot = panel->GetComponent<zv::UiRoot>();

  // At 720 × 1280 this gives floor(1280 × 0.5) = 640, and movetick_y becomes 64 / 640 = 0.1. Start
  // multiplies the tick by fY once the vertical fit is worked out.
  change_maxY = std::floor(720.0f / kScreenWidth * kScreenHeight * 0.5f);
  movetick_y = 64.0f / change_maxY;

  BindScene();
  if (!bindings_complete_) return;
  // Torn down before the board (the first child goes first), so no unit ends with the scene.
  zv::Node* unit_return = node()->CreateChild("UnitReturn");
  unit_return->SetSiblingIndex(0);
  unit_return->AddComponent<UnitReturnOnTeardown>()->game = this;

  brickPosition = brickContainer->position();
  WarningPosition->SetActive(false);
  character = board->Find("Character")->AddComponent<Character>();
  auto& layers = zv::Engine::current().layers();
  muzzleCollisionLayerMask = layers.GetMask("Wall");
  muzzleCollisionLayerMask2 = layers.GetMask("Wall");
  muzzleCollisionLayerMask3 = layers.GetMask("Brick");
  weapon->SetActive(false);
  muzzleDotScaleFactor = 2150.0f;
  // A screen taller than 16:9 gets a proportionally larger factor: a ratio of 2 would give 2150 ×
  // 2 / 1.7777778, about 2419. The reference screen's own ratio is not above the limit, so 2150
  // stands.
  if (kScreenHeight / kScreenWidth > 1.7777778f)
    muzzleDotScaleFactor = 2150.0f * (kScreenHeight / kScreenWidth) / 1.7777778f;
  boardbarangle_fixed = boardbarangle->node()->position();

  // Copied once from the account. Start, the pause check and the game-over routines go by this
  // copy: 0 is the stage mode, 1 the hundred-ball mode and 2 the classic mode.
  _gamemode = Account::Instance()->_gamemode;
  // The old clear colour is kept for OnDestroy to put back. Without a UI system m_previous_clear
  // stays empty, and OnDestroy then restores nothing.
  if (zv::UiSystem* ui = zv::UiSystem::current()) {
    m_previous_clear = ui->clear_color;
    ui->clear_color = kWellColor;
  }
}

// Sets up the first turn in a fixed order: stage data, screen fit, board geometry, counters,
// labels, display balls and item bar, and last the first state. A return before the end leaves
// play unstarted: the bindings are missing, or CheckStageData has refused the stage and already
// dealt with the player. Steps that read world positions must stay below the fit.
void Game::Start() {
  if (!bindings_complete_) {
    spdlog::error("the play scene is missing nodes the controller needs; play does not start");
    return;
  }
  Account& account = *Account::Instance();
  // The stage mode is checked before anything is set up. The hundred-ball mode is checked further
  // down because its check draws a random map, and that draw has to follow the one for the
  // launcher's place. The classic mode loads no map here.
  if (_gamemode == 0 && !CheckStageData()) return;

  account.m_ad_ShowInterstitial_ison = false;
  account.m_clear_video = false;
  if (!account.m_adfreebuy) PlayServices::ShowBannerAd();

  // The fit of the reference screen (see kScreenWidth).
  fX = kScreenWidth / 720.0f;
  // fTemp is the height the reference screen would have at this width, and fY says how much taller
  // the real one is. At 720 × 1280 both factors are 1. A 720 × 1440 screen would give fTemp =
  // 1280, fY = 1.125 and fY_Reverse of about 0.889.
  fTemp = fX * 1280.0f;
  fY = kScreenHeight / fTemp;
  fY_Reverse = fTemp / kScreenHeight;
  // No phone API level on the desktop: 34 keeps the rules of the newer phones off.
  aosapi = 34;
  m_safearea_inset = false;
  // The limit of 1.0625 is a height of 1360 against 1280. With fY at 1 the block is passed over
  // and the anchor stays where the scene put it.
  if (fY >= 1.0625f && !account.m_adfreebuy) {
    if (aosapi < 35 || !m_safearea_inset) {
      _anchor_center->set_local_position({0.0f, 0.0f, 0.0f});
    } else {
      movepos = account.m_safearea_ingamemove / fX / fY;
      _anchor_center->set_local_position({0.0f, -movepos, 0.0f});
    }
  }
  CurrentScreenFits().play = {fX, fY, fY_Reverse, movepos};
  character->node()->set_local_scale({1.0f, fY_Reverse, 1.0f});
  ballContainer->node()->set_local_scale({1.0f, fY_Reverse, 1.0f});
  airplaneObj->set_local_scale({1.0f, fY_Reverse, 1.0f});
  movetick_y *= fY;

  TimeManager::Instance()->AccelEnd();
  SoundManager::Instance()->StopMusic();

  // Two opposite corners of the board in world units, each put together from two walls: x from a
  // side wall, y from the bottom or top one. They are read after the anchor and scales are set, so
  // that they match the board as it is played.
  boardLeftBottom = {board->Find("Wall/Wall_Left")->position().x,
                     board->Find("Wall/Wall_Bottom")->position().y};
  boardRightTop = {board->Find("Wall/Wall_Right")->position().x,
                   board->Find("Wall/Wall_Top")->position().y};
  dragpositionLeftBottom = board->Find("DragPosition_LB")->position().xy();
  dragpositionRightTop = board->Find("DragPosition_RT")->position().xy();
  // Awake took this reading before the fit was applied; this later one is what play uses, for
  // instance as the left reference for ClearLine in the game-over code.
  brickPosition = brickContainer->position();

  Initialize_Ball();
  // The right wall's world x, scaled by movemax_1 out of 350: a movemax_1 of 175 would give half
  // the wall's x.
  checkvalue_1f = board->Find("Wall/Wall_Right")->position().x * movemax_1 / 350.0f;

  if (_gamemode == 1) {
    // One draw is shared by the launcher, the ball container and both count labels, so they stay
    // lined up. Only x changes; y and z keep the scene's values. This draw comes before the one in
    // CheckStageData, and swapping them would give a different game for the same seed.
    const float x = BoardRandom().Range(-200.0f, 200.0f);
    for (zv::Node* n : {character->node(), ballContainer->node(), ballCountObj_R, ballCountObj_L})
      n->mutable_local_position().x = x;
  }

  CalCulateFireBallCount();
  ChangeBallSize();

  level = 0;
  // Without a store the three fields keep the values they already have, so the speed check below
  // must stay outside this block.
  if (zv::PreferenceStore* prefs = CurrentPrefs()) {
    cumulativePlayTime = prefs->GetFloat(pref_keys::kCumulativePlayTime, 0.0f);
    gameSpeed = prefs->GetFloat(pref_keys::kGameSpeed, 1.0f);
    dragSensitivity = prefs->GetFloat(pref_keys::kDragSensitivity, 1.0f);
  }
  // A stored speed of 0 or less would stop sliding balls and make the watchdog's period
  // infinite; the default speed takes its place.
  if (!(gameSpeed > 0.0f)) gameSpeed = 1.0f;

  ChangeBasicBallCount(1);
  SetBallCountLabels(basicBallCount);
  if (_gamemode == 2) {
    next_classicitem_line = BoardRandom().Range(4, 6);
    starsgroup->SetActive(false);
  } else if (_gamemode == 1) {
    if (!CheckStageData()) return;
    _100ballcount = 0;
    starsgroup->SetActive(false);
  } else {
    starsgroup->SetActive(true);
    // The record has the form "first,second": "300,600" gives first_star = 300 and second_star =
    // 600. CheckStageData has already refused a record without a comma or with figures that do not
    // rise from above 0, which is what lets std::stoi run here without a guard.
    const std::string score = StageScore::Instance()->GetScore(account.select_stagenum);
    const size_t comma = score.find(',');
    first_star = std::stoi(score.substr(0, comma));
    second_star = std::stoi(score.substr(comma + 1));
  }

  account._StreamBG_Accel = 10.0f;
  character->ChangeState(Character::State::Idle);
  _GameFireState = GameFireType::None;
  isballreturn = false;
  addscore = 10;
  currentscore = 0;
  currentturn_addscore = 0;
  ballplustext->text = fmt::format("X{}", account.m_myplusballcount);
  ballthundertext->text = fmt::format("X{}", account.m_mythunderballcount);

  ModeClassic->SetActive(_gamemode == 2);
  Mode100ball->SetActive(_gamemode == 1);
  ModeNormal->SetActive(_gamemode == 0);
  if (_gamemode == 2) {
    score_label_classic_key = CaptionFor("level");
    SetScoreCaption(score_label_classic, score_label_classic_key);
    PlayServices::LogEvent("classic_start");
    account.UpdateAchievement(true, AchievementDailyType::ClassicStart, AchievementType::None);
  } else if (_gamemode == 1) {
    score_label_100ball_key = CaptionFor("score");
    score_label_100ball_maxscore = CaptionFor("maxscore");
    SetScoreCaption(score_label_100ball, score_label_100ball_key);
    PlayServices::LogEvent("ball_100_start");
    account.UpdateAchievement(true, AchievementDailyType::Ball100Start, AchievementType::None);
  } else {
    score_label_normal_key = CaptionFor("score");
    score_label_normal_stage = CaptionFor("stage");
    SetScoreCaption(score_label_normal, score_label_normal_key);
    PlayServices::LogStageEvent("stage_start", account.select_stagenum);
    account.UpdateAchievement(true, AchievementDailyType::StageStart, AchievementType::None);
  }

  for (zv::Sprite* star : stars) star->node()->SetActive(false);
  star_GageInner->node()->SetActive(false);
  starcount = 0;
  noclickobj->SetActive(false);
  // The scale is set by hand along with the stop, so both buttons begin at full size whatever the
  // tween had last written.
  for (zv::TweenScale* t : {ballresetBtn_scale, ballresetBtn_scale2}) {
    t->set_enabled(false);
    t->node()->set_local_scale({1.0f, 1.0f, 1.0f});
  }
  btngroup1->SetActive(true);
  btngroup2->SetActive(false);
  current_stage = 1;
  start_stage = false;
  fireballcount = fireballcounttype = 0;
  firedBalls.clear();
  removedBalls.clear();
  removedBalls2.clear();
  clonedBalls.clear();
  touchedItems.clear();

  // Has to follow Initialize_Ball and ChangeBallSize above and the placing of the launcher, since
  // the display balls are made at the launcher's position with the default ball size.
  MakeDisplayBalls();

  isstart = true;
  StartRoutine(Opening());
  isballplus = isthunder = islinedestroy = islinedestroy_aniplay = false;

  // Item bar: the video layout only when a rewarded video is ready.
  if (PlayServices::CheckRewardAD()) {
    ShowVideoItemButtons();
    // The line-destroy button needs three things together: a ready video, the stage mode and stage
    // 41 or later. Stage 40 hides it, and the layout without a video hides it in the other branch.
    linedestroy_btn->node()->SetActive(_gamemode == 0 && account.select_stagenum >= 41);
    m_thisstage_adload = true;
  } else {
    ballplusbtn->node()->SetActive(true);
    ballthunderbtn->node()->SetActive(true);
    ballplus_ad->SetActive(false);
    ballplus_ani_ad->SetActive(false);
    // An alpha of 100 / 255, about 0.39, dims the video picture, and the tween next to it is
    // stopped so that the button does not call for a tap.
    ballplus_ad_img->set_alpha(100.0f / 255.0f);
    ballplus_ad_tscale->set_enabled(false);
    linedestroy_btn->node()->SetActive(false);
    m_thisstage_adload = false;
  }
  m_thisstage_adload_buyball = false;
  ItemReseting(7);

  m_my_carat->text = std::to_string(account.m_myjewel);
  ballCountText_L->node()->SetActive(false);
  ballCountText_R->node()->SetActive(true);
  changeairplane_tweenalpha_R->set_enabled(false);
  changeairplane_tweenalpha_L->set_enabled(false);
  wallBoardCover->set_alpha(0.0f);
  brickBoardCover->set_alpha(0.0f);
  if (_gamemode == 2) m_remainblockcountobj->SetActive(false);
  screenblockcount = 0;

  // An unfinished stage offered in the lobby resumes straight into aiming; a record that
  // cannot be resumed is dropped and the stage starts afresh.
  const bool resume = _gamemode == 0 && account.m_loadstage_success && account.m_loadstage_data;
  // The order of the test matters: ResumeUnfinishedStage runs only when a resume was offered, and
  // a false answer from it falls through to Ready. The offer flag is then cleared in the stage
  // mode whichever way it went, so the same record is not offered to the next Start.
  if (!resume || !ResumeUnfinishedStage()) ChangeState(State::Ready);
  if (_gamemode == 0) account.m_loadstage_success = false;
}

// Loads the map the mode needs and tells whether play can go on. Modes 0 and 1 read a map file
// into the cache; mode 2 needs none and passes with an empty problem text. On failure RefuseStage
// has already run, so a caller has only to return.
bool Game::CheckStageData() {
  Account& account = *Account::Instance();
  std::string problem;
  if (_gamemode == 1) {
    // Drawn here, after the launcher's place, as the random source's order wants.
    _100ballstage = BoardRandom().Range(1, 11);
    const auto id = HundredBallMapId(_100ballstage);
    // The outcome of the read is judged by the lookup that follows: if GetMap finds no map, the
    // stage is refused.
    StageMapCache::Instance()->ReadFile(*id);
    if (StageMapCache::Instance()->GetMap(*id) == nullptr)
      problem = "hundred-ball map " + *id + " cannot be read";
  } else if (_gamemode == 0) {
    const int stage = account.select_stagenum;
    const auto id = StageMapId(stage);
    if (!id) {
      problem = "stage " + std::to_string(stage) + " is not a stage number";
    } else {
      StageMapCache::Instance()->ReadFile(*id);
      const std::string score = StageScore::Instance()->GetScore(stage);
      const size_t comma = score.find(',');
      // atoi stops at the comma, so "300,600" gives 300 here and 600 from the character after the
      // comma. Text that is not a number gives 0 and a missing comma counts as 0, so both end in
      // the refusal below. "600,300" is refused as well, because the second threshold must be
      // above the first.
      const int first = comma == std::string::npos ? 0 : std::atoi(score.c_str());
      const int second = comma == std::string::npos ? 0 : std::atoi(score.c_str() + comma + 1);
      if (StageMapCache::Instance()->GetMap(*id) == nullptr) {
        problem = "stage " + *id + " has no readable map";
      } else if (first <= 0 || second <= first) {
        // Thresholds of 0 would divide the star gauge by zero.
        problem = "stage " + *id + " has no score record (\"" + score + "\")";
      }
    }
  }
  if (problem.empty()) return true;
  RefuseStage(problem);
  return false;
}

// Stops play before its first state: state goes to None and play_refused_ is set. A broken stage 1
// or an unusable score file posts the fatal notice and loads no other scene. A broken stage 7 with
// a good score file posts the milder notice and loads the refused-stage scene, and LateUpdate then
// returns the units while that load is pending.
void Game::RefuseStage(const std::string& problem) {
  Account& account = *Account::Instance();
  state = State::None;
  play_refused_ = true;
  // Without the score file or the first stage's map the game cannot be played at all; any
  // other unusable map only closes that stage, and the player is told and taken back.
  const bool game_unusable =
      StageScore::Instance()->unusable() || (_gamemode == 0 && account.select_stagenum == 1);
  if (game_unusable) {
    spdlog::error("{}; the game's stage files are unusable, it cannot be played", problem);
    PostFatalPlayerNotice(notice_keys::kGameDataDamaged);
  } else {
    spdlog::error("{}: refusing it and going back to {}", problem, PlaySettings::kRefusedScene);
    PostPlayerNotice(notice_keys::kStageMapUnusable);
    zv::Engine::current().scenes().Load(PlaySettings::kRefusedScene);
  }
}

// Makes the three balls that are shown rather than fired: one at the launcher, one for the
// reflected aim and one waiting. The factory may return null, so the loop skips a missing ball and
// its sprite field becomes null. The sprite fields are filled before the three image changes that
// close the method.
void Game::MakeDisplayBalls() {
  GameUnitFactory& factory = *GameUnitFactory::Instance();
  const zv::Vec3 at = character->node()->position();
  dummyBall = factory.CreateBall_Dummy(at, 0.0f, ballContainer_mgr->node(), false);
  refelctBall = factory.CreateBall_Refelct(at, 0.0f, muzzle_refelct, false);
  waitingBall = factory.CreateBall_Waiting(at, 0.0f, ballContainer_mgr->node(), false);
  for (Ball* b : {dummyBall, refelctBall, waitingBall}) {
    if (b == nullptr) continue;
    // The three get the same set-up, with speed 0 and index -1, except for one flag that is true
    // for the waiting ball alone.
    b->Initialize(BallType::Normal, 0.0f, -1, m_defaultballsize, 0, b == waitingBall, false);
    b->OnOff();
  }
  dummyBall_sprite = dummyBall != nullptr ? dummyBall->m_sprite.get() : nullptr;
  refelctBall_sprite = refelctBall != nullptr ? refelctBall->m_sprite.get() : nullptr;
  waitingBall_sprite = waitingBall != nullptr ? waitingBall->m_sprite.get() : nullptr;
  ChangeDummyImg(m_defaultballsize, 1);
  ChangeRefelctImg(m_defaultballsize, 1);
  ChangeWaitingImg(m_defaultballsize, 1);
}

// Opens the pause menu when the application goes to the background; the return to the front does
// nothing. It stays out of the way while an advert, a popup, the shop, the opening, a result
// screen or an earlier pause is up, so a second menu is not stacked on them.
void Game::OnApplicationPause(bool paused) {
  if (!paused || !bindings_complete_) return;
  Account& account = *Account::Instance();
  if (account.m_ad_ShowInterstitial_ison || ispassnavipopupopen || m_ingamestart ||
      isgameClearPanelOn || isgameResultPanelOn || shopopen || TimeManager::Instance()->IsPaused())
    return;
  // In the stage and hundred-ball modes a board with no block left opens no menu. In the classic
  // mode the block count is not looked at.
  if (_gamemode != 2 && blockcount <= 0) return;
  OpenPauseMenu();
}

// The panels leave the sorting order before the popup opens, so that the board does not cover it.
// The callback holds a zv::Ref instead of a bare pointer: if the controller is gone when the
// answer comes, get() gives null and the answer is dropped.
void Game::OpenPauseMenu() {
  PlayServices::DestroyBanner();
  if (!Account::Instance()->m_adfreebuy) PlayServices::ShowSquareBannerAd();
  ChangePanelStopMode();
  gamePausePanel->Open(Account::Instance()->select_stagenum, _gamemode);
  zv::Ref<Game> self(this);
  gamePausePanel->SetCallback([self](MessageBox::ResultType result) {
    if (Game* g = self.get()) g->OnPauseMenuAnswer(result);
  });
}

// The test runs in every frame, but ReleaseObj works once per controller, so the release happens
// in the first frame that finds a load pending and later frames pass straight through.
void Game::LateUpdate() {
  // The units go back to their pools while the scene still stands: once its teardown has
  // begun, the bricks and balls under the containers are already gone with it.
  if (bindings_complete_ && zv::Engine::current().scenes().load_pending()) ReleaseObj();
}

// Undoes what Awake hung on objects that outlive the scene: the balance listener, the clear colour
// and the instance pointer. The pointer is cleared only if it still names this controller, since
// the next scene's controller may have taken it over already.
void Game::OnDestroy() {
  if (Account* account = Account::InstanceOrNull())
    account->balance_changed.Remove(m_balance_listener);
  if (zv::UiSystem* ui = zv::UiSystem::current(); ui != nullptr && m_previous_clear)
    ui->clear_color = *m_previous_clear;
  if (instance == this) instance = nullptr;
}

// The second way into the release, for a scene that is torn down without LateUpdate having seen a
// pending load. ReleaseObj uses the containers without null checks, hence the bindings test here
// and in LateUpdate.
void Game::ReleaseObjOnTeardown() {
  if (bindings_complete_) ReleaseObj();
}

// Gives the board's units back to their pools, once. The state routine is stopped first, because
// it could otherwise resume on units that are already returned. Items, wall units, bricks, balls
// and effects follow, and the pools are reparented after the last of them.
void Game::ReleaseObj() {
  if (m_released) return;
  m_released = true;
  if (stateCoroutine != 0) StopRoutine(stateCoroutine);
  stateCoroutine = 0;
  state = State::None;

  // Collect first, release after: releasing reparents the units being walked.
  std::vector<Item*> items;
  for (const auto& child : itemContainer->children())
    if (Item* it = child->GetComponent<Item>()) items.push_back(it);
  for (Item* it : items) it->Destroy2();

  // The wall container holds bricks and items side by side, so one walk sorts them into two lists
  // before the first release changes its children.
  std::vector<Brick*> wall_bricks;
  std::vector<Item*> wall_items;
  for (const auto& child : wallContainer->children()) {
    if (Brick* b = child->GetComponent<Brick>()) wall_bricks.push_back(b);
    if (Item* it = child->GetComponent<Item>()) wall_items.push_back(it);
  }
  for (Brick* b : wall_bricks) b->Destroy2();
  for (Item* it : wall_items) it->Destroy2();

  std::vector<Brick*> bricks;
  for (const auto& child : brickContainer->children())
    if (Brick* b = child->GetComponent<Brick>()) bricks.push_back(b);
  for (Brick* b : bricks) b->Destroy2();

  // The dummy, waiting and reflected balls were created under other nodes than ballContainer, so
  // the walk below would miss them. A pointer may be null: Start returns before MakeDisplayBalls
  // when a stage is refused.
  for (Ball* b : {dummyBall, refelctBall, waitingBall, firstFallenBall})
    if (b != nullptr) b->Destroy2();
  dummyBall = refelctBall = waitingBall = firstFallenBall = nullptr;

  std::vector<Ball*> balls;
  for (const auto& child : ballContainer->node()->children())
    if (Ball* b = child->GetComponent<Ball>()) balls.push_back(b);
  for (Ball* b : balls) b->Destroy2();
  // These lists still name the returned balls, so they are emptied before a pool can hand the same
  // balls out again.
  firedBalls.clear();
  removedBalls.clear();
  removedBalls2.clear();
  clonedBalls.clear();

  ReleaseObj_Effect();

  if (auto* pools = ObjectPoolManager::InstanceOrNull()) pools->ChangeParent();
  if (auto* pools = ObjectPoolManager_Ball::InstanceOrNull()) pools->ChangeParent();
  if (auto* pools = ObjectPoolManager_Effect_Item::InstanceOrNull()) pools->ChangeParent();
  PlayServices::DestroyBanner();
}

// Ends the effects gathered during the turn, one list per type. An effect may have run out by
// itself and still be listed, so alive() is asked before Destroy. The lists are then replaced by
// empty ones, so that a pooled effect reused later is not ended through an old entry.
void Game::ReleaseObj_Effect() {
  for (VisualEffect* e : m_thisturn_useeffect)
    if (e != nullptr && e->alive()) e->Destroy();
  for (NonVisualEffect* e : m_thisturn_useeffect2)
    if (e != nullptr && e->alive()) e->Destroy();
  for (BrickMissilePlusManager* e : m_thisturn_useeffect3)
    if (e != nullptr && e->alive()) e->Destroy();
  for (Item_Get* e : m_thisturn_useeffect4)
    if (e != nullptr && e->alive()) e->Destroy();
  for (VisualEffect_Effect_Item* e : m_thisturn_useeffect5)
    if (e != nullptr && e->alive()) e->Destroy();
  for (NonVisualEffect_Effect_Item* e : m_thisturn_useeffect6)
    if (e != nullptr && e->alive()) e->Destroy();
  m_thisturn_useeffect = {};
  m_thisturn_useeffect2 = {};
  m_thisturn_useeffect3 = {};
  m_thisturn_useeffect4 = {};
  m_thisturn_useeffect5 = {};
  m_thisturn_useeffect6 = {};
}

void Game::ChangePanelStopMode() {
  SetBoardPanelsSorting(false);
}

void Game::ChangePanelGameMode() {
  SetBoardPanelsSorting(true);
}

// Switches the sorting order of the four board panels and the input cover together: off while a
// popup is open, on during play. Panels that are not bound are skipped, and so is a cover without
// a UiRoot.
void Game::SetBoardPanelsSorting(bool on) {
  for (zv::UiRoot* panel : {m_objtop_panel, m_objbottom_panel, ballContainer_mgr, ballContainer})
    if (panel != nullptr) panel->use_sorting_order = on;
  // The input cover follows, so that a popup opened over the board is not blocked by it.
  if (auto* cover = noclickobj != nullptr ? noclickobj->GetComponent<zv::UiRoot>() : nullptr)
    cover->use_sorting_order = on;
}
