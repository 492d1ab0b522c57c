/*
 * Sends a named analytics event, and drops it quietly when there is no FirebaseMgr.
 */
#include "screens/screen_parts.h"

#include "online/firebase_mgr.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace screen_parts {

void Log(const std::string& event) {
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(event);
}

}  // namespace screen_parts
