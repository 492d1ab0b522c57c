#pragma once
// The screens the play scene opens, as play sees them. The screens layer implements each
// interface and app/ fills the registry below with its openers, so play never names a screen
// class. An empty opener means that screen does not exist in this build: play then goes on as
// if the player had declined it.
#include <functional>

#include "core/message_box.h"

class Panel;
namespace zv {
class Node;
}

// The one answer every screen gives when it closes.
using PanelCallback = std::function<void(MessageBox::ResultType)>;

// The pause menu, a panel of the play scene ("Panel_GamePause"). It holds one pause of time
// while it is open; it answers Yes (resume, closed) or StageReStart or StageHome (still open,
// time still paused, until the scene is left).
class PauseMenuScreen {
 public:
  virtual bool Open(int stagenum, int gamemode) = 0;
  // Stores the callback and presets the answer Yes.
  virtual void SetCallback(PanelCallback callback) = 0;
  // Releases the pause and answers once.
  virtual bool Close() = 0;
  virtual bool IsOpen() const = 0;
  // The back key first closes the menu's help, then its confirmation box; each answers
  // whether it closed one.
  virtual bool HelpClose() = 0;
  virtual bool SmallPopupClose() = 0;
  // The scene is being left with the menu still up (restart, home): gives its pause back so
  // that the next scene starts running.
  virtual void ReleasePause() = 0;

 protected:
  ~PauseMenuScreen() = default;
};

// The end-of-play screen ("Panel_GameClear"), made anew at each end of play: a cleared or
// lost stage, or the result of the hundred-ball or classic mode. It answers ClearNext,
// ClearReplay or ClearHome.
class EndOfPlayScreen {
 public:
  virtual void Open(int clearstar, int addstar, bool isclear, int gamemode, int clearscore,
                    int current_stage, int beforecount, int addstart_before, int pluscarat) = 0;
  // Written by the opener right after Open; called once when the screen answers.
  virtual void SetCallback(PanelCallback callback) = 0;
  // Refreshes the mission badge (the daily reset happened during play).
  virtual void CheckAchievement() = 0;
  // Each closes a child screen when one is up and answers whether it did.
  virtual bool IsShopClose() = 0;
  virtual bool IsRankCreateClose() = 0;
  virtual bool IsRankListClose() = 0;
  // The back key: answers ClearHome once the screen is up; false when it was not open.
  virtual bool ClearClose() = 0;
  // The ranking screens, opened from here (also when a ranking exchange ends during play),
  // so that the screen knows they are up.
  virtual void Open_CreateNickname() = 0;
  virtual void Open_RankList() = 0;

 protected:
  ~EndOfPlayScreen() = default;
};

// The game-over continue offer ("Panel_GameResult"), made once per play scene: Yes (pay the
// price; the opener charges it), ADOk (a video was watched) or No.
class ContinueOfferScreen {
 public:
  virtual void Open(bool _result, int _continue_count, bool _continue_ad) = 0;
  virtual void SetCallback(PanelCallback callback) = 0;

 protected:
  ~ContinueOfferScreen() = default;
};

// The one-time brick-pass introduction ("Panel_Message_brickpass"), opened when made.
class BrickPassIntroScreen {
 public:
  // Stores the callback and presets Yes.
  virtual void SetCallback(PanelCallback callback) = 0;

 protected:
  ~BrickPassIntroScreen() = default;
};

struct PlayScreens {
  // The pause menu component on the play scene's node "Panel_GamePause".
  std::function<PauseMenuScreen*(zv::Node& node)> pause_menu;
  // A new end-of-play screen; null when it cannot be made.
  std::function<EndOfPlayScreen*()> make_end_of_play;
  // The continue offer; play makes it once per scene.
  std::function<ContinueOfferScreen*()> make_continue_offer;
  // Makes and opens the brick-pass introduction.
  std::function<BrickPassIntroScreen*()> open_brick_pass_intro;
  // Opens the help on page 1 (made the first time, reopened after); `done` gets Yes once when
  // it closes. Null when nothing opened.
  std::function<Panel*(PanelCallback done)> open_help;
  // Opens the shop on `tab` (1 carat, 3 ball skins), reopening `kept` (the caller's shop from
  // an earlier open, or null) rather than making another; `done` gets Yes once when it closes.
  std::function<Panel*(Panel* kept, int tab, PanelCallback done)> open_shop;
  // The end-of-play screen's ways to the nickname popup and the rank list, which the ranking
  // exchanges ask for while the play scene is up; `done` gets the popup's answer.
  std::function<Panel*(PanelCallback done)> open_nickname_popup;
  std::function<Panel*(PanelCallback done)> open_rank_list;
};

PlayScreens& CurrentPlayScreens();
