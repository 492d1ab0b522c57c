#pragma once
// A core header that reaches a screen: the layer check must refuse it.
#include "screens/game_clear_panel.h"
#include "../online/client.h"
