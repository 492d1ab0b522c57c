#pragma once
// How the shop's skin list fits the screen: from the screen-fit ratio R (fY_Reverse) and the
// safe-area shift M (movepos), the list's clip region and the offset of the bottom anchor of
// the sprite that follows its lower edge. In single precision, as the layout was tuned.
#include "platform/engine/math.h"

struct ShopListFit {
  bool changes = false;  // false: the template's clip region and anchor stay
  zv::Vec2 clip_center;
  zv::Vec2 clip_size;
  int anchor_bottom = 0;
};

ShopListFit FitShopList(float R, float M);
