/*
 * Ties the type names written in templates to the component classes that carry them out, in a
 * single call.
 */
#include "playfield/units/playfield_components.h"

#include "platform/engine/component_types.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/brick_missile_plus_manager.h"
#include "playfield/units/character.h"
#include "playfield/units/grab_pass.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"
#include "playfield/units/non_visual_effect.h"
#include "playfield/units/pass_navi_effect.h"
#include "playfield/units/visual_effect.h"
#include "playfield/units/visual_effect_effect_item.h"

// Each string is a key of its own, apart from the C++ class name: renaming a class must leave its
// string alone, or templates using the old name no longer match.
void RegisterPlayfieldComponents(zv::ComponentTypes& types) {
  types.Register<Brick>("Brick");
  types.Register<Ball>("Ball");
  types.Register<Item>("Item");
  types.Register<Item_Get>("Item_Get");
  types.Register<Character>("Character");
  types.Register<VisualEffect>("VisualEffect");
  types.Register<VisualEffect_Effect_Item>("VisualEffect_Effect_Item");
  // ClipEffect cannot be registered itself, since its pool() is pure virtual; these two subclasses
  // differ in the pool they go back to.
  types.Register<NonVisualEffect>("NonVisualEffect");
  types.Register<NonVisualEffect_Effect_Item>("NonVisualEffect_Effect_Item");
  types.Register<BrickMissilePlusManager>("BrickMissilePlusManager");
  types.Register<PassNaviEffect>("PassNaviEffect");
  types.Register<GrabPass>("GrabPass");
}
