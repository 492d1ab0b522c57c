/*
 * Forwards each pool request to the singleton manager that the UnitPool value selects, and keeps
 * no state of its own. The caller names the pool on every call, both when taking a copy and when
 * giving it back.
 */
#include "playfield/units/unit_pools_core.h"

#include "core/object_pool_manager.h"

bool CoreUnitPools::CreatePool(UnitPool pool, const std::string& folder, const std::string& name,
                               int size) {
  // The switches have no default case, so a compiler that warns about unhandled enum values points
  // out each place a new pool must be added. The return after them is reached only by a value
  // outside the enum.
  switch (pool) {
    case UnitPool::Main:
      return ObjectPoolManager::Instance()->CreatePool(folder, name, size);
    case UnitPool::Ball:
      return ObjectPoolManager_Ball::Instance()->CreatePool(folder, name, size);
    case UnitPool::EffectItem:
      return ObjectPoolManager_Effect_Item::Instance()->CreatePool(folder, name, size);
  }
  return false;
}

zv::Node* CoreUnitPools::GetObject(UnitPool pool, std::string_view folder, std::string_view name,
                                   zv::Vec3 position, bool pos_local, zv::Node* parent) {
  switch (pool) {
    case UnitPool::Main:
      return ObjectPoolManager::Instance()->GetObject(folder, name, position, pos_local, parent);
    case UnitPool::Ball:
      return ObjectPoolManager_Ball::Instance()->GetObject(folder, name, position, pos_local,
                                                           parent);
    case UnitPool::EffectItem:
      return ObjectPoolManager_Effect_Item::Instance()->GetObject(folder, name, position, pos_local,
                                                                  parent);
  }
  return nullptr;
}

int CoreUnitPools::FreeCount(UnitPool pool, std::string_view folder, std::string_view name,
                             const zv::Node* parent) {
  switch (pool) {
    case UnitPool::Main:
      return ObjectPoolManager::Instance()->FreeCount(folder, name, parent);
    case UnitPool::Ball:
      return ObjectPoolManager_Ball::Instance()->FreeCount(folder, name, parent);
    case UnitPool::EffectItem:
      return ObjectPoolManager_Effect_Item::Instance()->FreeCount(folder, name, parent);
  }
  return 0;
}

// The copy is not asked where it came from, so `pool` must be the one it was taken from; a wrong
// value hands it to another manager.
void CoreUnitPools::ReleaseObject(UnitPool pool, zv::Node& copy) {
  switch (pool) {
    case UnitPool::Main:
      ObjectPoolManager::Instance()->ReleaseObject(&copy);
      break;
    case UnitPool::Ball:
      ObjectPoolManager_Ball::Instance()->ReleaseObject(&copy);
      break;
    case UnitPool::EffectItem:
      ObjectPoolManager_Effect_Item::Instance()->ReleaseObject(&copy);
      break;
  }
}

// A call for the main or effect pool is ignored without a sign to the caller, and its copies stay.
void CoreUnitPools::DeleteObject(UnitPool pool, const std::string& folder,
                                 const std::string& name) {
  // Only the ball manager forgets a pool (a new skin's balls replace the old ones).
  if (pool == UnitPool::Ball) ObjectPoolManager_Ball::Instance()->DeleteObject(folder, name);
}
