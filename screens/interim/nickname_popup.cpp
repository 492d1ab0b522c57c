// Interim nickname popup: the template "Panel_Nickname" as a plain popup.
#include "screens/interim/interim_popup.h"
#include "screens/play_screen_openers.h"

Panel* OpenNicknamePopup(PanelCallback done) {
  return OpenInterimPopup(nullptr, "Panel_Nickname", std::move(done));
}
