#pragma once
// What the play controller's board methods (defined in playfield/) need declared beside it:
// the contact record, the cast hit and the random source.
#include <vector>

#include "platform/engine/object_ref.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/physics/cast_hit.h"
#include "playfield/board/combine_cast.h"
