#pragma once
// The help ("Panel_Help"): eight pages with previous and next arrows, dimmed at the ends, and
// a page counter "n / 8". It opens on page 1 every time and answers Yes when it closes.
#include <string>

#include "core/panel.h"
#include "play/play_screens.h"

namespace zv {
class Label;
class Node;
class Sprite;
}  // namespace zv

class GameHelpPanel : public Panel {
 public:
  static constexpr const char* kTemplate = "Panel_Help";
  static constexpr int kPages = 8;
  static constexpr float kDimmed = 100.0f / 255.0f;
  static constexpr const char* kLeftPath = "Group_Content/btn_page/arrow_left";
  static constexpr const char* kRightPath = "Group_Content/btn_page/arrow_right";
  static constexpr const char* kClosePath = "Group_Content/Button_close";
  static constexpr const char* kCounterPath = "Group_Content/btn_page/Label";

  void Awake() override;
  // False when it is already open (nothing changes then).
  bool Open() override;
  bool Close() override;
  void OnClickClose();
  // Closes without checking that it is open (the pause menu's back key).
  void OnForceClose();
  void OnClickBeforePage();
  void OnClickNextPage();
  // Shows page `pagenum` only; a number outside 1 to 8 hides them all.
  void ChangePage(int pagenum);
  void SetCallback(PanelCallback callback_) { callback = std::move(callback_); }

  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;
  zv::Node* groupobj = nullptr;
  zv::Node* _page[kPages] = {};
  zv::Label* _pagelabel = nullptr;
  zv::Sprite* _leftbtn = nullptr;
  zv::Sprite* _rightbtn = nullptr;
  int _pagenum = 1;

 private:
  void WriteCounter();
  zv::Routine StartEnabled();
};

// The play scene's help: made once per play scene, reopened after; `done` gets Yes once when
// it closes. Null when it could not be made or is already open.
Panel* OpenGameHelp(PanelCallback done);
