// The lobby's free carat: the bonus box every 24 hours (raised by the reward popup's video)
// and the free-carat video, and the day check when the lobby comes up.
#include "core/account.h"
#include "core/global_variables.h"
#include "core/save_data_utility.h"
#include "menus/lobby_calls.h"
#include "menus/title_panel.h"
#include "online/ad_mgr.h"
#include "online/push_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tween.h"

#include <fmt/format.h>

namespace {

using RT = MessageBox::ResultType;
// The ad's closing callback only raises a flag. StepVideoResult lets slightly more than this many
// seconds of frame time pass before it looks at the reward.
constexpr float kVideoSettle = 0.01f;
constexpr float kVideoWait = 0.5f;
constexpr float kIdleIconScale = 1.03f;

void Show(zv::Node* n, bool on) {
  if (n != nullptr) n->SetActive(on);
}

// A Button is switched through SetEnabled, while another kind of press target has only its
// disabled flag flipped. A null target is ignored, so callers need not test for a node that was
// not found.
void Enable(zv::PressTarget* target, bool on) {
  if (target == nullptr) return;
  if (auto* button = dynamic_cast<zv::Button*>(target)) {
    button->SetEnabled(on);
  } else {
    target->disabled = !on;
  }
}

bool RewardAdReady() {
  AdMgr* ads = AdMgr::InstanceOrNull();
  return ads != nullptr && ads->CheckRewardAD();
}

// The one clock of the bonus box: readiness, countdown and re-enable all read it.
DateTime BonusClock() {
  return GlobalVariables::Instance()->GetEstimatedServerTime();
}

}  // namespace

std::string TitlePanel::Countdown(int64_t left) {
  // A bonus time already past reads as zero. Only minutes and seconds wrap at 60: 90061 seconds
  // gives 25 hours, 1501 % 60 = 1 minute and 1 second, shown as 25:01:01.
  if (left < 0) left = 0;
  const int64_t seconds = left / DateTime::kTicksPerSecond;
  return fmt::format("{:02d}:{:02d}:{:02d}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Runs as a routine over several frames: one frame's wait, then the day check, then the bonus box,
// and after half a second the first state of the video button. One time T serves both the
// attendance check and the box, so they cannot disagree about the moment.
zv::Routine TitlePanel::ProcessLoading() {
  co_await zv::NextFrame{};
  GlobalVariables& globals = *GlobalVariables::Instance();
  Account& account = *Account::Instance();
  const DateTime T = globals.GetEstimatedServerTime();
  if (globals.CheckAttendance(T)) {
    // A first attendance only uses up its flag, with no daily reset and no save here. On later
    // days the reset and the save run only when SetAttendance accepts the time.
    if (account.m_firstAttendance) {
      account.m_firstAttendance = false;
    } else if (globals.SetAttendance(T)) {
      ResetDaily();
      SaveDataUtility::Save();
    }
  }
  if (globals.CheckNextBonus(T)) {
    ShowBoxReady();
  } else {
    ShowBoxWaiting();
  }
  co_await zv::WaitSeconds{kVideoWait};
  CheckVideoADStatus(RewardAdReady());
}

void TitlePanel::ShowBoxReady() {
  Show(bonusitem_get, true);
  Show(bonusitem_timeobj, false);
  Enable(bonusitem_btn, true);
}

// Reads the next bonus date back from GlobalVariables, so a new date must be set before this is
// called. The label is written at once, so the countdown does not show old text until the next
// StepBonusCountdown.
void TitlePanel::ShowBoxWaiting() {
  Show(bonusitem_get, false);
  Show(bonusitem_timeobj, true);
  Enable(bonusitem_btn, false);
  currenttime = BonusClock();
  nexttime = GlobalVariables::Instance()->GetNextBonusDate();
  getdifftime = nexttime.ticks() - currenttime.ticks();
  if (bonusitem_itemtxt != nullptr) bonusitem_itemtxt->text = Countdown(getdifftime);
}

void TitlePanel::StepBonusCountdown() {
  // The button's disabled flag doubles as the box's waiting state: an enabled button means the box
  // is ready and there is nothing to count down.
  if (bonusitem_btn == nullptr || !bonusitem_btn->disabled) return;
  currenttime = BonusClock();
  nexttime = GlobalVariables::Instance()->GetNextBonusDate();
  getdifftime = nexttime.ticks() - currenttime.ticks();
  if (getdifftime > 0) {
    if (bonusitem_itemtxt != nullptr) bonusitem_itemtxt->text = Countdown(getdifftime);
    return;
  }
  ShowBoxReady();
}

// Claims the box: pays the carat, sets the next date 24 hours ahead, shows the countdown, then
// opens the popup. The disabled test at the top turns away a second press while the box is
// waiting.
void TitlePanel::GetRandomItem() {
  if (bonusitem_btn != nullptr && bonusitem_btn->disabled) return;
  Account& account = *Account::Instance();
  Enable(bonusitem_btn, false);
  account.m_myjewel += kBonusCarat;
  // Must come before ShowBoxWaiting, which computes the countdown from this date. With the old
  // date the label would start at 00:00:00.
  GlobalVariables::Instance()->SetNextBonus(BonusClock().AddHours(24));
  ShowBoxWaiting();
  zv::Ref<TitlePanel> self(this);
  // The popup may answer after the lobby has gone, so the callback tests its reference before
  // touching a member.
  auto done = [self](RT r) {
    TitlePanel* me = self.get();
    if (me == nullptr) return;
    me->rewardon = false;
    if (r == RT::Yes) me->RefreshCarat();
  };
  // The popup gets the texts 30 and, for the raised reward, 30 + 120 = 150. The open flag is set
  // only if the popup came up, since only its callback clears it.
  if (OpenRewardObj(RewardObj, done, std::to_string(kBonusCarat), true, 1,
                    std::to_string(kBonusCarat + kBonusRaise)) != nullptr)
    rewardon = true;
  RefreshCarat();
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
  PlayLobbySound(SoundManager::EffectType::sound_reward);
  LogLobbyEvent("lobby_TimeBonus");
  // The reminders only: the next bonus time is already set on the box's own clock.
  if (PushMgr* push = PushMgr::InstanceOrNull()) push->SendPush_GetFreeBox(false);
  SaveDataUtility::Save();
}

void TitlePanel::StepBonusRaise() {
  Account& account = *Account::Instance();
  // This account flag is the signal that the raise was earned. The 30 carat were paid when the box
  // was opened, so only the extra 120 are added. The flag is cleared at the end of the step; left
  // set, the next call would pay again.
  if (!account.m_videoviewmore_title) return;
  account.m_myjewel += kBonusRaise;
  RefreshCarat();
  // The popup shows the raised reward itself and stays up until the player closes it.
  LogLobbyEvent("ad_lobby_TimeBonus_x2_get");
  CheckVideoADStatus(RewardAdReady());
  SaveDataUtility::Save();
  CheckVideoADStatus(false);
  account.m_videoviewmore_title = false;
}

// ---- the free-carat video

void TitlePanel::CheckVideoADStatus(bool value) {
  Show(ADBtn_cover, !value);
  Enable(AdBtn_btn, value);
  if (value) {
    // The icon's pulse restarts from its beginning on each call with true, so this suits single
    // events. StepVideoButton is the variant that can run repeatedly.
    if (ADBtn_get_tween != nullptr) {
      ADBtn_get_tween->set_enabled(true);
      ADBtn_get_tween->ResetToBeginning();
      ADBtn_get_tween->PlayForward();
    }
    return;
  }
  if (ADBtn_get_sprite != nullptr)
    ADBtn_get_sprite->set_local_scale({kIdleIconScale, kIdleIconScale, 1});
  if (ADBtn_get_tween != nullptr) ADBtn_get_tween->set_enabled(false);
}

void TitlePanel::ResetTitleAD() {
  CheckVideoADStatus(RewardAdReady());
}

void TitlePanel::StepVideoButton() {
  if (!RewardAdReady()) {
    Show(ADBtn_cover, true);
    Enable(AdBtn_btn, false);
    if (ADBtn_get_sprite != nullptr)
      ADBtn_get_sprite->set_local_scale({kIdleIconScale, kIdleIconScale, 1});
    if (ADBtn_get_tween != nullptr) ADBtn_get_tween->set_enabled(false);
    return;
  }
  Show(ADBtn_cover, false);
  Enable(AdBtn_btn, true);
  // Restarts the pulse only if it was switched off. Resetting it on each call would hold the icon
  // at its first frame.
  if (ADBtn_get_tween != nullptr && !ADBtn_get_tween->enabled()) {
    ADBtn_get_tween->set_enabled(true);
    ADBtn_get_tween->ResetToBeginning();
    ADBtn_get_tween->PlayForward();
  }
}

void TitlePanel::OnClickVideo() {
  LogLobbyEvent("ad_lobby_carat30_click");
  AdMgr* ads = AdMgr::InstanceOrNull();
  if (ads == nullptr) return;
  zv::Ref<TitlePanel> self(this);
  // Spot 1 makes AdMgr raise m_videoview_title when the reward is earned. The callback acts only
  // on Close and just arms StepVideoResult, which does the paying, so a LoadFail leaves the lobby
  // as it was.
  ads->ShowRewardAd(
      [self](ADRewardType type) {
        TitlePanel* me = self.get();
        if (me == nullptr || type != ADRewardType::Close) return;
        me->m_viewvideo_end = true;
        me->m_viewvideo_cooltime = 0.0f;
      },
      1);
}

void TitlePanel::StepVideoResult(float dt) {
  if (!m_viewvideo_end) return;
  m_viewvideo_cooltime += dt;
  // The wait must be exceeded, not just reached. At 60 frames a second one step adds about 0.017,
  // so the first call after closing already passes.
  if (m_viewvideo_cooltime <= kVideoSettle) return;
  m_viewvideo_end = false;
  Account& account = *Account::Instance();
  // Close also arrives when the player left the video early. Only the account flag proves the
  // reward was earned; without it the button is refreshed and nothing is paid.
  if (!account.m_videoview_title) {
    CheckVideoADStatus(RewardAdReady());
    return;
  }
  PlayLobbySound(SoundManager::EffectType::sound_reward);
  LogLobbyEvent("ad_lobby_carat30_get");
  CheckVideoADStatus(false);
  zv::Ref<TitlePanel> self(this);
  auto done = [self](RT) {
    TitlePanel* me = self.get();
    if (me == nullptr) return;
    me->rewardon = false;
    me->CheckVideoADStatus(RewardAdReady());
  };
  // The payment below does not depend on the popup: if it cannot be built, the carat are still
  // added and saved.
  if (OpenRewardObj(RewardObj, done, std::to_string(kVideoCarat)) != nullptr) rewardon = true;
  CheckAchievement();
  account.m_myjewel += kVideoCarat;
  SaveDataUtility::Save();
  RefreshCarat();
  // Uses up the earned reward. Left set, a later video that was closed early would pay as well.
  account.m_videoview_title = false;
}
