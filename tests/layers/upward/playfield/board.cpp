// Allowed: the play controller's declaration. Refused: anything else of play/.
#include "play/game.h"
#include "play/play_screens.h"
