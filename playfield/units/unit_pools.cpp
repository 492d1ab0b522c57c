/*
 * Passes units to the installed pools or, when none are set, to a core object built on first use.
 * SetUnitPools() does not take ownership.
 */
#include "playfield/units/unit_pools.h"

#include "platform/engine/node.h"
#include "playfield/units/unit_pools_core.h"

namespace {
UnitPoolAccess* g_pools = nullptr;
}

UnitPoolAccess* CurrentUnitPools() {
  static CoreUnitPools core;
  return g_pools != nullptr ? g_pools : &core;
}

void SetUnitPools(UnitPoolAccess* pools) {
  g_pools = pools;
}

void ReleaseUnit(UnitPool pool, zv::Node& copy) {
  CurrentUnitPools()->ReleaseObject(pool, copy);
}
