#pragma once
// The advertising consent step, for the whole run: asks the consent service for the player's
// status, lets it show its form when one is needed, marks a form step that took longer than
// Account::m_GDPR_delayTime, and hands the answer on to analytics. The settings open the
// privacy-options form through it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/date_time.h"
#include "online/resting_service_mgr.h"
#include "platform/services/consent_service.h"

class Admgr_UMP : public RestingServiceMgr<Admgr_UMP, zv::ConsentService> {
 public:
  // A form step longer than this (seconds) counts as a shown form.
  static constexpr double m_GDPR_delayTime = 0.8;
  // Longest wait for the consent information, in real seconds; then the step ends as failed.
  static constexpr float kInfoUpdateWait = 10.0f;

  bool m_init = false;
  DateTime m_checktime1;
  DateTime m_checktime2;
  // The consent scene's terms accepted before the player record was loaded: the boot applies
  // it to the record once the record is there.
  bool terms_agreed_pending = false;

  void Awake() override;
  void Update() override;

  void Initialize(zv::ConsentServiceSettings settings);
  bool started() const { return started_; }

  void StartProcess();
  void OpenPrivacyOptions();
  void ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> onComplete);

  // The form's texts in the current language.
  static zv::ConsentFormTexts FormTexts();

 private:
  void EndWithError(const std::string& error);
  void FormStepEnded();

  bool started_ = false;
  float info_wait_left_ = -1.0f;  // real seconds; negative while not waiting
};
