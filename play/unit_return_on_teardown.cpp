/*
 * Has the game release its pooled objects when this component is destroyed.
 */
#include "play/unit_return_on_teardown.h"

#include "play/game.h"

void UnitReturnOnTeardown::OnDestroy() {
  if (Game* g = game.get()) g->ReleaseObjOnTeardown();
}
