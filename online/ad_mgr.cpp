/*
 * Loads, shows and replaces the game's adverts through one ad service: two banners, an
 * interstitial, two slots of rewarded video and a rewarded interstitial. Initialize creates the
 * service and starts a routine that waits for consent; AdLoadEnd then releases the banner and
 * interstitial loads. A full-screen show pauses game time and keeps the caller's callback in a
 * member until the advert closes or fails. An earned reward is not passed to the callback: it sets
 * a flag on Account, which the calling screen reads after Close. The request methods use the
 * service untested, so Initialize must come first.
 */
#include "online/ad_mgr.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/time_manager.h"
#include "online/firebase_mgr.h"
#include "online/service_log.h"
#include "platform/engine/engine.h"

namespace {

// Turns the spot number given to ShowRewardAd into the account flag that its screen reads
// afterwards. The lobby's video passes 1 and so gets m_videoview_title. An unknown number gives
// null, and the reward then sets no flag.
bool* SpotFlag(Account& a, int spot) {
  switch (spot) {
    case 1:
      return &a.m_videoview_title;
    case 2:
      return &a.m_videoview_clear;
    case 3:
      return &a.m_videoview_result;
    case 4:
      return &a.m_videoview_game;
    case 5:
      return &a.m_videoview_attendance;
    case 6:
      return &a.m_videoview_rewardobj;
    case 7:
      return &a.m_videoview_game_startball;
    case 8:
      return &a.m_videoview_rewardbridge;
    case 9:
      return &a.m_videoviewmore_achievement;
    case 10:
      return &a.m_videoview_startstagecontinue;
    default:
      return nullptr;
  }
}

void Call(const AdMgr::Callback& callback, AdMgr::ADRewardType result) {
  if (callback) callback(result);
}

}  // namespace

AdMgrHooks& CurrentAdMgrHooks() {
  // One table for the whole program, created on first use. An empty consent_may_start counts as
  // permission, and an empty consent_ended means there is no end to wait for.
  static AdMgrHooks hooks;
  return hooks;
}

void AdMgr::Awake() {
  node()->MarkPersistent();
}

void AdMgr::OnDestroy() {
  if (service_) {
    if (banner_view) service_->DestroyBanner(*banner_view);
    if (Squarebanner_view) service_->DestroyBanner(*Squarebanner_view);
    if (interstital_ad) service_->Destroy(*interstital_ad);
  }
  // Releases the pause if the manager goes away while an advert is up; otherwise game time would
  // stay stopped.
  HoldGameTime(false);
}

void AdMgr::Initialize(zv::AdServiceSettings settings, AdUnitIds ids) {
  // A second call changes nothing: the first settings and ids stay, and the start routine is not
  // run twice.
  if (service_) return;
  service_ = std::make_unique<zv::AdService>(std::move(settings));
  ids_ = std::move(ids);
  StartRoutine(StartProcess());
}

// Guards the entry points that can be called before Initialize. The error is logged once only, for
// the first operation that came too early, so repeated reload calls do not flood the log.
bool AdMgr::ServiceReady(const char* operation) {
  if (service_) return true;
  if (!warned_uninitialized_) {
    spdlog::error("AdMgr.{} before Initialize: no advertisement", operation);
    warned_uninitialized_ = true;
  }
  return false;
}

zv::Routine AdMgr::StartProcess() {
  co_await zv::WaitUntil{[] {
    auto& may = CurrentAdMgrHooks().consent_may_start;
    return !may || may();
  }};
  Account& account = *Account::Instance();
  // With adverts disabled the service is never started by this routine and AdLoadEnd is not set,
  // so nothing waiting on that flag goes on to load.
  if (account.DisableAds) {
    if (auto& skip = CurrentAdMgrHooks().skip_consent) skip();
    co_return;
  }
  if (auto& start = CurrentAdMgrHooks().start_consent) start();
  if (CurrentAdMgrHooks().consent_ended)
    co_await zv::WaitUntil{[] {
      // The hook is read afresh on each poll, so taking it away during the wait ends the wait
      // instead of calling an empty function.
      auto& ended = CurrentAdMgrHooks().consent_ended;
      return !ended || ended();
    }};
  bool started = false;
  // The flag lives in the routine's frame, so it outlasts this statement and can be set by a
  // callback that comes in a later frame.
  service_->Initialize([&started] { started = true; });
  co_await zv::WaitUntil{[&started] { return started; }};
  // Releases AdsLoad, which may have been started long before the service was ready.
  AdLoadEnd = true;
  SERVICE_DEBUG("advertising service started");
  LoadRewarded(1);
  RequestAndLoadInterstitialAd();
}

void AdMgr::StartAdsLoad() {
  if (!ServiceReady("StartAdsLoad") || Account::Instance()->DisableAds) return;
  StartRoutine(AdsLoad());
}

zv::Routine AdMgr::AdsLoad() {
  co_await zv::WaitUntil{[this] { return AdLoadEnd; }};
  // Tested after the wait, so an ad-free purchase made in the meantime still counts. It stops the
  // banners and the plain interstitial only; rewarded videos are loaded by StartProcess whatever
  // this flag says.
  if (Account::Instance()->m_adfreebuy) co_return;
  RequestBannerAd();
  RequestSquareBannerAd();
  if (interstital_ad) service_->Destroy(*interstital_ad);
  RequestInterstitial_Ad();
}

// ---- Banners

void AdMgr::RequestBanner(std::shared_ptr<zv::BannerAd>& slot, zv::AdKind kind,
                          const bool& visible) {
  if (slot) service_->DestroyBanner(*slot);
  slot = service_->CreateBanner(kind);
  // The banner owns this handler, so a shared pointer here would make it keep itself alive. With
  // the weak one, a load that ends after the banner was replaced and freed finds nothing and
  // stops.
  std::weak_ptr<zv::BannerAd> weak = slot;
  slot->on_loaded = [this, weak, &visible] {
    auto banner = weak.lock();
    if (!banner) return;
    // The reference leads to the manager's own member, so it is read when the load ends, not when
    // it was requested. A screen that asked for the banner during the load gets it, and one that
    // closed in between does not.
    if (visible) {
      service_->ShowBanner(*banner);
    } else {
      service_->HideBanner(*banner);
    }
  };
  service_->LoadBanner(slot);
  service_->HideBanner(*slot);
}

void AdMgr::RequestBannerAd() {
  RequestBanner(banner_view, zv::AdKind::TopBanner, m_banner_ison);
}

void AdMgr::RequestSquareBannerAd() {
  RequestBanner(Squarebanner_view, zv::AdKind::SquareBanner, m_Squarebanner_ison);
}

void AdMgr::ShowBannerAd() {
  // Without a banner the wish is not remembered: m_banner_ison stays as it was, and a banner
  // created later starts hidden unless it was already set.
  if (!banner_view) return;
  service_->ShowBanner(*banner_view);
  m_banner_ison = true;
}

void AdMgr::Destroy_banner() {
  if (!banner_view) return;
  // Hides the banner and keeps it for the next ShowBannerAd. Clearing m_banner_ison also keeps it
  // hidden if a load finishes afterwards.
  service_->HideBanner(*banner_view);
  m_banner_ison = false;
}

void AdMgr::ShowSquareBannerAd() {
  if (!Squarebanner_view) return;
  service_->ShowBanner(*Squarebanner_view);
  m_Squarebanner_ison = true;
}

void AdMgr::Destroy_Squarebanner() {
  if (!Squarebanner_view) return;
  // Works like Destroy_banner: the square banner stays loaded and is only taken off the screen.
  service_->HideBanner(*Squarebanner_view);
  m_Squarebanner_ison = false;
}

// ---- Time and input while a full-screen advert shows

void AdMgr::HoldGameTime(bool hold) {
  // Repeated calls with the same value do nothing, so one pause is matched by one resume even when
  // several handlers report the end of the same advert.
  if (hold == holds_time_) return;
  holds_time_ = hold;
  // During shutdown the engine may already be gone; the hold is then only noted and the time
  // manager is left alone.
  if (zv::Engine::current_or_null() == nullptr) return;
  if (hold) {
    TimeManager::Instance()->Pause();
  } else if (TimeManager* time = TimeManager::InstanceOrNull()) {
    time->Resume();
  }
}

// True when the advert can show and is younger than FullscreenAdMaxAge. An age exactly at the
// limit already counts as stale. Both times are UTC, so a change of time zone does not alter the
// age.
bool AdMgr::Fresh(const std::shared_ptr<zv::FullScreenAd>& ad, DateTime loaded) const {
  if (!ad || !ad->CanShow()) return false;
  const int64_t age = DateTime::UtcNow().ticks() - loaded.ticks();
  return age < std::chrono::duration_cast<std::chrono::seconds>(FullscreenAdMaxAge).count() *
                   DateTime::kTicksPerSecond;
}

// ---- Interstitial

void AdMgr::RequestInterstitial_Ad() {
  m_is_interstitial_loading = true;
  service_->LoadFullScreen(zv::AdKind::Interstitial,
                           [this](std::shared_ptr<zv::FullScreenAd> ad, const std::string&) {
                             m_is_interstitial_loading = false;
                             // A failed load leaves the advert already held, if there is one, and
                             // its load time untouched.
                             if (!ad) return;
                             interstital_ad = std::move(ad);
                             interstitialLoadedAtUtc = DateTime::UtcNow();
                             interstital_ad->on_closed = [this] {
                               Account::Instance()->m_ad_ShowInterstitial_ison = false;
                               HoldGameTime(false);
                               // The callback is moved out and the member emptied before the call,
                               // so a callback that shows another advert can store its own without
                               // it being wiped afterwards.
                               Callback cb = std::move(callback_intergame);
                               callback_intergame = nullptr;
                               Call(cb, ADRewardType::Close);
                             };
                           });
}

void AdMgr::ShowInterstitial_Ad(Callback callback) {
  // A missing interstitial answers Close, so the caller goes on as if it had been watched. One
  // that is held but cannot show answers LoadFail.
  if (!interstital_ad) {
    Call(callback, ADRewardType::Close);
    return;
  }
  if (!interstital_ad->CanShow()) {
    Call(callback, ADRewardType::LoadFail);
    return;
  }
  Account& account = *Account::Instance();
  account.m_ad_ShowInterstitial_ison = true;
  if (callback) callback_intergame = std::move(callback);
  interstital_ad->on_show_failed = [this, &account] {
    // A failed show must not leave the play scene ignoring input.
    account.m_ad_ShowInterstitial_ison = false;
    HoldGameTime(false);
    Callback cb = std::move(callback_intergame);
    callback_intergame = nullptr;
    Call(cb, ADRewardType::LoadFail);
  };
  // Time is held before the show is asked for, so a failure reported at once still finds a hold to
  // release.
  HoldGameTime(true);
  service_->Show(interstital_ad);
}

// Returns true when the caller should request a new advert. One that is loading or still fresh is
// left alone, while a stale or used one is destroyed first and its load time cleared. Disabled
// adverts give false.
bool AdMgr::DropForReload(std::shared_ptr<zv::FullScreenAd>& ad, DateTime& loaded, bool loading) {
  if (Account::Instance()->DisableAds || loading) return false;
  if (Fresh(ad, loaded)) return false;
  if (ad) {
    service_->Destroy(*ad);
    ad.reset();
    loaded = {};
  }
  return true;
}

void AdMgr::ReLoadInterstitial_Ad() {
  if (!ServiceReady("ReLoadInterstitial_Ad")) return;
  if (DropForReload(interstital_ad, interstitialLoadedAtUtc, m_is_interstitial_loading))
    RequestInterstitial_Ad();
}

void AdMgr::Init_Interstitial_Ad() {
  if (interstital_ad) service_->Destroy(*interstital_ad);
}

// ---- Rewarded videos

void AdMgr::LoadRewarded(int slot) {
  (slot == 1 ? m_is_reward_loading_1 : m_is_reward_loading_2) = true;
  service_->LoadFullScreen(zv::AdKind::Rewarded, [this, slot](std::shared_ptr<zv::FullScreenAd> ad,
                                                              const std::string& error) {
    (slot == 1 ? m_is_reward_loading_1 : m_is_reward_loading_2) = false;
    // A load that reports an error text ends here without an analytics entry. Only an empty error
    // with no advert reaches the log below.
    if (!error.empty()) return;
    if (!ad) {
      // The event name depends on whether a rewarded video has ever loaded in this run: before the
      // first success the one ending in _first is logged.
      if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull())
        analytics->FirebaseLog(m_reward_firstload ? "ad_rewardload_fail"
                                                  : "ad_rewardload_fail_first");
      return;
    }
    auto& held = slot == 1 ? rewardedVideo_1 : rewardedVideo_2;
    if (held) service_->Destroy(*held);
    held = std::move(ad);
    (slot == 1 ? rewardedVideoLoadedAtUtc_1 : rewardedVideoLoadedAtUtc_2) = DateTime::UtcNow();
    m_reward_firstload = true;
    // Closing releases the pause, empties the slot and only then answers the caller, so a caller
    // that checks for the next video no longer finds the used one. The callback sits in a local,
    // which lets it outlive the slot's content.
    held->on_closed = [this, slot] {
      Account::Instance()->m_ad_ShowInterstitial_ison = false;
      HoldGameTime(false);
      Callback cb = std::move(slot == 1 ? callback_rewardvideo_1 : callback_rewardvideo_2);
      auto& closed = slot == 1 ? rewardedVideo_1 : rewardedVideo_2;
      if (closed) service_->Destroy(*closed);
      closed.reset();
      Call(cb, ADRewardType::Close);
    };
    held->on_reward = [this] { OnRewardEarned(false); };
  });
}

bool AdMgr::IsRewardedAdValid_1() const {
  return Fresh(rewardedVideo_1, rewardedVideoLoadedAtUtc_1);
}

bool AdMgr::IsRewardedAdValid_2() const {
  return Fresh(rewardedVideo_2, rewardedVideoLoadedAtUtc_2);
}

// More than a query: it settles which slot ShowRewardAd will use. The other slot is tried only
// when the preferred one is empty, not when it merely cannot show. With reward_step false, slot 1
// empty and slot 2 ready, it sets reward_step to true and the next show takes slot 2.
bool AdMgr::CheckRewardAD() {
  bool second = reward_step;
  const std::shared_ptr<zv::FullScreenAd>* chosen = second ? &rewardedVideo_2 : &rewardedVideo_1;
  if (!*chosen) {
    second = !second;
    chosen = second ? &rewardedVideo_2 : &rewardedVideo_1;
  }
  if (!*chosen || !(*chosen)->CanShow()) return false;
  reward_step = second;
  return true;
}

void AdMgr::ShowRewardAd(Callback callback, int _getspot) {
  const int slot = reward_step ? 2 : 1;
  std::shared_ptr<zv::FullScreenAd>& ad = slot == 1 ? rewardedVideo_1 : rewardedVideo_2;
  if (!service_ || !ad || !ad->CanShow()) {
    Call(callback, ADRewardType::LoadFail);
    return;
  }
  // The other slot starts loading while this video plays, and reward_step is flipped below to
  // point at it, so the two slots take turns.
  LoadRewarded(slot == 1 ? 2 : 1);
  (slot == 1 ? callback_rewardvideo_1 : callback_rewardvideo_2) = callback;
  reward_step = !reward_step;
  // Must be set before the show, because OnRewardEarned picks the account flag from it.
  m_getspot = _getspot;
  Account& account = *Account::Instance();
  account.m_ad_ShowInterstitial_ison = true;
  ad->on_show_failed = [this, slot, &account] {
    account.m_ad_ShowInterstitial_ison = false;
    HoldGameTime(false);
    Callback cb = std::move(slot == 1 ? callback_rewardvideo_1 : callback_rewardvideo_2);
    Call(cb, ADRewardType::LoadFail);
  };
  HoldGameTime(true);
  service_->Show(ad);
}

// Runs when the player has earned the reward, apart from the closing of the advert. Both kinds
// count as a watched advert for the daily achievement.
void AdMgr::OnRewardEarned(bool rewarded_interstitial) {
  Account& account = *Account::Instance();
  if (rewarded_interstitial) {
    account.m_videoview_result_Rewardedinterstitial = true;
  } else {
    Success_RewardAd = true;
  }
  account.UpdateAchievement(true, AchievementDailyType::WatchAD, AchievementType::None);
  // The rewarded interstitial has a flag of its own. m_getspot still holds the spot of the last
  // rewarded video, so going on would credit the wrong screen.
  if (rewarded_interstitial) return;
  if (bool* flag = SpotFlag(account, m_getspot)) *flag = true;
}

void AdMgr::DestroyRewardedAds() {
  for (auto* ad : {&rewardedVideo_1, &rewardedVideo_2}) {
    if (*ad) service_->Destroy(**ad);
    ad->reset();
  }
  rewardedVideoLoadedAtUtc_1 = rewardedVideoLoadedAtUtc_2 = {};
}

void AdMgr::ReLoadRewardAD() {
  if (!ServiceReady("ReLoadRewardAD")) return;
  if (Account::Instance()->DisableAds) return;
  // One usable video is enough, and a load under way is left to finish. Otherwise both slots are
  // emptied and only slot 1 is loaded; CheckRewardAD finds it even when reward_step points at slot
  // 2, since that slot is empty.
  if (IsRewardedAdValid_1() || IsRewardedAdValid_2()) return;
  if (m_is_reward_loading_1 || m_is_reward_loading_2) return;
  DestroyRewardedAds();
  LoadRewarded(1);
}

// ---- Rewarded interstitial

void AdMgr::RequestAndLoadInterstitialAd() {
  m_is_rewardedInterstitial_loading = true;
  service_->LoadFullScreen(zv::AdKind::RewardedInterstitial,
                           [this](std::shared_ptr<zv::FullScreenAd> ad, const std::string&) {
                             m_is_rewardedInterstitial_loading = false;
                             if (!ad) return;
                             rewardedInterstitialAd = std::move(ad);
                             rewardinterstitialLoadedAtUtc = DateTime::UtcNow();
                             rewardedInterstitialAd->on_reward = [this] { OnRewardEarned(true); };
                             rewardedInterstitialAd->on_closed = [this] {
                               HoldGameTime(false);
                               Callback cb = std::move(callback_rewardinterstitialvideo);
                               callback_rewardinterstitialvideo = nullptr;
                               Call(cb, ADRewardType::Close);
                               // Requests the replacement once the caller has been answered, so
                               // the next one is on its way without a reload call.
                               RequestAndLoadInterstitialAd();
                             };
                             rewardedInterstitialAd->on_show_failed = [this] {
                               HoldGameTime(false);
                               Callback cb = std::move(callback_rewardinterstitialvideo);
                               callback_rewardinterstitialvideo = nullptr;
                               Call(cb, ADRewardType::LoadFail);
                             };
                           });
}

bool AdMgr::Check_rewardedInterstitialAd() {
  // Tells only that one is held. Whether it can still show is tested in
  // ShowRewardedInterstitialAd.
  return static_cast<bool>(rewardedInterstitialAd);
}

void AdMgr::ShowRewardedInterstitialAd(Callback callback) {
  // A used one cannot show again: it answers like a missing one would, and is replaced.
  if (!rewardedInterstitialAd || !rewardedInterstitialAd->CanShow()) {
    Call(callback, ADRewardType::Close);
    return;
  }
  callback_rewardinterstitialvideo = std::move(callback);
  HoldGameTime(true);
  service_->Show(rewardedInterstitialAd);
}

void AdMgr::ReLoadRewardedInterstitialAd() {
  if (!ServiceReady("ReLoadRewardedInterstitialAd")) return;
  // The loading flag keeps this from asking twice when closing the last one has already started a
  // request.
  if (DropForReload(rewardedInterstitialAd, rewardinterstitialLoadedAtUtc,
                    m_is_rewardedInterstitial_loading))
    RequestAndLoadInterstitialAd();
}

void AdMgr::ReloadAll() {
  // Each of the three returns by itself while its advert is fresh or loading, so calling this
  // often starts no extra loads.
  ReLoadInterstitial_Ad();
  ReLoadRewardAD();
  ReLoadRewardedInterstitialAd();
}
