#include "core/player_notices.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/panel_utility.h"
#include "platform/engine/engine.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_root.h"

void PlayerNotices::Post(std::string_view key, bool fatal) {
  if (fatal) exit_status_ = 1;
  posted_.emplace(key);
  const bool waiting =
      std::any_of(pending_.begin(), pending_.end(), [&](const Notice& n) { return n.key == key; });
  if (waiting || (open_ && open_->key == key)) return;
  spdlog::info("player notice: {}", key);
  pending_.push_back({std::string(key), fatal});
}

void PlayerNotices::ShowNext() {
  if (open_) {
    if (!open_token_.expired()) return;  // still on screen
    // Destroyed with its scene, unanswered: show it again first.
    pending_.push_front(std::move(*open_));
    open_.reset();
  }
  // A scene fades in on scaled time, which the box pauses: give it a moment first, or the
  // box would freeze a blank screen.
  const zv::UiRoot* root = PanelUtility::FindUiRoot();
  if (root != settling_root_) {
    settling_root_ = root;
    settled_frames_ = 0;
  }
  if (root == nullptr || settled_frames_ < kSettleFrames) {
    ++settled_frames_;
    return;
  }
  if (pending_.empty()) return;
  if (zv::Engine* engine = zv::Engine::current_or_null(); engine && engine->scenes().load_pending())
    return;

  // false while opening: an answer then means the box is busy or cannot be made.
  auto opened = std::make_shared<bool>(false);
  bool refused = false;
  const Notice notice = pending_.front();
  MessageBox::Show(zv::Localization::Get(notice.key), MessageBox::ButtonType::Ok,
                   [this, opened, &refused, fatal = notice.fatal](MessageBox::ResultType) {
                     if (!*opened) {
                       refused = true;
                       return;
                     }
                     open_.reset();
                     if (zv::Engine* engine = zv::Engine::current_or_null(); engine && fatal)
                       engine->Quit();
                   });
  if (refused) return;  // try again next frame
  *opened = true;
  pending_.pop_front();
  open_ = notice;
  open_token_ = opened;
}

namespace {
void PostToRun(std::string_view key, bool fatal) {
  if (AppContext* context = AppContext::current()) {
    context->notices().Post(key, fatal);
  } else {
    spdlog::warn("player notice {} with no running game", key);
  }
}
}  // namespace

void PostPlayerNotice(std::string_view key) {
  PostToRun(key, false);
}

void PostFatalPlayerNotice(std::string_view key) {
  PostToRun(key, true);
}

void RegisterPlayerNotices(zv::Engine& engine) {
  engine.AddFrameHook([](float, float) {
    if (AppContext* context = AppContext::current()) context->notices().ShowNext();
  });
}
