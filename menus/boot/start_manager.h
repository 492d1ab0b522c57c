#pragma once
// The boot scene "Start". The intro plays and freezes at 0.47 s while the player record is
// loaded, restored or made new (load_data.cpp) and the run's services come up
// (boot_steps.cpp); then it plays to its end, the terms window asks for consent where the
// language is Korean and none is stored, a cover comes up and the scene leaves for the lobby,
// or for stage 1 on the very first run.
#include <optional>
#include <string>

#include "core/save_data.h"
#include "core/save_data_cloud.h"
#include "platform/engine/component.h"
#include "platform/services/games_service.h"

namespace zv {
class Animation;
class AudioSource;
class Node;
class ScrollBar;
}  // namespace zv
class LoadingPanel;

class StartManager : public zv::Component {
 public:
  // Node paths of the scene.
  static constexpr const char* kIntroPath = "UI Root/Intro";
  static constexpr const char* kLogoPublicPath = "UI Root/Intro/logo_public";
  static constexpr const char* kLogoKrPath = "UI Root/Intro/logo_kr";
  static constexpr const char* kLogoJpPath = "UI Root/Intro/logo_jp";
  static constexpr const char* kGaugePath = "UI Root/Gauge";
  static constexpr const char* kEndCoverPath = "UI Root/EndCover";
  static constexpr const char* kAttPath = "UI Root/ATTObj";
  static constexpr const char* kAttButtonPath = "UI Root/ATTObj/Button";
  static constexpr const char* kTermsPath = "UI Root/Terms";
  static constexpr const char* kTermsBoxPath = "UI Root/Terms/terms_default";
  static constexpr const char* kPrivacyBoxPath = "UI Root/Terms/privacy_default";
  static constexpr const char* kTermsOkPath = "UI Root/Terms/Button_OK";
  static constexpr const char* kServiceLinkPath = "UI Root/Terms/Link_service";
  static constexpr const char* kPolicyLinkPath = "UI Root/Terms/Link_policy";
  static constexpr const char* kTermScrollPath = "UI Root/Terms/Scroll_Term";
  static constexpr const char* kPrivacyScrollPath = "UI Root/Terms/Scroll_Privacy";
  static constexpr const char* kTermTextPath = "UI Root/Terms/Text_Term/Content";
  static constexpr const char* kPrivacyTextPath = "UI Root/Terms/Text_Privacy/Content";
  static constexpr const char* kCheckMark = "box/check";
  static constexpr const char* kIntroClip = "start_sound";

  static constexpr float kFreezeAt = 0.47f;   // seconds into the intro
  static constexpr float kLeaveDelay = 0.3f;  // cover shown this long before leaving
  // Limits of the waits on the games service (the answers it owes); then the boot goes on as
  // "not signed in" or "read failed".
  static constexpr double kSignInWait = 10.0;  // real seconds
  static constexpr float kCloudBusyWait = 30.0f;

  // ---- The scene (first scene and boot flow)
  bool load1_end = false;
  bool load2_end = false;
  float playanitime = 0.0f;
  bool scene_pass = false;
  zv::Ref<zv::Node> endcover;
  zv::Ref<zv::Node> logo_public, logo_kr, logo_jp;
  zv::Ref<zv::Node> gauge_trans;
  zv::Ref<zv::Node> ATTObj;
  bool isshow_iosATT = false;
  zv::Ref<zv::Node> m_termsObj;
  zv::Ref<zv::Animation> m_CI_ani;
  zv::Ref<zv::AudioSource> m_CI_sound;
  int m_ci_loadstate = 0;
  bool m_IsTerms = false;
  bool m_IsPrivacy = false;
  zv::Ref<zv::ScrollBar> m_scroll_term, m_scroll_privacy;
  zv::Ref<zv::Node> m_scroll_term_bar, m_scroll_privacy_bar;

  // ---- The record load
  bool m_isloadcloud = false;
  bool googlesendload = false;
  float m_loadcloudtime = 0.0f;
  zv::Ref<LoadingPanel> LoadingObj;

  void Deserialize(zv::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void PlayAtt();
  void Play_StartBtn_Ani();
  void OnTermsDefault();
  void OnPrivacyDefault();
  void OnPrivacyOK();
  void OpenLink_policy();
  void OpenLink_service();
  void Scroll_Term();
  void Scroll_Privacy();
  void StartNext();

  zv::Routine LoadData();
  void CloudLoadData();
  void GoogleLoginCallBack(zv::ServiceStatus signInStatus);
  zv::Routine Process_LoadCloud();
  void ResetData(const SaveData_Cloud* record);
  void CreateDefaultData();

  zv::Routine StartBtn_Ani();
  void LoadData_stage();

  // The thumb's height for a scroll value.
  static float ThumbY(float v);
  // The record that was damaged, if this boot found one (its fields up to the damage).
  bool record_damaged() const { return damaged_fields_.has_value(); }

 private:
  void BindNodes();
  void PlayIntro();
  void BindButton(const char* path, void (StartManager::*handler)());
  void EnterLeaving();
  void ShowCheck(const char* box, bool on);
  // A terms box: flips, logs `event`, and with both boxes ticked records the consent.
  void TickBox(bool& ticked, const char* box, const char* event);
  // What a boot without a usable record falls back to: the damaged record's readable fields
  // when there was one, else a new profile.
  void ApplyFallback();
  // The record is the player's now: the work held back until then.
  void RecordIsReady();
  zv::Routine LoginWaitLimit();

  std::optional<SaveData> damaged_fields_;
  bool login_answered_ = false;
};
