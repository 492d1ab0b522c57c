#include "screens/game_popup_panel.h"

#include <array>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"

namespace {

struct MessageValue {
  int value;
  const char* body;
  const char* ok;
  bool ok_alone;  // OK centred, cancel hidden; otherwise the buttons stay as they are
};

constexpr std::array<MessageValue, 8> kValues{{
    {5, "gload_complete", "ok", true},
    {6, "gsave_complete", "ok", true},
    {7, "goverload", "yes", false},
    {8, "gnosave", "ok", true},
    {9, "networkfail", "ok", true},
    {10, "noreward", "ok", true},
    {11, "numberfactory25", "ok", true},
    {GamePopupPanel::kChangeLanguage, "changelanguage", "ok", true},
}};

}  // namespace

using namespace popup_nodes;

void GamePopupPanel::Awake() {
  PopupPanel::Awake();
  bodytesxt = FindLabel(kBody);
  bodytext_local = FindLocalize(kBody);
  okbtn = node()->Find(kOk);
  okbtn_text = FindLabel(kOkLabel);
  okbtn_local = FindLocalize(kOkLabel);
  cancelbtn = node()->Find(kCancel);
  cancelbtn_text = FindLabel(kCancelLabel);
  cancelbtn_local = FindLocalize(kCancelLabel);
  BindButtons(kOk, kCancel);
}

bool GamePopupPanel::Open(int value) {
  Panel::Open();  // already open when just built: the texts below still change
  m_openvalue = value;
  for (const MessageValue& v : kValues) {
    if (v.value != value) continue;
    SetKey(bodytext_local, v.body);
    SetKey(okbtn_local, v.ok);
    SetKey(cancelbtn_local, "no");
    Refresh(bodytext_local);
    Refresh(okbtn_local);
    Refresh(cancelbtn_local);
    if (v.ok_alone) {
      if (okbtn != nullptr) okbtn->mutable_local_position().x = 0.0f;
      if (cancelbtn != nullptr) cancelbtn->SetActive(false);
    }
    break;
  }
  return true;
}

bool GamePopupPanel::Close() {
  if (m_openvalue == kChangeLanguage) return false;  // the only way on is OK, which quits
  return PopupPanel::Close();
}

void GamePopupPanel::OnClickOk() {
  if (!isOpened) return;
  if (m_openvalue == kChangeLanguage) {
    // The new language takes effect at the next start.
    if (zv::Engine* engine = zv::Engine::current_or_null()) engine->Quit();
    return;
  }
  PopupPanel::OnClickOk();
}
