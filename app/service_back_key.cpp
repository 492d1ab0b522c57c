#include "app/service_back_key.h"

#include "online/ad_mgr.h"
#include "online/admgr_ump.h"
#include "online/google_play_mgr.h"

bool ServiceScreenTakesBackKey() {
  // An advert's countdown or a consent answer is not given up by a stray key.
  if (AdMgr* ads = AdMgr::InstanceOrNull();
      ads != nullptr && ads->service() != nullptr && ads->service()->showing())
    return true;
  if (Admgr_UMP* ump = Admgr_UMP::InstanceOrNull();
      ump != nullptr && ump->service() != nullptr && ump->service()->form_open())
    return true;
  if (GooglePlayMgr* games = GooglePlayMgr::InstanceOrNull();
      games != nullptr && games->service() != nullptr && games->service()->panel_open()) {
    games->service()->ClosePanel();
    return true;
  }
  return false;
}
