#pragma once
// Plain stand-ins for the screens the play scene opens, until the real pause menu, end-of-play
// screen, continue offer and brick-pass introduction arrive. Each offers the operations the
// play controller calls, does what it relies on, and answers once through its callback.
#include <functional>
#include <string>

#include "core/message_box.h"
#include "core/panel.h"

using PanelCallback = std::function<void(MessageBox::ResultType)>;

// The pause menu, a panel of the play scene ("Panel_GamePause"): it holds one pause of time
// while it is open; Resume answers Yes, Restart StageReStart, Home StageHome.
class GamePausePanel : public Panel {
 public:
  using Panel::Open;
  void Awake() override;
  bool Open(int stagenum, int gamemode);
  // Stores the callback and presets the answer Yes.
  void SetCallback(PanelCallback callback);
  // Releases the pause and reports the answer once.
  bool Close() override;
  // This menu has no help dialog and no confirmation box to close first.
  bool HelpClose() { return false; }
  bool SmallPopupClose() { return false; }
  void OnClickBrickPass();
  // The play controller answers the back key itself.
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void Answer(MessageBox::ResultType result);

 private:
  PanelCallback callback_;
  MessageBox::ResultType result_ = MessageBox::ResultType::Yes;
  bool holds_pause_ = false;
};

// The end-of-play screen (template "Panel_GameClear"), made anew for each play end: a cleared
// or failed stage, or the result of the hundred-ball or classic mode; Next, Replay and Home.
class GameClearPanel : public Panel {
 public:
  using Panel::Open;
  void Awake() override;
  void Open(int clearstar, int addstar, bool isclear, int gamemode, int clearscore,
            int current_stage, int beforecount, int addstart_before, int pluscarat);
  // Written by the opener right after Open.
  PanelCallback callback;
  bool Close() override;
  void CheckAchievement();
  bool IsShopClose() const { return false; }
  bool IsRankCreateClose() const { return false; }
  bool IsRankListClose() const { return false; }
  // The back key acts as Home once the screen is up.
  bool ClearClose();
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void Answer(MessageBox::ResultType result);
  bool cleared() const { return isclear_; }
  int gamemode() const { return gamemode_; }
  int shown_carat() const { return shown_carat_; }

 private:
  MessageBox::ResultType result_ = MessageBox::ResultType::No;
  bool answered_ = false;
  bool isclear_ = false;
  int gamemode_ = 0;
  int shown_carat_ = 0;
};

// The continue offer after a game over (template "Panel_GameResult"), made once per play
// scene: pay carat (Yes; the caller charges), watch a video (ADOk; none is ever ready yet) or
// decline (No).
class GameResultPanel : public Panel {
 public:
  using Panel::Open;
  void Awake() override;
  void Open(bool _result, int _continue_count, bool _continue_ad);
  PanelCallback callback;
  bool Close() override;
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void Answer(MessageBox::ResultType result);
  void OnClickCarat();
  void OnClickVideo();
  int price() const { return price_; }

 private:
  MessageBox::ResultType result_ = MessageBox::ResultType::No;
  int count_ = 0;
  int price_ = 100;
};

// The one-time introduction of the brick pass (template "Panel_Message_brickpass").
class GamePopupPassNaviPanel : public Panel {
 public:
  void Awake() override;
  // Stores the callback and presets Yes.
  void SetCallback(PanelCallback callback);
  void OnClickOk();
  BackKeyAction back_key_action() const override { return BackKeyAction::Custom; }
  void OnBackKey() override { OnClickOk(); }

 private:
  PanelCallback callback_;
  MessageBox::ResultType result_ = MessageBox::ResultType::Yes;
  bool answered_ = false;
};
