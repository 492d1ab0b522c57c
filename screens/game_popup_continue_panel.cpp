/*
 * Runs the lobby's continue offer, from the first press to a single answer through the callback.
 * Each way out sets the result and then calls Close, which hands it over. A carat press pays on
 * the spot, while a video press only starts the advert. When the advert closes, its callback marks
 * the end and Update decides by the account's reward flag whether the offer is answered. The two
 * click flags keep a second payment or video from starting while one is in progress.
 */
#include "screens/game_popup_continue_panel.h"

#include <string>

#include "core/account.h"
#include "core/panel_manager.h"
#include "core/panel_parts.h"
#include "core/save_data_utility.h"
#include "core/sound_manager.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace {

using RT = MessageBox::ResultType;
constexpr float kVideoSettle = 0.01f;

void Log(const char* event) {
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(event);
}

bool RewardAdReady() {
  AdMgr* ads = AdMgr::InstanceOrNull();
  return ads != nullptr && ads->CheckRewardAD();
}

}  // namespace

void GamePopupContinuePanel::Awake() {
  Panel::Awake();
  zv::Node* root = node();
  continueobj = root->Find(kCaratPath);
  continueobj_AD = root->Find(kVideoPath);
  continueobj_AD_cover = root->Find(kVideoCoverPath);
  zv::Node* balance = root->Find(kBalancePath);
  myjewel = balance != nullptr ? balance->GetComponent<zv::Label>() : nullptr;
  // The press handlers hold a checked reference, so a press that comes after the panel is gone
  // does nothing.
  zv::Ref<GamePopupContinuePanel> self(this);
  auto bind = [&](const char* path, void (GamePopupContinuePanel::*action)()) {
    zv::Node* n = root->Find(path);
    auto* target = n != nullptr ? n->GetComponent<zv::PressTarget>() : nullptr;
    if (target == nullptr) return;
    target->on_click.push_back([self, action] {
      if (GamePopupContinuePanel* me = self.get()) (me->*action)();
    });
  };
  bind(kCaratPath, &GamePopupContinuePanel::OnClickCarat);
  bind(kVideoPath, &GamePopupContinuePanel::OnClickVideo);
  bind(kDeclinePath, &GamePopupContinuePanel::OnClickExit);
}

bool GamePopupContinuePanel::Open(int /*_value*/) {
  Panel::Open();
  if (!Account::Instance()->m_adfreebuy) {
    if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->ShowBannerAd();
  }
  L_btn_click = false;
  R_btn_click = false;
  // Cancel is the preset, so a Close that no button prepared counts as a refusal.
  result = RT::Cancel;
  if (myjewel != nullptr) myjewel->text = std::to_string(Account::Instance()->m_myjewel);
  CheckVideoADStatus(RewardAdReady());
  return true;
}

void GamePopupContinuePanel::SetCallback(PanelCallback callback_) {
  callback = std::move(callback_);
  result = RT::Cancel;
}

bool GamePopupContinuePanel::Close() {
  // A second Close stops here and cannot answer again.
  if (!isOpened) return false;
  if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->Destroy_banner();
  PanelManager::Instance()->Pop(this);
  StopAllRoutines();
  node()->SetActive(false);
  isOpened = false;
  // The callback is moved out and cleared before it runs, so it is called once and may itself set
  // a new one on this panel. No answer is given when the node is being destroyed.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(result);
  return true;
}

void GamePopupContinuePanel::CheckVideoADStatus(bool value) {
  if (continueobj_AD_cover != nullptr) continueobj_AD_cover->SetActive(!value);
}

void GamePopupContinuePanel::OnClickCarat() {
  panel_parts::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  Account& account = *Account::Instance();
  // With a price of 100, a balance of 99 leads to the shop, while exactly 100 is enough and leaves
  // 0.
  if (account.m_myjewel < kPrice) {
    OnClickStore(false);
    return;
  }
  if (L_btn_click || R_btn_click) return;
  L_btn_click = true;
  account.m_myjewel -= kPrice;
  if (myjewel != nullptr) myjewel->text = std::to_string(account.m_myjewel);
  // The lowered balance is saved before Close runs the callback, so the payment is already
  // recorded when the owner acts on Ok.
  SaveDataUtility::Save();
  Log("lobbycontinue_carat");
  result = RT::Ok;
  Close();
}

void GamePopupContinuePanel::OnClickVideo() {
  if (L_btn_click || R_btn_click) return;
  R_btn_click = true;
  Log("lobbycontinue_ad_click");
  panel_parts::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  zv::Ref<GamePopupContinuePanel> self(this);
  // Every outcome frees the video button, but only Close starts the wait in Update. A closed
  // advert is not yet a reward; the account flag tells that.
  auto done = [self](ADRewardType type) {
    GamePopupContinuePanel* me = self.get();
    if (me == nullptr) return;
    if (type == ADRewardType::Close) {
      me->m_viewvideo_cooltime = 0.0f;
      me->m_viewvideo_end = true;
    }
    me->R_btn_click = false;
  };
  if (AdMgr* ads = AdMgr::InstanceOrNull()) {
    ads->ShowRewardAd(std::move(done), kVideoSpot);
  } else {
    // Without an ad manager the same handler runs at once, so the button is not left locked.
    done(ADRewardType::LoadFail);
  }
}

void GamePopupContinuePanel::Update() {
  Account& account = *Account::Instance();
  if (m_viewvideo_end) {
    m_viewvideo_cooltime += zv::Engine::current().time().delta;
    // The wait starts at 0 when the advert closes. A frame of 0.016 s passes it at once; frames of
    // 0.004 s need three, giving 0.012.
    if (m_viewvideo_cooltime > kVideoSettle) {
      m_viewvideo_end = false;
      if (account.m_videoview_startstagecontinue) {
        Log("lobbycontinue_ad_complete");
        // The reward flag is cleared before closing, so one video pays for one continue.
        account.m_videoview_startstagecontinue = false;
        result = RT::Ok;
        Close();
        return;
      }
      CheckVideoADStatus(RewardAdReady());
    }
  }
  // The cover follows advert readiness each frame, except while an earned reward is waiting to be
  // taken.
  if (!account.m_videoview_startstagecontinue) CheckVideoADStatus(RewardAdReady());
}

void GamePopupContinuePanel::OnClickExit() {
  if (!isOpened) return;
  Log("lobbycontinue_cancle");
  result = RT::Cancel;
  panel_parts::PlayEffect(SoundManager::EffectType::sound_btn_cancel);
  Close();
}

void GamePopupContinuePanel::OnClickStore(bool btnclick) {
  if (btnclick) panel_parts::PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  const auto& open = CurrentPlayScreens().open_shop;
  zv::Ref<GamePopupContinuePanel> self(this);
  // The opener gets the earlier shop, if there is one. The answer may come after this offer is
  // gone, hence the checked reference; on Yes the balance label is read again.
  Panel* shop = open ? open(ShopPanel.get(), 1,
                            [self](RT r) {
                              GamePopupContinuePanel* me = self.get();
                              if (me == nullptr) return;
                              me->shop_open = false;
                              if (r == RT::Yes) me->shopclose();
                            })
                     : nullptr;
  // If no shop comes up, the offer stays as it was.
  if (shop == nullptr) return;
  ShopPanel = zv::Ref<Panel>(shop);
  shop_open = true;
}

void GamePopupContinuePanel::shopclose() {
  if (myjewel != nullptr) myjewel->text = std::to_string(Account::Instance()->m_myjewel);
}

void GamePopupContinuePanel::Close_Continue() {
  result = RT::Ok;
  Close();
}
