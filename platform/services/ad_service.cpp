/*
 * Simulates an advertising service: loads wait in a delay queue, then answer with a test banner or
 * a full-screen advert, drawn on one overlay root. Calls that change what is seen set flags first
 * and then run SyncOverlay, which works out from those flags which nodes are active. The frame
 * update delivers due answers before it runs the countdown, and both the countdown and the close
 * button end in Finish. At most one full-screen advert shows at a time, held in showing_.
 */
#include "platform/services/ad_service.h"

#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/services/overlay_widgets.h"
#include "platform/services/trace_file.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_system.h"

namespace zv {
namespace {

constexpr int kSortingOrder = 1000;  // above every screen of the game
constexpr float kScreenHalfHeight = 640.0f;
// Banner sizes in reference units: the service's units at two reference units each.
constexpr float kTopBannerHeight = 64.0f;
// The square banner sits at the foot of the screen, under the screens that show it (the
// pause menu, the end-of-play screens, the lobby's popups), which all end above it.
constexpr float kSquareWidth = 252.0f, kSquareHeight = 210.0f, kSquareMargin = 6.0f;

// The top banner has a band of its own above the game, so it never hides the controls and
// texts along the top of a screen: the band is kept while a top banner is loaded, shown or
// not, so that the game does not move each time a screen shows or hides the banner.
void KeepTopBand(bool keep) {
  UiSystem* ui = UiSystem::current();
  if (ui != nullptr && ui->renderer() != nullptr)
    ui->renderer()->SetTopBand(keep ? static_cast<int>(kTopBannerHeight) : 0);
}

}  // namespace

// These names go into the trace lines and onto the full-screen advert's Kind label, so changing
// one changes what trace readers see. The "?" is reached only by a value outside the enum.
const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::TopBanner:
      return "top_banner";
    case AdKind::SquareBanner:
      return "square_banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::RewardedInterstitial:
      return "rewarded_interstitial";
  }
  return "?";
}

// The nodes the adverts draw with, on one persistent root made when first needed.
struct AdService::Overlay {
  AdService* service = nullptr;
  Ref<UiRoot> root;

  // Returns the existing root while it lives and builds it otherwise, so a root destroyed
  // elsewhere is made again on the next call. Without an engine it returns null, which callers
  // must handle. All three parts start inactive; SyncOverlay turns them on, finding them by the
  // names given here.
  Node* Root() {
    if (UiRoot* r = root.get()) return r->node();
    Engine* engine = Engine::current_or_null();
    if (engine == nullptr) return nullptr;
    UiRoot* ui = AddOverlayRoot(*engine, "TestAdvertisements", kSortingOrder);
    root = ui;
    Node* node = ui->node();
    // The bottom edge is the game's upper edge, 640, so the strip covers 640 to 704 and its centre
    // is at 640 + 64 / 2 = 672.
    BuildBanner(node, "TopBanner", 720.0f, kTopBannerHeight, kScreenHalfHeight,
                "Test advertisement");
    // The bottom edge is 6 - 640 = -634 and the centre -634 + 210 / 2 = -529.
    BuildBanner(node, "SquareBanner", kSquareWidth, kSquareHeight,
                kSquareMargin - kScreenHalfHeight, "Test\nadvertisement\n126 x 105");
    Node* full = node->CreateChild("FullScreen");
    AddCover(full, {0.05f, 0.05f, 0.08f, 0.94f});
    AddText(full, "Title", "Test advertisement", 120.0f, 44);
    AddText(full, "Kind", "", 50.0f, 28);
    AddText(full, "Countdown", "", -60.0f, 64, 200.0f);
    AddButton(full, "Button_Close", "X", 290.0f, 570.0f, 96.0f, 96.0f, {0.3f, 0.3f, 0.35f, 1.0f},
              [this] { service->Dismiss(); });
    full->SetActive(false);
    return node;
  }

  static void BuildBanner(Node* root, const char* name, float width, float height, float bottom,
                          const char* text) {
    Node* banner = root->CreateChild(name);
    banner->set_local_position({0.0f, bottom + height / 2.0f, 0.0f});
    AddBox(banner, "Body", width, height, {0.95f, 0.85f, 0.25f, 1.0f});
    AddText(banner, "Label", text, 0.0f, 30, width - 20.0f)->color = {0.1f, 0.1f, 0.1f, 1.0f};
    banner->SetActive(false);
  }
};

AdService::AdService(AdServiceSettings settings)
    : settings_(std::move(settings)), overlay_(std::make_unique<Overlay>()) {
  overlay_->service = this;
}

AdService::~AdService() {
  // The band belongs to the renderer's state, not to the overlay, so destroying the nodes would
  // not give it back.
  KeepTopBand(false);
  if (UiRoot* r = overlay_->root.get()) {
    // The close button's handler points at the overlay, which dies with the service, so it is
    // cleared before the node is handed over for destruction.
    if (Node* close = r->node()->Find("FullScreen/Button_Close"))
      close->GetComponent<Button>()->on_click.clear();
    Node::Destroy(r->node());
  }
}

void AdService::Trace(const char* step, AdKind kind, int id, const std::string& detail) {
  nlohmann::json line = {{"step", step}, {"kind", AdKindName(kind)}, {"id", id}};
  if (!detail.empty()) line["detail"] = detail;
  // The frame number is left out when no engine exists, so a reader of the trace must not count on
  // it.
  if (Engine* e = Engine::current_or_null()) line["frame"] = e->time().frame_count;
  AppendJsonLine(settings_.trace, line);
}

void AdService::Initialize(std::function<void()> done) {
  answers_.After(settings_.start_seconds, [this, done = std::move(done)] {
    AppendJsonLine(settings_.trace, {{"step", "started"}});
    if (done) done();
  });
}

std::shared_ptr<BannerAd> AdService::CreateBanner(AdKind kind) {
  auto banner = std::make_shared<BannerAd>();
  banner->kind_ = kind;
  // Banners and full-screen loads draw from the same counter, so an id names one advert across the
  // whole trace.
  banner->id_ = next_id_++;
  // Only a weak reference is kept: the caller owns the banner, and SyncOverlay drops the entry
  // once it is gone or destroyed.
  banners_.push_back(banner);
  Trace("create", kind, banner->id_);
  return banner;
}

void AdService::LoadBanner(const std::shared_ptr<BannerAd>& banner) {
  if (!banner || banner->destroyed_) return;
  banner->loading_ = true;
  Trace("load", banner->kind_, banner->id_);
  // A weak reference lets the caller drop the banner while it loads; the answer then does nothing.
  // The fail and empty settings are read when the answer is delivered, so changing them during the
  // delay still counts.
  std::weak_ptr<BannerAd> weak = banner;
  answers_.After(settings_.load_seconds, [this, weak] {
    auto b = weak.lock();
    if (!b || b->destroyed_) return;
    b->loading_ = false;
    if (settings_.fail_loads || settings_.empty_loads) {
      Trace("load_failed", b->kind_, b->id_);
      return;
    }
    b->loaded_ = true;
    Trace("loaded", b->kind_, b->id_);
    if (b->on_loaded) b->on_loaded();
    SyncOverlay();
  });
}

void AdService::ShowBanner(BannerAd& banner) {
  if (banner.destroyed_) return;
  if (!banner.visible_) Trace("show", banner.kind_, banner.id_);
  // Showing before the load has ended is allowed: the wish is remembered, and the banner appears
  // when loaded_ is set too.
  banner.visible_ = true;
  SyncOverlay();
}

void AdService::HideBanner(BannerAd& banner) {
  if (banner.visible_) Trace("hide", banner.kind_, banner.id_);
  // A hidden banner stays loaded, so a top banner keeps its band and can be shown again without
  // another load.
  banner.visible_ = false;
  SyncOverlay();
}

void AdService::DestroyBanner(BannerAd& banner) {
  if (banner.destroyed_) return;
  banner.destroyed_ = true;
  banner.visible_ = false;
  Trace("destroy", banner.kind_, banner.id_);
  SyncOverlay();
}

void AdService::LoadFullScreen(AdKind kind, LoadDone done) {
  const int id = next_id_++;
  Trace("load", kind, id);
  answers_.After(settings_.load_seconds, [this, kind, id, done = std::move(done)] {
    if (settings_.fail_loads) {
      Trace("load_failed", kind, id, "error");
      if (done) done(nullptr, "test advertisement: load failed");
      return;
    }
    // An empty answer gives a null advert and an empty error text, which is how the caller tells
    // "none available" from a failed load.
    if (settings_.empty_loads) {
      Trace("load_failed", kind, id, "none available");
      if (done) done(nullptr, {});
      return;
    }
    auto ad = std::make_shared<FullScreenAd>();
    ad->kind_ = kind;
    ad->id_ = id;
    Trace("loaded", kind, id);
    if (done) done(std::move(ad), {});
  });
}

bool AdService::Show(const std::shared_ptr<FullScreenAd>& ad) {
  if (!ad) return false;
  // The overlay is tested last, so it is built only for an advert that could otherwise show.
  if (!ad->CanShow() || showing_ || settings_.fail_shows || overlay_->Root() == nullptr) {
    Trace("show_failed", ad->kind_, ad->id_);
    // A failed attempt uses the advert up as well, so CanShow is false afterwards and a new one
    // must be loaded.
    if (ad->CanShow()) ad->used_ = true;
    if (ad->on_show_failed) ad->on_show_failed();
    return false;
  }
  ad->used_ = true;
  showing_ = ad;
  countdown_left_ = settings_.countdown_seconds;
  Trace("show", ad->kind_, ad->id_);
  SyncOverlay();
  return true;
}

void AdService::Destroy(FullScreenAd& ad) {
  if (ad.destroyed_) return;
  // Only marks the advert as unusable for a later Show; one already on screen runs on until its
  // countdown or Dismiss ends it.
  ad.destroyed_ = true;
  Trace("destroy", ad.kind_, ad.id_);
}

AdKind AdService::showing_kind() const {
  // Interstitial is also the answer when nothing is showing, so ask showing() first.
  return showing_ ? showing_->kind_ : AdKind::Interstitial;
}

void AdService::Dismiss() {
  if (showing_) Finish(false);
}

void AdService::Finish(bool earned) {
  // The advert is taken out of showing_ before any notice runs, so on_reward or on_closed may
  // start another advert at once. The local pointer keeps this one alive through its own notices.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  SyncOverlay();
  const bool rewarded = ad->kind_ == AdKind::Rewarded || ad->kind_ == AdKind::RewardedInterstitial;
  // The reward comes before the close, so a caller can already know in on_closed whether it was
  // earned.
  if (earned && rewarded) {
    Trace("reward", ad->kind_, ad->id_);
    if (ad->on_reward) ad->on_reward();
  }
  Trace("close", ad->kind_, ad->id_);
  if (ad->on_closed) ad->on_closed();
}

void AdService::UpdateBusy(float unscaled_delta) {
  // An answer delivered here may call Show, and that advert's countdown then loses this same
  // frame's time below.
  answers_.Advance(unscaled_delta);

  if (!showing_) return;
  if (!settings_.never_close) countdown_left_ -= unscaled_delta;
  if (countdown_left_ <= 0.0f) {
    Finish(true);
    return;
  }
  if (Node* root = overlay_->Root()) {
    if (Node* n = root->Find("FullScreen/Countdown")) {
      // Rounded up, so 4.2 seconds left reads "5" and 0.3 reads "1"; zero is never displayed
      // because the advert has closed by then.
      n->GetComponent<Label>()->text =
          settings_.never_close ? "" : std::to_string(static_cast<int>(std::ceil(countdown_left_)));
    }
  }
}

void AdService::SyncOverlay() {
  Node* root = overlay_->Root();
  // Without an overlay the flags stay as they are, and the next call that finds one catches up.
  if (root == nullptr) return;
  bool top = false, square = false, top_loaded = false;
  for (auto it = banners_.begin(); it != banners_.end();) {
    auto b = it->lock();
    if (!b || b->destroyed_) {
      it = banners_.erase(it);
      continue;
    }
    const bool shown = b->loaded_ && b->visible_;
    (b->kind_ == AdKind::SquareBanner ? square : top) |= shown;
    top_loaded |= b->kind_ == AdKind::TopBanner && b->loaded_;
    ++it;
  }
  KeepTopBand(top_loaded);
  root->Find("TopBanner")->SetActive(top);
  root->Find("SquareBanner")->SetActive(square);
  Node* full = root->Find("FullScreen");
  full->SetActive(static_cast<bool>(showing_));
  if (showing_) {
    // The cover takes in the banner's band too.
    const float band = top_loaded ? kTopBannerHeight : 0.0f;
    Node* cover = full->Find("Cover");
    // With the band the height is 2 * 640 + 64 = 1344, and moving the centre up by 32 makes it
    // span -640 to 704, keeping the lower edge in place.
    cover->GetComponent<Sprite>()->height = 2.0f * kScreenHalfHeight + band;
    cover->mutable_local_position().y = band / 2.0f;
    full->Find("Kind")->GetComponent<Label>()->text = AdKindName(showing_->kind_);
    // A closing button only where closing early is allowed: not on a never-closing advert.
    Node* close = full->Find("Button_Close");
    close->SetActive(!settings_.never_close);
  }
}

}  // namespace zv
