#pragma once
// The game's three pool managers behind the units' pool interface: the main one for bricks,
// items, icons and most effects, one for balls, one for hit bursts, blasts and beams.
#include "playfield/units/unit_pools.h"

class CoreUnitPools : public UnitPoolAccess {
 public:
  bool CreatePool(UnitPool pool, const std::string& folder, const std::string& name,
                  int size) override;
  zv::Node* GetObject(UnitPool pool, std::string_view folder, std::string_view name,
                      zv::Vec3 position, bool pos_local, zv::Node* parent) override;
  int FreeCount(UnitPool pool, std::string_view folder, std::string_view name,
                const zv::Node* parent) override;
  void ReleaseObject(UnitPool pool, zv::Node& copy) override;
  void DeleteObject(UnitPool pool, const std::string& folder, const std::string& name) override;
};
