/*
 * Plays the part of a consent service: it answers requests through the delay queue and asks the
 * player with a form drawn on an overlay root. An answer kept earlier or preset by the settings
 * skips the form; otherwise a button press stores the choice through Keep, closes the form and
 * then calls the caller back. The file is read at most once, and kept_ holds the answer from then
 * on.
 */
#include "platform/services/consent_service.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/os/atomic_file.h"
#include "platform/os/bounded_file.h"
#include "platform/services/overlay_widgets.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace zv {
namespace {

constexpr int kSortingOrder = 995;  // above the game and the games service's panel
constexpr size_t kMaxFileBytes = 4096;

}  // namespace

ConsentService::ConsentService(ConsentServiceSettings settings) : settings_(std::move(settings)) {}

ConsentService::~ConsentService() {
  CloseForm();
}

std::filesystem::path ConsentService::File() const {
  // An empty path means nothing is stored, and both reading and writing test for it.
  return settings_.data_dir.empty() ? std::filesystem::path() : settings_.data_dir / "consent.json";
}

std::optional<bool> ConsentService::kept_answer() const {
  if (kept_read_ || File().empty()) return kept_;
  auto* self = const_cast<ConsentService*>(this);
  // Set before reading, so a missing or damaged file is tried, and warned about, only once.
  self->kept_read_ = true;
  const BoundedRead read = ReadBoundedFile(File(), kMaxFileBytes);
  if (!read.ok()) {
    if (!read.missing) spdlog::warn("consent (test): {}; the form asks again", read.error);
    return kept_;
  }
  // Parsing is told not to throw: broken text gives a discarded value, which is no object and so
  // ends in the warning below.
  const nlohmann::json json = nlohmann::json::parse(read.text, nullptr, false);
  const auto it = json.is_object() ? json.find("accepted") : json.end();
  if (it != json.end() && it->is_boolean()) {
    self->kept_ = it->get<bool>();
  } else {
    spdlog::warn("consent (test): {} holds no answer; the form asks again", File().string());
  }
  return kept_;
}

void ConsentService::Keep(bool accepted) {
  // The answer counts for this run even if writing it fails, and marking it as read stops an older
  // file from replacing it.
  kept_ = accepted;
  kept_read_ = true;
  if (File().empty()) return;
  const std::string error =
      WriteFileAtomically(File(), nlohmann::json{{"accepted", accepted}}.dump() + "\n");
  if (!error.empty()) spdlog::warn("consent (test): the answer is not kept: {}", error);
}

void ConsentService::RequestInfoUpdate(Answer answer) {
  if (settings_.never_answer) return;
  // Taken now, so changing the setting during the delay does not alter an answer already queued.
  const bool fail = settings_.fail_update;
  answers_.After(settings_.answer_seconds, [answer = std::move(answer), fail] {
    if (fail) {
      answer(std::string("the consent information could not be fetched"));
    } else {
      answer(std::nullopt);
    }
  });
}

void ConsentService::LoadAndShowFormIfRequired(const ConsentFormTexts& texts, Answer answer) {
  // A kept answer comes before the preset, so a preset never overwrites a choice already made.
  if (kept_answer().has_value()) {
    answers_.After(settings_.answer_seconds,
                   [answer = std::move(answer)] { answer(std::nullopt); });
    return;
  }
  if (settings_.preset == "accept" || settings_.preset == "decline") {
    const bool accepted = settings_.preset == "accept";
    // The preset is stored only when the delay has passed, so kept_answer() stays empty until
    // then.
    answers_.After(settings_.answer_seconds, [this, accepted, answer = std::move(answer)] {
      Keep(accepted);
      answer(std::nullopt);
    });
    return;
  }
  ShowForm(texts, std::move(answer));
}

void ConsentService::ShowPrivacyOptionsForm(const ConsentFormTexts& texts, Answer answer) {
  ShowForm(texts, std::move(answer));
}

bool ConsentService::form_open() const {
  return static_cast<bool>(form_);
}

void ConsentService::CloseForm() {
  if (UiRoot* root = form_.get()) Node::Destroy(root->node());
  form_.reset();
}

void ConsentService::ShowForm(const ConsentFormTexts& texts, Answer answer) {
  // Only one form exists at a time, since form_ can follow just one root.
  CloseForm();
  Engine* engine = Engine::current_or_null();
  if (engine == nullptr) {
    // This answer is given at once, inside the call, not through the queue.
    answer(std::string("no screen to show the consent form on"));
    return;
  }
  ++forms_shown_;
  UiRoot* root = AddOverlayRoot(*engine, kFormName, kSortingOrder);
  form_ = root;
  Node* node = root->node();
  AddCover(node, {0.04f, 0.06f, 0.11f, 0.8f});
  AddBox(node, "Frame", 600.0f, 520.0f, {0.1f, 0.13f, 0.22f, 1.0f});
  AddText(node, "Title", texts.title, 180.0f, 38, 540.0f);
  Label* body = AddText(node, "Body", texts.body, 40.0f, 28, 520.0f);
  body->overflow = LabelOverflow::Shrink;  // a long text in any language stays in the frame
  body->height = 200.0f;
  // Each button handler carries its own copy of the answer, as the caller's has gone by the time
  // of a press.
  auto dismiss = [this, answer](bool accepted) {
    Keep(accepted);
    // Closed after the press is handled: the button belongs to the form.
    answers_.After(0.0f, [this, answer] {
      CloseForm();
      answer(std::nullopt);
    });
  };
  AddButton(node, "Button_Accept", texts.accept, 130.0f, -160.0f, 240.0f, 90.0f,
            {0.22f, 0.6f, 0.38f, 1.0f}, [dismiss] { dismiss(true); });
  AddButton(node, "Button_Decline", texts.decline, -130.0f, -160.0f, 240.0f, 90.0f,
            {0.45f, 0.47f, 0.55f, 1.0f}, [dismiss] { dismiss(false); });
}

}  // namespace zv
