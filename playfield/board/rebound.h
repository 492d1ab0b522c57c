#pragma once
// The direction a ball leaves a brick with: the reflection off the contact normal, mixed with
// the reflection off the second brick's normal in a diagonal corner.
#include "platform/engine/math.h"

// `d` the incoming direction, `n` the normal the contact uses, `n2` the second contact's own
// normal. Without diagonal_group: the single reflection. With it: the two reflections added,
// or with diagonal_linegroup the one that turns the ball back harder along y counted twice (on
// a tie the second). Two perpendicular reflections can cancel out; then the single reflection
// is kept, so a ball never stops in the air.
zv::Vec3 BrickRebound(zv::Vec3 d, zv::Vec3 n, bool diagonal_group, bool diagonal_linegroup,
                      zv::Vec3 n2);
