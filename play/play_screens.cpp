/*
 * Holds the one process-wide registry of screen openers, created on first use with the openers
 * empty.
 */
#include "play/play_screens.h"

PlayScreens& CurrentPlayScreens() {
  static PlayScreens screens;
  return screens;
}
