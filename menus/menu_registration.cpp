#include "menus/menu_registration.h"

#include "platform/engine/component_types.h"

void RegisterMenuComponents(zv::ComponentTypes& types) {
  (void)types;
}
