// The ball plus (carat or stock), the video ball plus and the whole-board attack. A purchase
// shows its price on the carat label at once and books it near the end of its routine
// (item_charges.cpp keeps the rules).
#include <cmath>
#include <string>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "play/game.h"
#include "play/play_hooks.h"
#include "play/reward_ad.h"
#include "play/stage_rules.h"
#include "playfield/board/board_sound.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/visual_effect.h"

namespace {

// Dims a button and stops its tween. Either argument may be null: the video ball plus has only an
// image to dim and passes no tween.
void Grey(zv::Sprite* sprite, zv::Tweener* tween) {
  if (sprite != nullptr) sprite->set_alpha(kGreyAlpha);
  if (tween != nullptr) tween->set_enabled(false);
}

float FrameDelta() {
  return zv::Engine::current().time().delta;
}

// The ball-count labels count from `start` up to basicBallCount in a third of a second.
zv::Routine CountUp(Game& g, int start) {
  for (;;) {
    // ballcountspeed holds the seconds elapsed. It is not reset here, so the caller must restart
    // it before awaiting this routine. With start 40 and basicBallCount 160, 0.125 seconds gives
    // part 0.375 and shows 40 + 45 = 85.
    g.ballcountspeed += FrameDelta();
    const float part = std::min(1.0f, 3.0f * g.ballcountspeed);
    const int shown = static_cast<int>(static_cast<float>(start) +
                                       part * static_cast<float>(g.basicBallCount - start));
    g.SetBallCountLabels(shown);
    // part is capped at 1, so the label can't run past the target. If start already equals
    // basicBallCount, the routine ends on its first pass.
    if (shown >= g.basicBallCount) {
      g.SetBallCountLabels(g.basicBallCount);
      co_return;
    }
    co_await zv::NextFrame{};
  }
}

// The launcher's "item_missileplus" burst under the launcher ball's parent.
zv::Ref<VisualEffect> ShowMissilePlus(Game& g) {
  // Without a launcher ball there is nowhere to put the effect. The empty reference is a normal
  // result, and callers test it before stopping the effect.
  if (g.dummyBall == nullptr || g.dummyBall->node() == nullptr) return {};
  zv::Node* ball = g.dummyBall->node();
  VisualEffect* fx = GameUnitFactory::Instance()->CreateVisualEffect(
      "item_missileplus", ball->position(), false, ball->parent());
  if (fx == nullptr) return {};
  fx->node()->mutable_local_position().z = -150.0f;
  g.m_thisturn_useeffect.push_back(fx);
  fx->CheckSound();
  return fx;
}

}  // namespace

// ---- Ball plus ----

void Game::BallBuy() {
  // isballplus is shared with the video ball plus, so once either has started, the other is
  // refused as well.
  if (m_leaving || state != State::Control || isballplus || noclickobj->active_self() ||
      ItemRoutineRunning() || isballreturn)
    return;
  // Stock is used before carat. Carat is looked at only when no ball plus is left in stock, and
  // the shop opens when that falls short too.
  Account& account = *Account::Instance();
  if (account.m_myplusballcount <= 0) {
    if (AvailableCarat() >= stage_rules::kItemPrice) {
      spenditem = false;
      // The charge is recorded before the label is refreshed, so that the label can already take
      // the price into account. A use from stock is recorded with price 0 and leaves the carat
      // label alone.
      m_charge_ballplus = {true, false, stage_rules::kItemPrice};
      ShowCaratLabel();
      m_item_routine = StartRoutine(BallBuyAni());
    } else {
      OnClickShop_inner();
    }
  } else {
    spenditem = true;
    m_charge_ballplus = {true, true, 0};
    m_item_routine = StartRoutine(BallBuyAni());
    ItemReseting_temp(2);
  }
  PlayClickSound();
}

// The ball count rises after half a second, the labels follow, and the charge is booked and saved
// last. Between those steps the purchase exists only as m_charge_ballplus.
zv::Routine Game::BallBuyAni() {
  noclickobj->SetActive(true);
  isitem = true;
  isballplus = true;
  Grey(ballplus_img, ballplus_tscale);
  PlayServices::LogEvent("item_BuyBall");
  zv::Ref<VisualEffect> fx = ShowMissilePlus(*this);
  co_await zv::WaitSeconds{0.5f};

  // The effect may have gone during the wait, so it is fetched again through the reference instead
  // of a pointer kept from before.
  if (VisualEffect* e = fx.get()) e->Stop();
  // Clicks pass again well before the charge is booked. Until then isballplus refuses a second
  // ball plus and the pending charge keeps the shop shut.
  noclickobj->SetActive(false);
  const int start = basicBallCount;
  // Three times the current count is added, so the total becomes four times as large: 40 balls
  // gain 120 and become 160.
  m_buyball_count = static_cast<int>(std::floor(3.0f * static_cast<float>(basicBallCount)));
  m_beforepassballcount = before_ballcount;
  basicBallCount += m_buyball_count;
  ballcountspeed = FrameDelta();
  co_await zv::WaitSeconds{0.8f};

  // Only the label animation is skipped here. basicBallCount has been raised already, so the balls
  // are gained either way.
  if (m_playstart_ani_state == StartStep::None && !m_viewvideo_end) co_await CountUp(*this, start);

  Account& account = *Account::Instance();
  // The booking and the use counter come before Save, so one write stores both.
  BookItemCharge(m_charge_ballplus);
  ++account.useBallCounter;
  SaveDataUtility::Save();
  CalCulateFireBallCount();
  ChangeBallSize();
  Save_StageData(false);
  co_await zv::WaitSeconds{0.5f};

  account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::UseItem);
  // isballplus stays set, so BallBuy goes on refusing after the routine ends. FireBomb, by
  // contrast, clears isthunder.
  isitem = false;
  co_await zv::NextFrame{};
}

// ---- Video ball plus ----

void Game::BallBuy_AD() {
  if (m_leaving || state != State::Control || isballplus || noclickobj->active_self() || isitem ||
      isballreturn || islinedestroy_aniplay || isadplayend_start_plusball)
    return;
  // Set before the video is requested, so a second press can't ask for another one while the first
  // is pending.
  isadplayend_start_plusball = true;
  PlayServices::LogEvent("ad_item_BallPlus_click");
  zv::Ref<Game> self(this);
  PlayRewardAd::ShowRewardAd(
      [self](ADRewardType result) {
        Game* g = self.get();
        // A video that ends after play was left starts nothing on the released board.
        if (g == nullptr || g->m_leaving) return;
        if (result == ADRewardType::RewardClose) return;
        // If m_videoview_game_startball is set on Close, the flag is kept and BallBuyAni_AD clears
        // it at its end. The RewardClose result above leaves it untouched as well.
        if (result == ADRewardType::Close) {
          g->m_viewvideo_startad_cooltime = 0.0f;
          g->m_viewvideo_end_startad = true;
          // A video closed without its reward starts nothing: the other items are free again.
          if (!Account::Instance()->m_videoview_game_startball)
            g->isadplayend_start_plusball = false;
          return;
        }
        g->isadplayend_start_plusball = false;
      },
      7);
}

// No charge is recorded, unlike in BallBuy, because the video takes the place of a price.
void Game::BallBuyAni_AD_Install() {
  if (m_leaving) return;
  m_item_routine = StartRoutine(BallBuyAni_AD());
}

zv::Routine Game::BallBuyAni_AD() {
  if (m_leaving) co_return;
  noclickobj->SetActive(true);
  isitem = true;
  isballplus = true;
  if (ballplus_ani_ad != nullptr) ballplus_ani_ad->SetActive(false);
  Grey(ballplus_ad_img, nullptr);
  co_await zv::WaitSeconds{0.3f};

  Account& account = *Account::Instance();
  ++account.useBallADCounter;
  PlayServices::LogEvent("ad_item_BallPlus_get");
  zv::Ref<VisualEffect> fx = ShowMissilePlus(*this);
  co_await zv::WaitSeconds{0.5f};

  if (VisualEffect* e = fx.get()) e->Stop();
  noclickobj->SetActive(false);
  const int start = basicBallCount;
  // The video adds the current count once, so it doubles the total: 40 balls become 80, where the
  // paid item would make 160.
  m_buyball_count = basicBallCount;
  m_beforepassballcount = before_ballcount;
  basicBallCount += m_buyball_count;
  ballcountspeed = FrameDelta();
  co_await zv::WaitSeconds{0.8f};

  if (m_playstart_ani_state == StartStep::None && !m_viewvideo_end_startad)
    co_await CountUp(*this, start);
  CalCulateFireBallCount();
  ChangeBallSize();
  Save_StageData(false);
  co_await zv::WaitSeconds{0.5f};

  account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::UseItem);
  // Ends the hold taken in BallBuy_AD. isballplus remains set and still blocks both kinds of ball
  // plus.
  isadplayend_start_plusball = false;
  isitem = false;
  co_await zv::NextFrame{};
}

// ---- Whole-board attack ----

void Game::BallThunder() {
  if (m_leaving || state != State::Control || isthunder || noclickobj->active_self() ||
      ItemRoutineRunning())
    return;
  Account& account = *Account::Instance();
  const bool from_stock = account.m_mythunderballcount > 0;
  // This test must come before noclickobj is switched on below, because OnClickShop_inner refuses
  // to open while that object is active.
  if (!from_stock && AvailableCarat() < stage_rules::kItemPrice) {
    OnClickShop_inner();
    PlayClickSound();
    return;
  }
  isthunder = true;
  noclickobj->SetActive(true);
  VisualEffect* fx = GameUnitFactory::Instance()->CreateVisualEffect(
      "item_whole_atk", {0.0f, -0.05f, 0.0f}, false, _temppanel);
  // The effect is optional: if none could be created, the attack and its charge go ahead all the
  // same.
  if (fx != nullptr) {
    fx->CheckSound();
    m_thisturn_useeffect.push_back(fx);
  }
  spenditem = from_stock;
  if (from_stock) {
    m_charge_thunder = {true, true, 0};
    m_item_routine = StartRoutine(FireBomb());
    ItemReseting_temp(1);
  } else {
    m_charge_thunder = {true, false, stage_rules::kItemPrice};
    ShowCaratLabel();
    m_item_routine = StartRoutine(FireBomb());
  }
  PlayClickSound();
}

// Runs with clicks already blocked by BallThunder and lets them through only after the damage is
// done. The charge is booked after the hits, then the changed board is saved.
zv::Routine Game::FireBomb() {
  isitem = true;
  co_await zv::WaitSeconds{0.1f};

  PlayServices::LogEvent("item_AllDamage");
  // Gathered first: a destroyed bomb blasts its neighbours and changes the child lists.
  std::vector<zv::Ref<Brick>> bricks;
  for (zv::Node* container : {brickContainer, wallContainer})
    for (const auto& child : container->children())
      if (child->active_self())
        if (Brick* b = child->GetComponent<Brick>()) bricks.emplace_back(b);
  // A blast set off by an earlier hit may have removed a brick further down the list, so each
  // reference is tested again before use.
  for (const zv::Ref<Brick>& ref : bricks) {
    Brick* b = ref.get();
    if (b == nullptr) continue;
    // Each brick takes 40 damage. The hit effect is played only for a brick that accepted the
    // damage and survived it.
    if (b->Damage(40, true) && !b->IsDead()) PlayDamageEffect(b);
  }
  co_await zv::WaitSeconds{0.05f};

  ChangeLayer();
  co_await zv::WaitSeconds{0.2f};

  noclickobj->SetActive(false);
  Account& account = *Account::Instance();
  BookItemCharge(m_charge_thunder);
  ++account.useThunderCounter;
  SaveDataUtility::Save();
  // The block state and the before_ counts are brought level with the board the attack leaves,
  // ahead of Save_StageData, and the turn's added score starts again from zero.
  save_current_blockstate();
  currentturn_addscore = 0;
  before_blockcount = blockcount;
  before_blockhpcount = blockhpcount;
  account.UpdateAchievement(false, AchievementDailyType::None, AchievementType::UseItem);
  Save_StageData(false);
  co_await zv::WaitSeconds{0.7f};

  isitem = false;
  // Cleared so that the attack can be used again later, which BallThunder would otherwise refuse.
  isthunder = false;
  co_await zv::NextFrame{};
}
