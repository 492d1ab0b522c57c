#pragma once
// Interim end-of-play screen (template "Panel_GameClear"), made anew for each play end, until
// the real one arrives: the title, the score, the stars, Next, Replay and Home.
#include "core/panel.h"
#include "play/play_screens.h"

class GameClearPanel : public Panel, public EndOfPlayScreen {
 public:
  using Panel::Open;
  void Awake() override;
  void Open(int clearstar, int addstar, bool isclear, int gamemode, int clearscore,
            int current_stage, int beforecount, int addstart_before, int pluscarat) override;
  void SetCallback(PanelCallback callback) override { callback_ = std::move(callback); }
  bool Close() override;
  void CheckAchievement() override;
  bool IsShopClose() override { return false; }
  bool IsRankCreateClose() override { return false; }
  bool IsRankListClose() override { return false; }
  bool ClearClose() override;
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void Answer(MessageBox::ResultType result);
  bool cleared() const { return isclear_; }
  int gamemode() const { return gamemode_; }
  int shown_carat() const { return shown_carat_; }

 private:
  PanelCallback callback_;
  MessageBox::ResultType result_ = MessageBox::ResultType::No;
  bool answered_ = false;
  bool isclear_ = false;
  int gamemode_ = 0;
  int current_stage_ = 0;
  int shown_carat_ = 0;
};
