/*
 * Prepares the cloud question popup and fills it for each opening. Awake finds the labels and
 * reads the two translated words once, so Open must come after it. Open joins those words with the
 * stage and carat it is given, then picks the question and button texts by value.
 */
#include "screens/game_popup_cloud_panel.h"

#include "core/account.h"
#include "core/replace_arabic.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"

using namespace popup_nodes;

void GamePopupCloudPanel::Awake() {
  PopupPanel::Awake();
  bodytesxt = FindLabel(kBody);
  bodytext_local = FindLocalize(kBody);
  bodytext_text = FindLabel(kSecondLine);
  okbtn_text = FindLabel(kOkLabel);
  okbtn_local = FindLocalize(kOkLabel);
  cancelbtn_text = FindLabel(kCancelLabel);
  cancelbtn_local = FindLocalize(kCancelLabel);
  score_label_stage_key = zv::Localization::Get("stage");
  score_label_carat_key = zv::Localization::Get("Carat");
  BindButtons(kOk, kCancel);
}

std::string GamePopupCloudPanel::ScoreLine(const std::string& stage_text,
                                           const std::string& carat_text, int stage, int carat) {
  const int last = Account::Instance()->GetMaxState();
  // Just the one stage past the last is pulled back; a stage of last + 2 would be printed as it
  // is.
  const int shown = stage == last + 1 ? last : stage;
  return stage_text + ": " + std::to_string(shown) + "\n" + carat_text + ": " +
         std::to_string(carat);
}

bool GamePopupCloudPanel::Open(int _value, int _stage, int _carat) {
  Panel::Open();
  if (bodytext_text != nullptr) {
    const std::string line =
        ScoreLine(score_label_stage_key, score_label_carat_key, _stage, _carat);
    if (ReplaceArabic::CurrentLanguage() == "AR")
      ReplaceArabic::SetRightToLeftText(*bodytext_text, line);
    else {
      // Direction is set with the text, so what an earlier opening left on the label does not
      // carry over.
      bodytext_text->text = line;
      bodytext_text->direction = zv::TextDirection::Auto;
    }
  }
  // Any other value keeps the keys already set, and the refreshes below still run.
  if (_value == 1 || _value == 2) {
    SetKey(bodytext_local, _value == 1 ? "goversave" : "goverload");
    SetKey(okbtn_local, _value == 1 ? "ok" : "yes");
    SetKey(cancelbtn_local, "no");
  }
  Refresh(bodytext_local);
  Refresh(okbtn_local);
  Refresh(cancelbtn_local);
  return true;
}
