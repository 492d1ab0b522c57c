#pragma once
// The nickname popup (template "Panel_RankCreate"): the player types a nickname and picks a
// flag; the nickname is checked here (characters, length, word filters) before the ranking
// manager asks the server. The create button is covered while the field is empty.
#include <string>

#include "online/ranking_panel.h"

namespace zv {
class Label;
class Sprite;
class TextInput;
}  // namespace zv
class UIChangeFlagPanel;

class UIRankCreatePopup : public RankingPanel {
 public:
  static constexpr const char* kTemplate = "Panel_RankCreate";
  static constexpr const char* kInput =
      "Group_Content/Sprite_Background/inner_Background/NickNameBG_Input";
  static constexpr const char* kCover = "Group_Content/Sprite_Background/Button_create/cover";
  static constexpr const char* kCreate = "Group_Content/Sprite_Background/Button_create";
  static constexpr const char* kPlaceholder =
      "Group_Content/Sprite_Background/inner_Background/NickNameBG_Label_defalt";
  static constexpr const char* kFlag =
      "Group_Content/Sprite_Background/inner_Background/Flag_Texture";
  static constexpr const char* kClose = "Group_Content/Sprite_Background/Button_close";

  // Warnings (ranking texts "rank" + number).
  static constexpr int kWarnNoNetwork = 18;
  static constexpr int kWarnBadNickname = 8;
  static constexpr int kWarnFilteredWord = 17;
  static constexpr int kWarnLowVersion = 15;

  // The popup made last (the ranking manager closes it through this).
  static zv::Ref<UIRankCreatePopup> instance;

  zv::Sprite* m_CreateCover_Sprite = nullptr;
  zv::PressTarget* m_Create_Collider = nullptr;
  zv::Sprite* m_FlagTexture = nullptr;
  zv::TextInput* m_nickname_input = nullptr;
  std::string fileName;
  zv::Label* m_nickname_default = nullptr;
  zv::Ref<UIChangeFlagPanel> m_ChangeFlagpanel;

  void Awake() override;
  // Opens empty: no candidate nickname, the player's flag, the create button covered.
  bool Open() override;

  void OnChangeInput();
  void CreateNickname();
  bool CheckNickName() const;
  bool CheckNickName_Filter_KO() const;
  bool CheckNickName_Filter_US() const;
  bool CheckNickName_Filter_JA() const;
  void ChangeFlag();

 protected:
  void OnClosed() override;

 private:
  void ShowFlag();
};
