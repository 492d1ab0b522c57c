#pragma once
// The cloud question (template "Panel_popup_Cloud"): asks before the cloud copy of the record
// is overwritten or read, showing that copy's stage and carat balance.
#include <string>

#include "screens/popup_panel.h"

class GamePopupCloudPanel : public PopupPanel {
 public:
  static constexpr const char* kTemplate = "Panel_popup_Cloud";

  zv::Label* bodytesxt = nullptr;
  zv::Localize* bodytext_local = nullptr;
  zv::Label* bodytext_text = nullptr;
  zv::Label* okbtn_text = nullptr;
  zv::Localize* okbtn_local = nullptr;
  zv::Label* cancelbtn_text = nullptr;
  zv::Localize* cancelbtn_local = nullptr;
  // Read once at creation.
  std::string score_label_stage_key;
  std::string score_label_carat_key;

  void Awake() override;
  using PopupPanel::Open;
  bool Open(int _value, int _stage, int _carat);

  // "<stage>: N\n<carat>: M"; 12001, the stage after the last one, shows as 12000.
  static std::string ScoreLine(const std::string& stage_text, const std::string& carat_text,
                               int stage, int carat);
};
