#pragma once
// A screen that has only its UI template so far (the help, the shop, the nickname popup, the
// rank list): it opens and closes as a plain panel and answers Yes once through the callback
// of the open that showed it, however it closes (a button, the back key, its opener).
#include "core/panel.h"
#include "play/play_screens.h"

class InterimPopup : public Panel {
 public:
  bool Close() override;
  // Opens (or reopens) and takes the callback of this showing.
  bool OpenWith(PanelCallback done);

 private:
  PanelCallback callback_;
};

// Reopens `built` when it is one of these popups, else makes one from the UI template `name`
// (a missing template shows the coming-soon message and opens nothing).
InterimPopup* OpenInterimPopup(Panel* built, const char* name, PanelCallback done);
