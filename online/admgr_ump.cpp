/*
 * Runs the consent step once and reports its end through m_init, which turns true on success, on
 * an error and on a time-out alike. Initialize has to come before StartProcess, because a start
 * without a service ends the step as failed and is not repeated. From there control passes through
 * callbacks: the information request, then the form, then FormStepEnded, which hands the answer to
 * analytics. Update delivers those answers and limits the wait for the first one.
 */
#include "online/admgr_ump.h"

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "online/firebase_mgr.h"
#include "platform/engine/engine.h"
#include "platform/ui/localization.h"

void Admgr_UMP::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
  m_checktime1 = m_checktime2 = DateTime::Now();
}

void Admgr_UMP::Initialize(zv::ConsentServiceSettings settings) {
  if (service_) return;
  Drive(std::make_unique<zv::ConsentService>(std::move(settings)));
}

zv::ConsentFormTexts Admgr_UMP::FormTexts() {
  zv::ConsentFormTexts t;
  t.title = zv::Localization::Get("boot_consent_title");
  t.body = zv::Localization::Get("boot_consent_text");
  t.accept = zv::Localization::Get("boot_consent_accept");
  t.decline = zv::Localization::Get("boot_consent_decline");
  return t;
}

void Admgr_UMP::Update() {
  // Answers go out before the countdown, so one delivered in the frame the time would run out
  // still wins.
  const float delta = DeliverAnswers();
  // A wait runs only once there is a service to wait for.
  if (info_wait_left_ >= 0.0f) {
    // With frames of 0.25 s, the 10 s wait ends on the 40th frame.
    info_wait_left_ -= delta;
    if (info_wait_left_ <= 0.0f) EndWithError("the consent information did not come in time");
  }
  if (info_wait_left_ < 0.0f) RestWhileIdle();
}

void Admgr_UMP::EndWithError(const std::string& error) {
  // The wait is cleared even if the step has already ended, or Update would keep counting.
  info_wait_left_ = -1.0f;
  if (m_init) return;
  spdlog::warn("consent: {}", error);
  m_init = true;
}

void Admgr_UMP::StartProcess() {
  if (started_) return;
  started_ = true;
  if (!service_) {
    EndWithError("no consent service");
    return;
  }
  info_wait_left_ = kInfoUpdateWait;
  WakeUpdate();
  service_->RequestInfoUpdate([this](std::optional<std::string> error) {
    if (m_init) return;  // given up meanwhile
    info_wait_left_ = -1.0f;
    if (error) {
      EndWithError(*error);
      return;
    }
    m_checktime1 = DateTime::Now();
    // The wait is already cleared here, so the player may take any time over the form.
    service_->LoadAndShowFormIfRequired(FormTexts(), [this](std::optional<std::string> form_error) {
      if (form_error) {
        EndWithError(*form_error);
        return;
      }
      FormStepEnded();
    });
  });
}

void Admgr_UMP::FormStepEnded() {
  Account& account = *Account::Instance();
  m_checktime2 = DateTime::Now();
  // Ticks become seconds: a form step of 5 s passes the 0.8 limit and sets the flag, one of 0.3 s
  // leaves it as it was.
  const double seconds = static_cast<double>(m_checktime2.ticks() - m_checktime1.ticks()) /
                         static_cast<double>(DateTime::kTicksPerSecond);
  if (!account.m_gdpr_agree_new && seconds > m_GDPR_delayTime) account.m_gdpr_agree_new = true;
  m_init = true;
  // Analytics follows what the player answered (no answer kept: no advertising consent).
  FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull();
  const bool accepted = service_->kept_answer().value_or(false);
  if (analytics != nullptr) analytics->SetConsentAnswer(accepted);
  if (analytics != nullptr && analytics->m_loadend) {
    analytics->SetConsent();
  } else {
    account.m_firebase_loadgdpr_write = true;
  }
}

void Admgr_UMP::OpenPrivacyOptions() {
  ShowPrivacyOptionsForm(nullptr);
}

void Admgr_UMP::ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> onComplete) {
  if (!service_) {
    if (onComplete) onComplete(std::string("no consent service"));
    return;
  }
  // The callback looks the component up again instead of capturing it, since it may be gone when
  // the form closes.
  service_->ShowPrivacyOptionsForm(FormTexts(), [onComplete](std::optional<std::string> error) {
    // The new answer reaches analytics too.
    if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) {
      if (auto* ump = Admgr_UMP::InstanceOrNull(); ump != nullptr && ump->service() != nullptr) {
        analytics->SetConsentAnswer(ump->service()->kept_answer().value_or(false));
        if (analytics->m_loadend) analytics->SetConsent();
      }
    }
    if (onComplete) onComplete(std::move(error));
  });
}
