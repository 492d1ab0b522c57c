/*
 * Copies shared text to the clipboard and confirms it with a notice. The notice is one overlay in
 * the persistent scene, built on first need, then shown again with new text; its ToastTimer counts
 * down and hides it.
 */
#include "online/sharing_button.h"

#include <spdlog/spdlog.h>

#include "core/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/os/os_services.h"
#include "platform/services/overlay_widgets.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_root.h"

namespace {

constexpr const char* kToastRoot = "ShareToast";

// Hides its node after a while of real time (a paused game still clears it).
class ToastTimer : public zv::Component {
 public:
  float left = SharingButton::kToastSeconds;
  void Update() override {
    left -= zv::Engine::current().time().unscaled_delta;
    // The node is hidden, not destroyed, so ShowToast can find it by name and reuse it.
    if (left <= 0.0f) node()->SetActive(false);
  }
};

void ShowToast(const std::string& text) {
  zv::Engine* engine = zv::Engine::current_or_null();
  if (engine == nullptr) return;
  zv::Scene& persistent = engine->scenes().persistent();
  zv::Node* root = persistent.Find(kToastRoot);
  if (root == nullptr) {
    root = zv::AddOverlayRoot(*engine, kToastRoot, 900)->node();
    zv::Node* body = root->CreateChild("Body");
    body->set_local_position({0.0f, -420.0f, 0.0f});
    zv::AddBox(body, "Box", 520.0f, 84.0f, {0.08f, 0.09f, 0.14f, 0.92f});
    zv::AddText(body, "Label", "", 0.0f, 28, 480.0f);
    root->AddComponent<ToastTimer>();
  }
  // The text is set on each call, since the label is built empty and may hold the previous notice.
  if (zv::Node* label = root->Find("Body/Label")) {
    if (auto* l = label->GetComponent<zv::Label>()) l->text = text;
  }
  // Restarts the countdown: a second notice 1.5 seconds after the first still gets its full 2
  // seconds. A reused timer has run down to 0 or less and would otherwise hide the node at its
  // next update.
  root->GetComponent<ToastTimer>()->left = SharingButton::kToastSeconds;
  root->SetActive(true);
}

}  // namespace

void SharingButton::ShareAndroidText(const std::string& title, const std::string& obj) {
  spdlog::info("share: \"{}\" to the clipboard", title);
  // The notice appears only when the clipboard took the text. The log line above names the title,
  // not the text.
  if (zv::OsServices::Current().clipboard().SetText(obj))
    ShowToast(zv::Localization::Get("setting_copied"));
}

void SharingButton::OnClickButton() {
  if (SoundManager* sound = SoundManager::InstanceOrNull())
    sound->PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}
