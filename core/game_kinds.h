#pragma once
// Kind bits of the game's component classes that are looked up many times a frame (see
// zv::Component::kind_bits; the platform's are in platform/ui/ui_kinds.h).
#include <cstdint>

enum GameKind : uint32_t {
  kPooledObjectKind = 1u << 16,
  kBrickKind = 1u << 17,
  kBallKind = 1u << 18,
};
