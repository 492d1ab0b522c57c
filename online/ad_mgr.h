#pragma once
// The one place that shows advertisements: a top banner, a square banner, an interstitial,
// two rewarded-video slots used in turn and a rewarded interstitial, on the advertising
// service (the local stand-in of platform/services). Screens give a callback and a reward
// spot; the earned reward of a spot sets its flag in Account, which the screen pays from.
// The same persistent component runs the per-frame upkeep of the run: the rewarded counter,
// play time, reminders about to fire and the day change (ad_upkeep.cpp).
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/ad_reward_type.h"
#include "core/date_time.h"
#include "core/singleton.h"
#include "platform/services/ad_service.h"

class Account;
class PushMgr;

struct AdUnitIds {
  std::string banner = "test-top-banner";
  std::string square_banner = "test-square-banner";
  std::string interstitial = "test-interstitial";
  std::string rewarded = "test-rewarded";
  std::string rewarded_interstitial = "test-rewarded-interstitial";
};

// What the manager needs from the screens and the consent step; each may stay empty.
struct AdMgrHooks {
  // The consent step: started once it may (the version verdict decides whether advertising
  // runs at all), then polled until it reports its end.
  std::function<bool()> consent_may_start;
  std::function<void()> start_consent;
  std::function<bool()> consent_ended;
  // With advertising disabled the consent step counts as ended without running.
  std::function<void()> skip_consent;
  // Refreshes the mission notice of the lobby ("Title") or of the play scene ("Game").
  std::function<void(const std::string& scene)> refresh_missions;
  // The customer-service id request (blocking; stores Account.m_userid on success).
  std::function<void()> cs_name_create;
};

AdMgrHooks& CurrentAdMgrHooks();

class AdMgr : public Singleton<AdMgr> {
 public:
  using ADRewardType = ::ADRewardType;
  using Callback = std::function<void(ADRewardType)>;

  static constexpr std::chrono::minutes FullscreenAdMaxAge{50};

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Starts the service on `settings`; until then every operation answers as if advertising
  // were off (and logs once).
  void Initialize(zv::AdServiceSettings settings, AdUnitIds ids = {});
  bool initialized() const { return static_cast<bool>(service_); }
  zv::AdService* service() { return service_.get(); }

  void StartAdsLoad();
  void ShowBannerAd();
  void Destroy_banner();
  void ShowSquareBannerAd();
  void Destroy_Squarebanner();
  void ShowInterstitial_Ad(Callback callback);
  void ReLoadInterstitial_Ad();
  void Init_Interstitial_Ad();
  bool CheckRewardAD();
  void ShowRewardAd(Callback callback, int _getspot);
  void ReLoadRewardAD();
  bool Check_rewardedInterstitialAd();
  void ShowRewardedInterstitialAd(Callback callback);
  void ReLoadRewardedInterstitialAd();
  // The three reloads run each time the play scene is left.
  void ReloadAll();

  // Upkeep and boot tasks.
  void ResetDaily();
  void LoadData_stage();
  void start_CsNameCreate();

  // Slot state, read by tests and the screens' video buttons.
  bool reward_step = false;
  bool AdLoadEnd = false;
  int m_getspot = 0;
  bool Success_RewardAd = false;
  bool m_reward_firstload = false;
  bool m_banner_ison = false;
  bool m_Squarebanner_ison = false;
  bool m_is_interstitial_loading = false;
  bool m_is_reward_loading_1 = false;
  bool m_is_reward_loading_2 = false;
  bool m_is_rewardedInterstitial_loading = false;
  DateTime interstitialLoadedAtUtc, rewardedVideoLoadedAtUtc_1, rewardedVideoLoadedAtUtc_2,
      rewardinterstitialLoadedAtUtc;
  bool banners_requested() const { return static_cast<bool>(banner_view); }
  bool has_interstitial() const { return static_cast<bool>(interstital_ad); }
  bool has_rewarded(int slot) const {
    return static_cast<bool>(slot == 1 ? rewardedVideo_1 : rewardedVideo_2);
  }
  bool has_rewarded_interstitial() const { return static_cast<bool>(rewardedInterstitialAd); }

  // Local time of the current frame and the time left to each reminder.
  DateTime currenttime;
  int64_t noti_time_ticks[13] = {};

 private:
  zv::Routine StartProcess();
  zv::Routine AdsLoad();
  void RequestBannerAd();
  void RequestSquareBannerAd();
  void RequestBanner(std::shared_ptr<zv::BannerAd>& slot, zv::AdKind kind, const bool& visible);
  void RequestInterstitial_Ad();
  void LoadRewarded(int slot);
  void RequestAndLoadInterstitialAd();
  bool IsRewardedAdValid_1() const;
  bool IsRewardedAdValid_2() const;
  void DestroyRewardedAds();
  bool Fresh(const std::shared_ptr<zv::FullScreenAd>& ad, DateTime loaded) const;
  // Nothing to load while ads are off, a load runs or `ad` is fresh (false); otherwise the
  // stale or used `ad` is destroyed and forgotten, and a new one is due (true).
  bool DropForReload(std::shared_ptr<zv::FullScreenAd>& ad, DateTime& loaded, bool loading);
  void OnRewardEarned(bool rewarded_interstitial);
  void HoldGameTime(bool hold);
  bool ServiceReady(const char* operation);

  // Upkeep steps (ad_upkeep.cpp).
  void CountRewards(Account& account);
  void AddPlayTime(Account& account, float delta);
  void CancelDueReminders(Account& account, DateTime now);
  void CancelReminder(Account& account, int slot);
  void CheckDayChange(Account& account, DateTime now);
  zv::Routine check_stage();
  zv::Routine CsNameCreate();

  std::unique_ptr<zv::AdService> service_;
  AdUnitIds ids_;
  std::shared_ptr<zv::BannerAd> banner_view, Squarebanner_view;
  std::shared_ptr<zv::FullScreenAd> interstital_ad, rewardedVideo_1, rewardedVideo_2,
      rewardedInterstitialAd;
  Callback callback_intergame, callback_rewardvideo_1, callback_rewardvideo_2,
      callback_rewardinterstitialvideo;
  bool holds_time_ = false;
  bool warned_uninitialized_ = false;
  // Play time is added up in double precision and written to the record's float.
  double playtime_total_ = 0.0;
  float playtime_written_ = -1.0f;
};
