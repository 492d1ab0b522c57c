// What the end-of-play screen does once it is up: the gauge reward and the two video rewards,
// the record submission, the review request, and the child screens (ranking, missions, shop)
// with the flags through which the play scene routes the back key.
#include <string>

#include "core/account.h"
#include "core/date_time.h"
#include "core/global_define.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "online/ad_mgr.h"
#include "online/ranking_button_rule.h"
#include "online/ranking_mgr.h"
#include "online/sharing_button.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/os/os_services.h"
#include "platform/ui/button.h"
#include "platform/ui/localization.h"
#include "platform/ui/tween.h"
#include "screens/game_clear_panel.h"
#include "screens/menu_screens.h"
#include "screens/screen_parts.h"

using screen_parts::Log;
using screen_parts::PlayEffect;

namespace {

constexpr float kVideoResultAfter = 0.01f;
constexpr float kReviewAfter = 0.3f;  // real time

bool NetworkReachable() {
  return zv::OsServices::Current().NetworkReachable();
}

}  // namespace

// Polled step of the screen: acts on flags raised in the account and by the video callback, then
// advances the submission clock. dt is used only for the two waits.
void GameClearPanel::StepFollowUps(float dt) {
  Account& account = *Account::Instance();
  // This branch clears m_shopbuyjewel, so with both the shop and the missions open the purchase is
  // handled here and the branch below skips it.
  if (shopopen && ShopPanel != nullptr && account.m_shopbuyjewel) {
    ShowCaratBalance();
    account.m_shopbuyjewel = false;
    account.m_clear_reflash_carat = true;
    account.balance_changed.Notify();
  }
  if (achievementpanelon && m_PanelAchieveMent != nullptr && account.m_shopbuyjewel) {
    ShowCaratBalance();
    account.m_shopbuyjewel = false;
    CheckAchievement();
  }
  // The video's close callback only sets m_viewvideo_end; the result is looked at once more than
  // 0.01 of dt has gathered, which leaves m_videoview_clear a moment to be set after the close.
  if (m_viewvideo_end) {
    m_viewvideo_cooltime += dt;
    if (m_viewvideo_cooltime > kVideoResultAfter) {
      m_viewvideo_end = false;
      if (account.m_videoview_clear) PayVideoReward();
      CheckVideoADStatus(AdMgr::Instance()->CheckRewardAD());
    }
  }
  if (account.m_videoviewmore_clear) PayRaisedReward();
  // Runs on each step without an unpaid video, so the button follows the ad becoming ready or
  // running out.
  if (!account.m_videoview_clear) CheckVideoADStatus(AdMgr::Instance()->CheckRewardAD());
  // DelaySendServer waits on this sum, so its submission depends on the steps going on.
  if (clearsendserver) clearsendservertime += dt;
}

// Only announces: the callers add the carat to the balance themselves, and no callback waits for
// the popup's answer.
void GameClearPanel::OpenAnnouncement(const std::string& amount) {
  CheckAchievement();
  PlayEffect(SoundManager::EffectType::sound_reward);
  OpenRewardObj(reward_, nullptr, amount);
}

// The screen's own video earned its reward: 30 carat, saved at once.
void GameClearPanel::PayVideoReward() {
  Account& account = *Account::Instance();
  // Cleared before anything else, so that the next step cannot pay the same video again.
  account.m_videoview_clear = false;
  OpenAnnouncement(std::to_string(kVideoCarat));
  account.m_myjewel += kVideoCarat;
  SaveDataUtility::Save();
  Log("ad_clear_carat30_get");
  ShowCaratBalance();
  account.m_clear_reflash_carat = true;
  account.balance_changed.Notify();
}

// A video raised the gauge reward to 100: the 20 were paid before the screen opened.
void GameClearPanel::PayRaisedReward() {
  Account& account = *Account::Instance();
  account.m_videoviewmore_clear = false;
  OpenAnnouncement("100");
  // The popup names the full 100, but only the part beyond the 20 already paid is added.
  account.m_myjewel += kRaisedExtraCarat;
  SaveDataUtility::Save();
  ShowCaratBalance();
  account.m_clear_reflash_carat = true;
  Log(_gamemode == 0 ? "ad_clear_stage_GaugeReward_x2_get" : "ad_clear_mode_GaugeReward_x2_get");
  CheckVideoADStatus(false);
  account.balance_changed.Notify();
}

// Announces the gauge reward without paying it. With pluscarat 1 or 2, Open left the counter
// kGaugeRewardCarat short of the true balance, and the Yes answer brings it level; another answer
// does not touch it.
void GameClearPanel::GetReward() {
  zv::TweenScale* icon = _gamemode == 0 ? rewardtween_stage : rewardtween;
  if (icon != nullptr) {
    icon->ResetToBeginning();
    icon->PlayForward();
  }
  PlayEffect(SoundManager::EffectType::sound_reward);
  // The answer may come after the panel is gone, so callbacks hold a Ref and test it instead of
  // using this.
  zv::Ref<GameClearPanel> self(this);
  OpenRewardObj(
      reward_,
      [self](MessageBox::ResultType r) {
        GameClearPanel* me = self.get();
        if (me == nullptr || r != MessageBox::ResultType::Yes) return;
        // The 20 announced now show on the counter.
        me->ShowCaratBalance();
        Account::Instance()->m_clear_reflash_carat = true;
        Account::Instance()->balance_changed.Notify();
      },
      std::to_string(kGaugeRewardCarat), true, _gamemode == 0 ? 2 : 3, "100");
}

void GameClearPanel::OnClickVideo() {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  Log("ad_clear_carat30_click");
  // Set by the click, whether or not the video is watched; Leave then shows no interstitial and
  // does not count this exit toward one.
  Account::Instance()->m_clear_video = true;
  zv::Ref<GameClearPanel> self(this);
  AdMgr::Instance()->ShowRewardAd(
      [self](ADRewardType r) {
        GameClearPanel* me = self.get();
        if (me == nullptr || r != ADRewardType::Close) return;
        me->m_viewvideo_end = true;
        me->m_viewvideo_cooltime = 0.0f;
      },
      2);
}

// Records readiness in video_ready_ for OpenButtonsNow, and shows the cover while no ad is ready.
void GameClearPanel::CheckVideoADStatus(bool ready) {
  video_ready_ = ready;
  if (AdBtn_back != nullptr) AdBtn_back->SetActive(!ready);
  if (AdBtn_btn != nullptr) {
    // A button that is not ready keeps its touch area and does nothing.
    if (ready) {
      // A ready ad does not unlock the button while the star sequence runs, which is when
      // clearstar_ani_step is not 0.
      AdBtn_btn->disabled = clearstar_ani_step != 0;
    } else {
      AdBtn_btn->disabled = true;
    }
  }
  // Acts only on a change: StepFollowUps calls this again and again, and a reset each time would
  // hold the tween at its start.
  if (AdBtn_btn_tweenscale != nullptr && AdBtn_btn_tweenscale->enabled() != ready) {
    if (ready) AdBtn_btn_tweenscale->ResetToBeginning();
    AdBtn_btn_tweenscale->set_enabled(ready);
  }
}

zv::Routine GameClearPanel::DelaySendServer() {
  clearsendserver = true;
  clearsendservertime = 0.0f;
  // Open starts this before it sets clearopen_step to 1, so the wait covers both the opening and
  // the time gathered by StepFollowUps.
  co_await zv::WaitUntil{
      [this] { return clearopen_step > 0 && clearsendservertime > kSubmitAfter; }};
  clearsendserver = false;
  const Account& account = *Account::Instance();
  if (_gamemode == 0 && iscleared && !account.RankingNickname.empty() && NetworkReachable())
    RankingMgr::Instance()->Check_SendServer_RequestReflashRankList();
}

zv::Routine GameClearPanel::SrartReviewPopup() {
  while (reward_.is_open()) co_await zv::NextFrame{};
  co_await zv::WaitRealtime{kReviewAfter};
  Account& account = *Account::Instance();
  // Tested after both waits, so a flag cleared while the reward popup was up still prevents the
  // request.
  if (!account._ReviewOn) co_return;
  const auto& open = CurrentMenuScreens().open_review;
  if (!open) co_return;
  SaveDataUtility::Save();
  zv::Ref<GameClearPanel> self(this);
  // True only if a panel came back: after a failed open the flag stays false and does not make
  // IsShopClose report a child.
  rewviewpanelopen = open([self](MessageBox::ResultType) {
                       if (GameClearPanel* me = self.get()) me->rewviewpanelopen = false;
                     }) != nullptr;
}

// Swaps the square banner for the top one while a child screen is up; RestoreSquareBanner swaps
// back. With m_adfreebuy set, both only remove.
void GameClearPanel::ShowTopBanner() {
  AdMgr& ads = *AdMgr::Instance();
  ads.Destroy_Squarebanner();
  if (!Account::Instance()->m_adfreebuy) ads.ShowBannerAd();
}

void GameClearPanel::RestoreSquareBanner() {
  AdMgr& ads = *AdMgr::Instance();
  ads.Destroy_banner();
  if (!Account::Instance()->m_adfreebuy) ads.ShowSquareBannerAd();
}

void GameClearPanel::ShowRanking() {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  const Account& account = *Account::Instance();
  const RankingButtonDecision decision = DecideRankingButton(
      account, RankingMgr::Instance()->state(), NetworkReachable(), DateTime::Now().ticks());
  zv::Ref<GameClearPanel> self(this);
  ApplyRankingButton(
      decision,
      [self] {
        if (GameClearPanel* me = self.get()) me->Open_CreateNickname();
      },
      [self] {
        if (GameClearPanel* me = self.get()) me->Open_RankList();
      });
}

void GameClearPanel::Open_CreateNickname() {
  OpenRankingChild(CurrentPlayScreens().open_nickname_popup, &GameClearPanel::rankcreateon);
}

void GameClearPanel::Open_RankList() {
  OpenRankingChild(CurrentPlayScreens().open_rank_list, &GameClearPanel::rankliston);
}

// The nickname popup and the rank list open alike: the top banner while they are up, their
// open flag for the back key, the square banner back when they close or fail to open.
void GameClearPanel::OpenRankingChild(const std::function<Panel*(PanelCallback)>& open,
                                      bool GameClearPanel::*open_flag) {
  // Returns before the banners change, since no answer would come to restore them.
  if (!open) return;
  ShowTopBanner();
  zv::Ref<GameClearPanel> self(this);
  Panel* popup = open([self, open_flag](MessageBox::ResultType) {
    GameClearPanel* me = self.get();
    if (me == nullptr) return;
    // The member pointer tells which of the two flags this popup owns, so closing one leaves the
    // other alone.
    me->*open_flag = false;
    me->RestoreSquareBanner();
  });
  if (popup == nullptr) {
    RestoreSquareBanner();
    return;
  }
  this->*open_flag = true;
  if (zv::Node* finger = m_ranking_fingerobj.get()) finger->SetActive(false);
}

void GameClearPanel::OnClickAchieveMentPanel() {
  const auto& open = CurrentMenuScreens().open_missions;
  ShowTopBanner();
  zv::Ref<GameClearPanel> self(this);
  // The panel kept from an earlier opening is passed back in. Only Yes clears achievementpanelon,
  // while the square banner returns on any answer.
  Panel* panel = open ? open(m_PanelAchieveMent,
                             [self](MessageBox::ResultType r) {
                               GameClearPanel* me = self.get();
                               if (me == nullptr) return;
                               if (r == MessageBox::ResultType::Yes) me->achievementpanelon = false;
                               me->RestoreSquareBanner();
                             })
                      : nullptr;
  if (panel != nullptr) {
    m_PanelAchieveMent = panel;
    achievementpanelon = true;
    Log("setting");
  } else {
    RestoreSquareBanner();
  }
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameClearPanel::OnClickStore() {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  const auto& open = CurrentPlayScreens().open_shop;
  if (!open) return;
  ShowTopBanner();
  zv::Ref<GameClearPanel> self(this);
  Panel* shop = open(ShopPanel, 1, [self](MessageBox::ResultType r) {
    GameClearPanel* me = self.get();
    if (me == nullptr) return;
    me->RestoreSquareBanner();
    if (r != MessageBox::ResultType::Yes) return;
    // The shop's own answer marks it closed.
    me->ShowCaratBalance();
    me->shopopen = false;
    Account& account = *Account::Instance();
    account.m_clear_reflash_carat = true;
    account.balance_changed.Notify();
    if (account.m_adfreebuy) {
      AdMgr::Instance()->Destroy_Squarebanner();
      SaveDataUtility::Save();
    }
  });
  // The flag must stay false without a shop, or IsShopClose would report one with nothing to
  // answer.
  if (shop == nullptr) {
    RestoreSquareBanner();
    return;
  }
  ShopPanel = shop;
  shopopen = true;
}

// Despite the name, true means that a child is still open: the shop, the review, the reward or the
// missions.
bool GameClearPanel::IsShopClose() {
  // The back key then closes the shop on top, whose answer marks it closed: not before.
  if (shopopen) return true;
  return rewviewpanelopen || reward_.is_open() || achievementpanelon;
}

void GameClearPanel::OnClickShareBtn() {
  Log("btn_sharing_clear");
  // The store address is added on a line of its own, so the localized message need not hold it.
  const std::string text =
      zv::Localization::Get("sharemessage2") + "\n" + GlobalDefine::APP_STORE_URL;
  SharingButton().ShareAndroidText(zv::Localization::Get("sharename"), text);
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void GameClearPanel::OnClickMoreGames() {
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  Log("btn_MoreGames_clear");
  zv::OsServices::Current().OpenUrl(GlobalDefine::APP_STORE_DEVELOP_URL);
}
