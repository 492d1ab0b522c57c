#pragma once
// The lobby's offer to take up the stage left unfinished in an earlier run
// ("Panel_popup_Continue"): 100 carat or a rewarded video (spot 10) answer Ok, the decline
// button and the back key answer Cancel. With too little carat the carat button opens the
// shop over the offer instead.
#include "core/panel.h"
#include "play/play_screens.h"

namespace zv {
class Label;
class Node;
}  // namespace zv

class GamePopupContinuePanel : public Panel {
 public:
  static constexpr const char* kTemplate = "Panel_popup_Continue";
  static constexpr int kPrice = 100;
  static constexpr int kVideoSpot = 10;
  static constexpr const char* kCaratPath = "Group_Fail/Button/Button_carat";
  static constexpr const char* kVideoPath = "Group_Fail/Button/Button_ads";
  static constexpr const char* kVideoCoverPath = "Group_Fail/Button/Button_ads/cover";
  static constexpr const char* kBalancePath = "Group_Fail/carat/bg/Label";
  static constexpr const char* kDeclinePath = "Group_Fail/Button/Button_exit";

  void Awake() override;
  void Update() override;
  // Opens the offer; the value is not used.
  bool Open(int _value);
  using Panel::Open;
  // Stores the callback and presets Cancel.
  void SetCallback(PanelCallback callback_);
  // At once, without the closing tweens; answers once.
  bool Close() override;
  void OnClickExit();
  void OnClickStore(bool btnclick);
  void shopclose();
  void Close_Continue();
  void CheckVideoADStatus(bool value);
  void OnClickCarat();
  void OnClickVideo();

  zv::Node* continueobj = nullptr;
  zv::Label* myjewel = nullptr;
  zv::Node* continueobj_AD = nullptr;
  zv::Node* continueobj_AD_cover = nullptr;
  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Cancel;
  bool m_viewvideo_end = false;
  float m_viewvideo_cooltime = 0.0f;
  bool L_btn_click = false;
  bool R_btn_click = false;
  zv::Ref<Panel> ShopPanel;
  bool shop_open = false;
};
