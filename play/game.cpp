#include "play/game.h"
