#pragma once
// Where pooled units come from and where they go back. The boot sequence installs the game's
// three pool managers behind this interface; the factory and the units see only it, so they
// can be tested with a small pool of their own.
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace zv {
class Node;
}

enum class UnitPool { Main, Ball, EffectItem };

class UnitPoolAccess {
 public:
  virtual ~UnitPoolAccess() = default;
  // Makes `size` parked copies of folder/name; false when the template is missing.
  virtual bool CreatePool(UnitPool pool, const std::string& folder, const std::string& name,
                          int size) = 0;
  // A free copy placed under `parent` (local or world position), or null.
  virtual zv::Node* GetObject(UnitPool pool, std::string_view folder, std::string_view name,
                              zv::Vec3 position, bool pos_local, zv::Node* parent) = 0;
  // How many free copies GetObject would hand out for `parent` one after another.
  virtual int FreeCount(UnitPool pool, std::string_view folder, std::string_view name,
                        const zv::Node* parent) = 0;
  virtual void ReleaseObject(UnitPool pool, zv::Node& copy) = 0;
  // Destroys the copies of one pool and forgets it (the ball pool, on a skin change).
  virtual void DeleteObject(UnitPool pool, const std::string& folder, const std::string& name) = 0;
};

// The pools in use: those set with SetUnitPools, else the game's pool managers.
UnitPoolAccess* CurrentUnitPools();
// Replaces the game's pool managers (tests); null goes back to them.
void SetUnitPools(UnitPoolAccess* pools);

// Gives a unit back to its pool.
void ReleaseUnit(UnitPool pool, zv::Node& copy);
