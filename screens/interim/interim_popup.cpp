/*
 * Opens a template as a plain popup and reports its closing. OpenInterimPopup reuses or builds the
 * popup, OpenWith ties a callback to that showing, and Close consumes it.
 */
#include "screens/interim/interim_popup.h"

#include "core/panel_utility.h"
#include "platform/engine/node.h"

bool InterimPopup::OpenWith(PanelCallback done) {
  if (!Open()) return false;
  // Stored after Open has succeeded, so a refused open leaves the earlier callback in place.
  callback_ = std::move(done);
  return true;
}

bool InterimPopup::Close() {
  if (!Panel::Close()) return false;
  PanelCallback cb = std::move(callback_);
  callback_ = nullptr;
  if (cb && !node()->is_destroying()) cb(MessageBox::ResultType::Yes);
  return true;
}

InterimPopup* OpenInterimPopup(Panel* built, const char* name, PanelCallback done) {
  // The cast gives null for a null or foreign panel, and both lead to a new copy.
  auto* popup = dynamic_cast<InterimPopup*>(built);
  if (popup == nullptr) {
    zv::Node* copy = PanelUtility::Instantiate(name);
    if (copy == nullptr) return nullptr;
    popup = copy->GetComponent<InterimPopup>();
    if (popup == nullptr) popup = copy->AddComponent<InterimPopup>();
  }
  // When the popup refuses to open, done is dropped without being called.
  return popup->OpenWith(std::move(done)) ? popup : nullptr;
}
