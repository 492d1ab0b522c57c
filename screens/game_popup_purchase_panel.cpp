/*
 * Fills the notice popup with a given text and binds OK and the corner cross as its two answers.
 */
#include "screens/game_popup_purchase_panel.h"

#include "platform/engine/node.h"
#include "platform/ui/label.h"

using namespace popup_nodes;

namespace {
// The corner cross answers Cancel.
constexpr const char* kClose = "Group_Content/Sprite_Background/Button_close";
}  // namespace

void GamePopupPurchasePanel::Awake() {
  PopupPanel::Awake();
  bodytesxt = FindLabel(kBody);
  bodytext_local = FindLocalize(kBody);
  bodytext_text = FindLabel(kSecondLine);
  okbtn = node()->Find(kOk);
  okbtn_text = FindLabel(kOkLabel);
  BindButtons(kOk, kClose);
}

bool GamePopupPurchasePanel::Open(int _value, const std::string& _bodytext) {
  Panel::Open();
  if (bodytext_text != nullptr) bodytext_text->text = _bodytext;
  // Only value 2 sets a title key; with another value the key already there is refreshed.
  if (_value == 2) SetKey(bodytext_local, "gerreward");
  Refresh(bodytext_local);
  return true;
}
