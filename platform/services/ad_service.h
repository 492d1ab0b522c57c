#pragma once
// Stand-in for the advertising service: test adverts drawn by the game itself. Banners are
// strips at the top of the screen; a full-screen advert covers the screen, takes every press
// beneath it, counts down in real time and closes itself (a rewarded kind earns its reward
// only when the countdown has ended). Everything lives on a persistent root, so a scene load
// does not end an advert. Loads answer after a short delay, on the main thread, from Update.
// Every step is a line in the trace file (ads.jsonl) that tests read. Failing loads, empty
// answers (no advert available), adverts that cannot show and adverts that never close can
// be forced by the settings.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/delayed_answers.h"

namespace zv {

struct AdServiceSettings {
  float start_seconds = 0.2f;      // start-up answers after this much real time
  float load_seconds = 0.5f;       // a load answers after this much real time
  float countdown_seconds = 5.0f;  // a full-screen advert closes itself after this
  bool fail_loads = false;         // loads answer with an error
  bool empty_loads = false;        // loads answer with neither an advert nor an error
  bool fail_shows = false;         // held adverts say they can show, but showing fails
  bool never_close = false;        // a full-screen advert stays until Dismiss()
  std::filesystem::path trace;     // ads.jsonl; empty writes no trace
};

enum class AdKind { TopBanner, SquareBanner, Interstitial, Rewarded, RewardedInterstitial };
const char* AdKindName(AdKind kind);

// A held full-screen advert. The service calls the notices on the main thread.
class FullScreenAd {
 public:
  AdKind kind() const { return kind_; }
  int id() const { return id_; }
  // False once it has been shown or destroyed.
  bool CanShow() const { return !used_ && !destroyed_; }

  std::function<void()> on_closed;
  std::function<void()> on_reward;       // rewarded kinds, when the countdown has ended
  std::function<void()> on_show_failed;  // showing did not start

 private:
  friend class AdService;
  AdKind kind_ = AdKind::Interstitial;
  int id_ = 0;
  bool used_ = false;
  bool destroyed_ = false;
};

class BannerAd {
 public:
  AdKind kind() const { return kind_; }
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  std::function<void()> on_loaded;

 private:
  friend class AdService;
  AdKind kind_ = AdKind::TopBanner;
  int id_ = 0;
  bool loaded_ = false;
  bool loading_ = false;
  bool visible_ = false;
  bool destroyed_ = false;
};

class AdService {
 public:
  using LoadDone = std::function<void(std::shared_ptr<FullScreenAd> ad, std::string error)>;

  explicit AdService(AdServiceSettings settings = {});
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  AdServiceSettings& settings() { return settings_; }

  void Initialize(std::function<void()> done);
  std::shared_ptr<BannerAd> CreateBanner(AdKind kind);
  void LoadBanner(const std::shared_ptr<BannerAd>& banner);
  void ShowBanner(BannerAd& banner);
  void HideBanner(BannerAd& banner);
  void DestroyBanner(BannerAd& banner);

  void LoadFullScreen(AdKind kind, LoadDone done);
  // Puts the advert on screen; false (and on_show_failed) when it cannot show.
  bool Show(const std::shared_ptr<FullScreenAd>& ad);
  void Destroy(FullScreenAd& ad);

  // Delivers due answers and runs the showing advert's countdown (real time).
  void Update(float unscaled_delta) {
    if (!answers_.empty() || showing_) UpdateBusy(unscaled_delta);
  }

  bool showing() const { return static_cast<bool>(showing_); }
  AdKind showing_kind() const;
  // The player closes the showing advert now (before its countdown ends: no reward).
  void Dismiss();

 private:
  void UpdateBusy(float unscaled_delta);
  void Trace(const char* step, AdKind kind, int id, const std::string& detail = {});
  void Finish(bool earned);
  void SyncOverlay();

  struct Overlay;
  AdServiceSettings settings_;
  DelayedAnswers answers_;
  std::vector<std::weak_ptr<BannerAd>> banners_;
  std::shared_ptr<FullScreenAd> showing_;
  float countdown_left_ = 0.0f;
  int next_id_ = 1;
  std::unique_ptr<Overlay> overlay_;
};

}  // namespace zv
