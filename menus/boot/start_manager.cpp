// The boot scene's frame-by-frame flow, its terms window and the way out.
#include "menus/boot/start_manager.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/sound_manager.h"
#include "online/firebase_mgr.h"
#include "online/maker_pages.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/os/os_services.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/scroll_bar.h"
#include "play/game.h"

namespace {

zv::Node* FindInScene(const char* path) {
  return zv::Engine::current().scenes().active().Find(path);
}

// Without an analytics instance the event is dropped; none is created for it.
void Log(const std::string& event) {
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(event);
}

void ButtonSound() {
  if (SoundManager* sound = SoundManager::InstanceOrNull())
    sound->PlayEffect(SoundManager::EffectType::sound_btn_nomal, 0.0f, false);
}

}  // namespace

void StartManager::Deserialize(zv::FieldReader& f) {
  f.Read("isshow_iosATT", isshow_iosATT);
}

void StartManager::Awake() {
  zv::OsServices::Current().SetKeepAwake(true);
}

// A wrong path, or a node that takes no presses, is logged and skipped, so the rest of the scene
// still works.
void StartManager::BindButton(const char* path, void (StartManager::*handler)()) {
  zv::Node* node = FindInScene(path);
  auto* target = node != nullptr ? node->GetComponent<zv::PressTarget>() : nullptr;
  if (target == nullptr) {
    spdlog::error("boot scene: no button at \"{}\"", path);
    return;
  }
  target->on_click.push_back([this, handler] { (this->*handler)(); });
}

// Must run before anything else in Start. A node that is not found leaves its reference empty,
// which is why every later use tests get() first.
void StartManager::BindNodes() {
  endcover = FindInScene(kEndCoverPath);
  logo_public = FindInScene(kLogoPublicPath);
  logo_kr = FindInScene(kLogoKrPath);
  logo_jp = FindInScene(kLogoJpPath);
  gauge_trans = FindInScene(kGaugePath);
  ATTObj = FindInScene(kAttPath);
  m_termsObj = FindInScene(kTermsPath);
  if (zv::Node* intro = FindInScene(kIntroPath)) {
    m_CI_ani = intro->GetComponent<zv::Animation>();
    m_CI_sound = intro->GetComponent<zv::AudioSource>();
  }
  // Both references stay empty when the node is missing, and the change handlers below are then
  // not attached.
  auto bar = [](const char* path, zv::Ref<zv::ScrollBar>& out, zv::Ref<zv::Node>& thumb) {
    zv::Node* node = FindInScene(path);
    if (node == nullptr) return;
    out = node->GetComponent<zv::ScrollBar>();
    thumb = node->Find("Thumb");
  };
  bar(kTermScrollPath, m_scroll_term, m_scroll_term_bar);
  bar(kPrivacyScrollPath, m_scroll_privacy, m_scroll_privacy_bar);
  if (zv::ScrollBar* b = m_scroll_term.get())
    b->on_change.push_back([this](float) { Scroll_Term(); });
  if (zv::ScrollBar* b = m_scroll_privacy.get())
    b->on_change.push_back([this](float) { Scroll_Privacy(); });
  BindButton(kTermsBoxPath, &StartManager::OnTermsDefault);
  BindButton(kPrivacyBoxPath, &StartManager::OnPrivacyDefault);
  BindButton(kTermsOkPath, &StartManager::OnPrivacyOK);
  BindButton(kServiceLinkPath, &StartManager::OpenLink_service);
  BindButton(kPolicyLinkPath, &StartManager::OpenLink_policy);
  BindButton(kAttButtonPath, &StartManager::PlayAtt);
}

void StartManager::Start() {
  BindNodes();
  if (zv::Node* att = ATTObj.get()) att->SetActive(false);
  const std::string& language = zv::Localization::language();
  // Exactly one logo is shown: KR and JP have their own, and any other language gets the public
  // one.
  const bool kr = language == "KR", jp = language == "JP";
  if (zv::Node* n = logo_kr.get()) n->SetActive(kr);
  if (zv::Node* n = logo_jp.get()) n->SetActive(jp);
  if (zv::Node* n = logo_public.get()) n->SetActive(!kr && !jp);
  if (zv::Node* gauge = gauge_trans.get())
    gauge->set_local_scale(jp ? zv::Vec3{1.2f, 1.2f, 1} : zv::Vec3{1, 1, 1});
  m_ci_loadstate = 0;
  if (isshow_iosATT) {
    if (zv::Node* att = ATTObj.get()) att->SetActive(true);
    return;  // the intro waits for the notice's button
  }
  PlayIntro();
}

void StartManager::PlayIntro() {
  if (zv::Animation* intro = m_CI_ani.get()) {
    if (!intro->Play(kIntroClip))
      spdlog::error("boot scene: the intro has no clip \"{}\"", kIntroClip);
  }
  // With no sound manager there is no setting to respect, so the intro sound plays.
  SoundManager* sound = SoundManager::InstanceOrNull();
  if (zv::AudioSource* voice = m_CI_sound.get();
      voice != nullptr && (sound == nullptr || sound->effectOn))
    voice->Play();
}

void StartManager::PlayAtt() {
  // Update does not leave state 0 while this is set, so the record load cannot begin before the
  // notice is answered.
  isshow_iosATT = false;
  PlayIntro();
  if (zv::Node* att = ATTObj.get()) att->SetActive(false);
}

void StartManager::Play_StartBtn_Ani() {
  StartRoutine(StartBtn_Ani());
  // Lowered before LoadData starts, because the load raises it when the account is filled;
  // lowering it afterwards could erase that signal.
  Account::Instance()->isLoadDelay = false;
  StartRoutine(LoadData());
}

// The time restarts because state 2 counts in the same field; state 4 has to measure the cover's
// delay from zero.
void StartManager::EnterLeaving() {
  playanitime = 0.0f;
  m_ci_loadstate = 4;
}

// Drives the scene through m_ci_loadstate: 0 plays the intro up to the freeze, 1 holds it while
// loading, 2 plays the rest, 3 is the consent step and 4 shows the cover and leaves. Several steps
// can pass in one frame, since the tests follow one another in state order.
void StartManager::Update() {
  const float dt = zv::Engine::current().time().delta;
  zv::Animation* intro = m_CI_ani.get();
  zv::AnimationState* clip = intro != nullptr ? intro->State(kIntroClip) : nullptr;
  // Without an intro the scene behaves as if it had ended at once.
  const bool playing = intro != nullptr && intro->IsPlaying(kIntroClip);
  // A missing or finished clip counts as reached, so the load starts in any case. At 60 frames a
  // second the clip passes from about 0.467 to 0.483 s, and it is then set back to exactly 0.47.
  const bool reached = clip == nullptr || clip->time >= kFreezeAt || !playing;
  if (m_ci_loadstate == 0 && reached && !isshow_iosATT) {
    m_ci_loadstate = 1;
    if (clip != nullptr && playing) {
      clip->time = kFreezeAt;
      clip->speed = 0.0f;  // the intro holds this frame
    }
    Play_StartBtn_Ani();
  }
  if (m_ci_loadstate == 1 && load2_end) {
    m_ci_loadstate = 2;
    // Lets the frozen clip run on from 0.47 s to its end.
    if (clip != nullptr) clip->speed = 1.0f;
  }
  const bool still_playing = intro != nullptr && intro->IsPlaying(kIntroClip);
  // State 4 is exempt, so leaving does not depend on the intro having finished.
  if (still_playing && m_ci_loadstate != 4) return;
  if (!still_playing && m_ci_loadstate == 2) {
    playanitime += dt;
    if (playanitime > 0.0f) {
      Account& account = *Account::Instance();
      // Called without an argument this reads the stored consent; with 1 it records it.
      if (account.IsOnPrivacy() != 0) {
        if (load1_end && load2_end) EnterLeaving();
      } else {
        m_ci_loadstate = 3;
        if (zv::Localization::language() == "KR") {
          if (zv::Node* terms = m_termsObj.get()) terms->SetActive(true);
        } else if (load1_end && load2_end) {
          account.IsOnPrivacy(1);
          EnterLeaving();
        }
      }
    }
  }
  if (m_ci_loadstate != 4) return;
  if (zv::Node* cover = endcover.get(); cover != nullptr && !cover->active_self())
    cover->SetActive(true);
  playanitime += dt;
  // The load flags are tested here too, because the terms window enters state 4 without looking at
  // them. With frames of 0.125 s the sum runs 0.125, 0.25, 0.375, so the third frame is the first
  // past the 0.3 s delay.
  if (playanitime > kLeaveDelay && load1_end && load2_end) StartNext();
}

void StartManager::ShowCheck(const char* box, bool on) {
  zv::Node* node = FindInScene(box);
  if (zv::Node* check = node != nullptr ? node->Find(kCheckMark) : nullptr) check->SetActive(on);
}

// Ticking the second box is enough: it records the consent and starts leaving without a press on
// the OK button. Unticking a box only updates its mark and logs the event.
void StartManager::TickBox(bool& ticked, const char* box, const char* event) {
  ButtonSound();
  ticked = !ticked;
  ShowCheck(box, ticked);
  Log(event);
  if (!(m_IsTerms && m_IsPrivacy)) return;
  Account::Instance()->IsOnPrivacy(1);
  Log("ci_terms_end");
  EnterLeaving();
}

void StartManager::OnTermsDefault() {
  TickBox(m_IsTerms, kTermsBoxPath, "ci_terms_service");
}

void StartManager::OnPrivacyDefault() {
  TickBox(m_IsPrivacy, kPrivacyBoxPath, "ci_terms_privacy");
}

void StartManager::OnPrivacyOK() {
  // The consent is recorded only with both boxes ticked.
  if (!m_IsTerms || !m_IsPrivacy) return;
  Account::Instance()->IsOnPrivacy(1);
  Log("terms");
  ButtonSound();
  EnterLeaving();
}

void StartManager::OpenLink_policy() {
  ButtonSound();
  const bool kr = zv::Localization::language() == "KR";
  zv::OsServices::Current().OpenUrl(maker_pages::Page(kr ? "?detail=pko" : "?detail=pen"));
}

void StartManager::OpenLink_service() {
  ButtonSound();
  const bool kr = zv::Localization::language() == "KR";
  zv::OsServices::Current().OpenUrl(maker_pages::Page(kr ? "?detail=sko" : "?detail=sen"));
}

// Runs linearly from -30 at the top to -320 at the bottom, so 0.5 gives -175. Values outside 0 to
// 1 are held at the ends, keeping the thumb on its track.
float StartManager::ThumbY(float v) {
  if (v <= 0.0f) return -30.0f;
  if (v >= 1.0f) return -320.0f;
  return -290.0f * v - 30.0f;
}

namespace {

// The thumb follows the bar; the text slides so that its end shows at the bar's end.
void FollowBar(zv::ScrollBar* bar, zv::Node* thumb, const char* text_path) {
  if (bar == nullptr) return;
  if (thumb != nullptr) thumb->set_local_position({0, StartManager::ThumbY(bar->value), 0});
  zv::Node* text = FindInScene(text_path);
  if (text == nullptr || text->parent() == nullptr) return;
  const auto* content = text->GetComponent<zv::Label>();
  const auto* view = text->parent()->GetComponent<zv::Widget>();
  if (content == nullptr || view == nullptr) return;
  // At 0 the text's top is at the view's top; at 1 its bottom at the view's bottom.
  const float overflow = std::max(0.0f, content->height - view->height);
  // Positions are measured between centres. A view of 400 with a text of 1000 overflows by 600: y
  // is -300 at 0, 0 at 0.5 and 300 at 1. A text of 300 stays at 50.
  text->mutable_local_position().y =
      (view->height - content->height) * 0.5f + bar->value * overflow;
}

}  // namespace

void StartManager::Scroll_Term() {
  FollowBar(m_scroll_term.get(), m_scroll_term_bar.get(), kTermTextPath);
}

void StartManager::Scroll_Privacy() {
  FollowBar(m_scroll_privacy.get(), m_scroll_privacy_bar.get(), kPrivacyTextPath);
}

void StartManager::StartNext() {
  // Update calls this on each frame past the delay, so the guard keeps the scene from being loaded
  // twice.
  if (scene_pass) return;
  scene_pass = true;
  Account& account = *Account::Instance();
  auto& scenes = zv::Engine::current().scenes();
  if (!account.m_firstAttendance) {
    scenes.Load(Game::LobbyScene());
    return;
  }
  // The very first run goes straight into stage 1; the record is not saved here.
  account.m_firstAttendance = false;
  account.select_stagenum = 1;
  // The number is padded to four digits: stage 1 logs "stage_a_0001_start".
  Log(fmt::format("stage_a_{:04d}_start", account.select_stagenum));
  account.m_gameplay_replay = false;
  account._gamemode = 0;
  scenes.Load("Game");
}
