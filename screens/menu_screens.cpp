/*
 * Creates the registry on first use and hands out that same object afterwards.
 */
#include "screens/menu_screens.h"

MenuScreens& CurrentMenuScreens() {
  static MenuScreens screens;
  return screens;
}
