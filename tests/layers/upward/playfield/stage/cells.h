#pragma once
// Allowed: a header of its own group. Refused: the board group above it.
#include "playfield/stage/brick_type.h"
#include "playfield/board/volley_step.h"
