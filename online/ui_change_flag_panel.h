#pragma once
// The flag chooser (template "Panel_ChangeFlag"): the flags eight to a row in a scrolling
// list; a click on a flag makes it the player's at once, and closing the chooser saves it.
// The nickname popup and the rank list open it.
#include "online/ranking_panel.h"

class UIChangeFlagPanel : public RankingPanel {
 public:
  static constexpr const char* kTemplate = "Panel_ChangeFlag";
  static constexpr const char* kScrollView =
      "Group_Content/Sprite_Background/inner_Background/Panel_Stage";
  static constexpr const char* kClose = "Group_Content/Sprite_Background/Button_close";
  static constexpr float kMomentum = 80.0f;

  // The chooser made last.
  static zv::Ref<UIChangeFlagPanel> instance;

  zv::Node* m_Panel = nullptr;  // the scroll view
  zv::Vec3 panelpos;            // where the scroll view rests (its place in the template)

  void Awake() override;
  // Base Open and ScrollSetting; the openers do the same steps themselves.
  bool Open() override;

  // The list back at its start, every row drawn again.
  void ScrollSetting();
  // A flag cell was clicked: that flag becomes the player's and the rows show it.
  void OnChangeFlag(zv::Node* cell, int value);

  // The flag button of an opener: builds the chooser into `kept` when there is none yet, opens
  // it at the list's start and calls `closed` when it closes. Null when it cannot be built.
  static UIChangeFlagPanel* OpenFor(zv::Ref<UIChangeFlagPanel>& kept, std::function<void()> closed);

 protected:
  // Every way out saves the chosen flag, the back key too.
  void OnClosed() override;

 private:
  void RefreshRows();
};
