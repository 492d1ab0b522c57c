/*
 * Shows a timed placeholder advertisement and reports its outcome through a callback. Show builds
 * the nodes and hands the callback to a RewardedVideoOverlay component, whose Update counts down.
 * The end of the countdown and Close both go through Finish, while OnDestroy answers if the node
 * goes away by other means. g_showing marks that a video is up and keeps a second one from
 * starting.
 */
#include "platform/services/rewarded_video.h"

#include <cmath>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace zv {
namespace {

bool g_forced_failure = false;

class RewardedVideoOverlay;
Ref<RewardedVideoOverlay> g_showing;

class RewardedVideoOverlay : public Component {
 public:
  RewardedVideo::Done done;
  float left = RewardedVideo::kCountdownSeconds;
  Label* countdown = nullptr;

  void Update() override {
    // Unscaled time keeps the countdown running while the game's own time is slowed or stopped.
    left -= Engine::current().time().unscaled_delta;
    if (left <= 0.0f) {
      Finish(RewardedVideo::Outcome::Earned);
      return;
    }
    // Rounding up shows 5 for 4.2 seconds left and 1 for 0.3, so a running countdown does not show
    // 0.
    if (countdown != nullptr) countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
  }

  void Finish(RewardedVideo::Outcome outcome) {
    // The callback is taken out before the node is destroyed, so OnDestroy finds done empty and
    // does not answer a second time. The explicit null is needed because a moved-from
    // std::function may still hold something.
    RewardedVideo::Done callback = std::move(done);
    done = nullptr;
    // Cleared before the callback runs, so the callback may call Show again.
    if (g_showing.get() == this) g_showing.reset();
    Node::Destroy(node());
    if (callback) callback(outcome);
  }

  void OnDestroy() override {
    // The scene went away under the video: no reward.
    if (RewardedVideo::Done callback = std::move(done)) callback(RewardedVideo::Outcome::Closed);
  }
};

}  // namespace

void RewardedVideo::SetForcedFailure(bool fail) {
  g_forced_failure = fail;
}

bool RewardedVideo::forced_failure() {
  return g_forced_failure;
}

bool RewardedVideo::showing() {
  return static_cast<bool>(g_showing);
}

void RewardedVideo::Show(Done done, float countdown) {
  Engine* engine = Engine::current_or_null();
  // LoadFail is delivered inside this call, before Show returns.
  if (g_forced_failure || g_showing || engine == nullptr) {
    if (done) done(Outcome::LoadFail);
    return;
  }
  Node* root = engine->scenes().active().CreateRoot("TestAdvertisement");
  auto* panel = root->AddComponent<UiRoot>();
  panel->use_sorting_order = true;
  panel->sorting_order = 1000;
  auto* cover = root->CreateChild("Cover")->AddComponent<Sprite>();
  cover->sprite_name = "ui_white";
  cover->width = 720.0f;
  cover->height = 1280.0f;
  cover->color = {0.05f, 0.05f, 0.08f, 0.92f};
  auto* title = root->CreateChild("Title")->AddComponent<Label>();
  title->text = "Test advertisement";
  title->width = 640.0f;
  title->height = 80.0f;
  Node* count_node = root->CreateChild("Countdown");
  count_node->local_position = {0.0f, -100.0f, 0.0f};
  auto* count = count_node->AddComponent<Label>();
  count->width = 200.0f;
  count->height = 80.0f;
  count->text = std::to_string(static_cast<int>(std::ceil(countdown)));

  auto* overlay = root->AddComponent<RewardedVideoOverlay>();
  overlay->done = std::move(done);
  overlay->left = countdown;
  overlay->countdown = count;
  g_showing = overlay;
  spdlog::info("rewarded video stand-in: showing for {:.1f} s", countdown);
}

void RewardedVideo::Close() {
  if (RewardedVideoOverlay* overlay = g_showing.get()) overlay->Finish(Outcome::Closed);
}

}  // namespace zv
