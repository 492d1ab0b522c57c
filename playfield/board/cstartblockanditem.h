#pragma once
// One unit of the stage-start drop-in: the unit's transform, the local y it drops to and
// whether it has arrived.
#include <cstdint>
#include <utility>

#include "platform/engine/object_ref.h"

namespace zv {
class Node;
}

struct Cstartblockanditem {
  zv::Ref<zv::Node> itemdata;
  float beforepos = 0.0f;
  int32_t blocktype = 0;  // 1 brick, 2 item
  bool aniend = false;

  Cstartblockanditem(zv::Ref<zv::Node> transform, float target_y, int32_t kind)
      : itemdata(std::move(transform)), beforepos(target_y), blocktype(kind) {}

  void ChangeAniEnd(bool ended) { aniend = ended; }
};
