// Interim rank list: the template "Panel_RankList" as a plain popup.
#include "screens/interim/interim_popup.h"
#include "screens/play_screen_openers.h"

Panel* OpenRankList(PanelCallback done) {
  return OpenInterimPopup(nullptr, "Panel_RankList", std::move(done));
}
