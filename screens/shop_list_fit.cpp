/*
 * Works out the shop list's clip region and bottom anchor from the screen ratio and the safe-area
 * shift, by tuned linear formulas.
 */
#include "screens/shop_list_fit.h"

ShopListFit FitShopList(float R, float M) {
  float base = 0.0f, y = 0.0f, h = 0.0f;
  if (R > 1.0f) {
    // With R 1.2 and M 0, E is -761.2, y about -373, h 34.6 and anchor_bottom -46, cut towards
    // zero.
    const float E = -346.0f * R - 346.0f;
    const float t = R > 1.3f ? 0.48f : 0.49f;
    base = -346.0f - E * t;
    y = E * t;
    h = -0.5f * E - 346.0f;
    if (M != 0.0f) {
      h = h + M;
      base = base + 0.75f * M;
      y = y - 0.75f * M;
    } else if (R < 1.05f) {
      const float F = -346.0f * R - 126.0f;
      base = -0.56f * F - 126.0f;
      y = -126.0f - base;
      h = -0.6f * F - 126.0f;
    }
  } else {
    if (M == 0.0f) return {};
    y = -339.08f - 0.7f * M;
    base = -346.0f - y;
    h = M;
  }
  ShopListFit fit;
  fit.changes = true;
  fit.clip_center = {0.0f, y};
  fit.clip_size = {720.0f, h + 1000.0f};
  fit.anchor_bottom = static_cast<int>(-20.0f - M - base);
  return fit;
}
