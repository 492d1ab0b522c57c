#pragma once
// An engine with the game's resources, component types and pool managers, so units and the
// factory are tested with the real templates as the play scene uses them.
#include <gtest/gtest.h>

#include <string>

#include "core/object_pool_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/ui_system.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/playfield_components.h"
#include "playfield/units/unit_hooks.h"
#include "playfield/units/unit_pools.h"

inline zv::EngineOptions UnitEngineOptions() {
  zv::EngineOptions options;
  options.resource_roots = {std::string(ZV_SOURCE_DIR) + "/resources"};
  return options;
}

class UnitTest : public ::testing::Test {
 protected:
  UnitTest() : engine_(UnitEngineOptions()) {
    auto& types = engine_.component_types();
    zv::RegisterUiComponents(types);
    zv::RegisterPhysicsComponents(types);
    RegisterPlayfieldComponents(types);
    types.Register<PooledObject>("PooledObject");
    engine_.layers().Define(8, "Brick");
    engine_.layers().Define(9, "Wall");
    SetUnitPools(nullptr);
    CurrentUnitHooks() = {};
    GameUnitFactory::ForgetEmptyPoolKeys();
    board_ = engine_.scenes().active().CreateRoot("Board");
  }
  ~UnitTest() override { CurrentUnitHooks() = {}; }

  GameUnitFactory& factory() { return *GameUnitFactory::Instance(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Step();
  }
  // Steps until `seconds` of scaled time have passed.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  template <class Manager>
  static auto* PoolOf(const char* folder, const std::string& name) {
    auto& pools = Manager::Instance()->objectPools;
    auto it = pools.find(std::string(folder) + "/" + name);
    return it == pools.end() ? nullptr : &it->second;
  }
  // Live copies of a pool, or -1 when there is no such pool.
  template <class Manager>
  static int Live(const char* folder, const std::string& name) {
    return PoolOf<Manager>(folder, name) != nullptr ? Manager::Instance()->LiveCount(folder, name)
                                                    : -1;
  }
  // Copies of a pool that are handed out.
  template <class Manager>
  static int InUse(const char* folder, const std::string& name) {
    auto* pool = PoolOf<Manager>(folder, name);
    int n = 0;
    if (pool != nullptr)
      for (const auto& copy : pool->instances) n += copy && copy->active_self() ? 1 : 0;
    return n;
  }

  zv::Engine engine_;
  zv::Node* board_ = nullptr;
};
