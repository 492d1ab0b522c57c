#pragma once
// The body colours of bricks: eight hit-point tiers from light (few hit points) to dark, and
// the colours of bombs and of the no-damage locked bricks.
#include <array>

#include "platform/engine/math.h"

constexpr zv::Color ColorFrom255(int r, int g, int b, float a) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, a};
}

constexpr int kBrickTierCount = 8;
constexpr std::array<zv::Color, kBrickTierCount> kBrickTierColors = {
    ColorFrom255(141, 184, 231, 1.0f), ColorFrom255(122, 173, 230, 1.0f),
    ColorFrom255(100, 161, 230, 1.0f), ColorFrom255(84, 139, 202, 1.0f),
    ColorFrom255(70, 120, 178, 1.0f),  ColorFrom255(59, 104, 157, 1.0f),
    ColorFrom255(49, 91, 139, 1.0f),   ColorFrom255(42, 81, 125, 1.0f),
};
constexpr zv::Color kBrickColorDefault = ColorFrom255(42, 81, 125, 0.0f);
constexpr zv::Color kBrickColorBomb = ColorFrom255(198, 100, 230, 1.0f);
constexpr zv::Color kBrickColorWall = ColorFrom255(150, 150, 150, 1.0f);
constexpr zv::Color kBrickColorBombDefault = ColorFrom255(198, 100, 230, 0.0f);
// The brick-clear burst of a bomb has its own, stronger violet.
constexpr zv::Color kBurstColorBomb = ColorFrom255(207, 61, 255, 1.0f);

// Alpha of a widget that is there but not seen (hidden bricks and items).
constexpr float kHiddenAlpha = 3.0f / 255.0f;

// Tier colour 1 to 8; tier 1 for any other value.
constexpr zv::Color TierColor(int tier) {
  return tier >= 1 && tier <= kBrickTierCount ? kBrickTierColors[tier - 1] : kBrickTierColors[0];
}
