#pragma once
// Stand-in for the advertising consent service: the consent information is "updated" after a
// short delay (or fails, by setting), then a small form asks the player once; the answer is
// kept in consent.json in the data folder, so later runs need no form. A setting can answer
// in advance, so headless runs and tests pass without a press. The privacy-options form shows
// the same form again whatever is kept. Answers arrive on the main thread from Update.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/object_ref.h"
#include "platform/services/delayed_answer_service.h"

namespace zv {

class UiRoot;

struct ConsentServiceSettings {
  std::filesystem::path data_dir;  // consent.json lives here; empty keeps nothing
  std::string preset;              // "accept" or "decline" answers in advance; "" asks
  bool fail_update = false;        // the consent information cannot be fetched
  bool never_answer = false;       // the information update never answers
  float answer_seconds = 0.1f;     // delay of the service's answers, real time
};

// The form's texts, in the player's language (the caller's strings).
struct ConsentFormTexts {
  std::string title = "Advertising consent";
  std::string body = "May we show advertising chosen for you?";
  std::string accept = "Accept";
  std::string decline = "Decline";
};

class ConsentService : public DelayedAnswerService {
 public:
  // The error text of a failed step, or none.
  using Answer = std::function<void(std::optional<std::string> error)>;

  static constexpr const char* kFormName = "TestConsentForm";
  static constexpr const char* kAcceptPath = "TestConsentForm/Button_Accept";
  static constexpr const char* kDeclinePath = "TestConsentForm/Button_Decline";

  explicit ConsentService(ConsentServiceSettings settings = {});
  ~ConsentService();
  ConsentService(const ConsentService&) = delete;
  ConsentService& operator=(const ConsentService&) = delete;
  ConsentServiceSettings& settings() { return settings_; }

  void RequestInfoUpdate(Answer answer);
  // Shows the form when no answer is kept (and none is preset); answers when it is dismissed.
  void LoadAndShowFormIfRequired(const ConsentFormTexts& texts, Answer answer);
  // Shows the form again; answers when it is dismissed.
  void ShowPrivacyOptionsForm(const ConsentFormTexts& texts, Answer answer);

  // The kept answer: true for consent to personalised advertising; none before any.
  std::optional<bool> kept_answer() const;
  bool form_open() const;
  int forms_shown() const { return forms_shown_; }

 private:
  void ShowForm(const ConsentFormTexts& texts, Answer answer);
  void Keep(bool accepted);
  void CloseForm();
  std::filesystem::path File() const;

  ConsentServiceSettings settings_;
  Ref<UiRoot> form_;
  int forms_shown_ = 0;
  std::optional<bool> kept_;
  bool kept_read_ = false;
};

}  // namespace zv
