#pragma once
// The one place the playfield gets its units from: bricks, board items, "+1" icons, balls and
// pooled effects. At boot it fills the pools with copies of the unit and effect templates; in
// play every request takes a free copy, places it and initialises its unit. A request that
// finds no pool or no free copy gives null (logged once per pool), and the caller goes on
// without the unit.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "playfield/stage/item_type.h"
#include "playfield/units/brick.h"
#include "playfield/units/unit_pools.h"

class Ball;
class BrickMissilePlusManager;
class Item;
class Item_Get;
class NonVisualEffect;
class NonVisualEffect_Effect_Item;
class VisualEffect;
class VisualEffect_Effect_Item;

inline constexpr const char* kBrickFolder = "Prefab/Unit/Brick";
inline constexpr const char* kItemFolder = "Prefab/Unit/Item";
inline constexpr const char* kBallFolder = "Prefab/Unit/NewBall";
inline constexpr const char* kEffectFolder = "Prefab/Effect";

// One pool the factory fills: folder, template, copies and the manager that keeps them.
struct UnitPoolSpec {
  const char* folder;
  std::string name;
  int copies;
  UnitPool pool;
};

// The pools of CreatePool2, CreatePool3 and CreatePool4, in the order they are made.
std::vector<UnitPoolSpec> BrickAndItemPools();
std::vector<UnitPoolSpec> IconBallAndEffectPools();
std::vector<UnitPoolSpec> HitBurstPools();
inline constexpr const char* kBallTemplate = "Ball";
inline constexpr int kBallPoolCopies = 110;

// The brick template of a kind 1 to 25, or an empty view for a kind without one.
std::string_view BrickTemplateName(BrickType type);
// "Item_" followed by the kind's name for kinds 1 to 5, or empty.
std::string ItemTemplateName(ItemType type);
// "folder/name", the key of a pool.
std::string PoolKey(std::string_view folder, std::string_view name);

// The bricks and items a board build is about to take, by template: counted before the build
// so that a pool short of them grows once, between volleys, rather than leaving cells empty.
class BoardUnitNeeds {
 public:
  void AddBrick(BrickType type);  // kinds without a template are not counted
  void AddItem(ItemType type);
  const std::map<std::string, int>& bricks() const { return bricks_; }
  const std::map<std::string, int>& items() const { return items_; }

 private:
  std::map<std::string, int> bricks_, items_;
};

class GameUnitFactory : public Singleton<GameUnitFactory> {
 public:
  std::map<ItemType, std::string> itemNames;

  void Awake() override;

  // Pool filling, once each per run.
  void CreatePool2();
  void CreatePool3();
  void CreatePool4();
  void CreatePool(int m_defaultballsize);
  void DeleteBallObj(int m_defaultballsize);

  // Adds copies (a further CreatePool) to every brick and item pool that has fewer free for
  // the board's `container` than `needs` asks for.
  void MakeRoomFor(const BoardUnitNeeds& needs, const zv::Node* container);

  Brick* CreateRandomBrick(BrickType bricktype_, int level, zv::Vec3 position, bool pos_local,
                           zv::Node* parent, Brick::Callback onBrickScore,
                           Brick::Callback onBrickDestroyRange, int _width, int _height,
                           int16_t _currentline, bool reverse_onoff, bool startani_onoff,
                           zv::Color _beforecolor, bool _active, bool isclassic);
  Brick* CreateBrick(const std::string& brickName, BrickType brickType, int defaultHP,
                     zv::Vec3 position, bool pos_local, zv::Node* parent,
                     Brick::Callback onBrickScore, Brick::Callback onBrickDestroyRange, int _width,
                     int _height, int16_t _currentline, bool reverse_onoff, bool startani_onoff,
                     zv::Color _beforecolor, bool _active, bool isclassic);
  Item* CreateItem(ItemType itemType, zv::Vec3 position, bool pos_local, zv::Node* parent,
                   bool _active);
  Item_Get* CreateItem_Get(const std::string& fileName, zv::Vec3 position, bool pos_local,
                           zv::Node* parent);

  // `rotation` is the ball's world turn in degrees; `_type` and `_firetype` are not used.
  Ball* CreateBall(zv::Vec3 position, float rotation, zv::Node* parent, bool pos_local,
                   int _type = 0, int _firetype = 0);
  Ball* CreateBall_Dummy(zv::Vec3 position, float rotation, zv::Node* parent, bool pos_local,
                         int _type = 0, int _firetype = 0);
  Ball* CreateBall_Refelct(zv::Vec3 position, float rotation, zv::Node* parent, bool pos_local,
                           int _type = 0, int _firetype = 0);
  Ball* CreateBall_Waiting(zv::Vec3 position, float rotation, zv::Node* parent, bool pos_local,
                           int _type = 0, int _firetype = 0);

  VisualEffect* CreateVisualEffect(const std::string& fileName, zv::Vec3 position, bool pos_local,
                                   zv::Node* parent);
  VisualEffect_Effect_Item* CreatePooledObject_Effect_Item(const std::string& fileName,
                                                           zv::Vec3 position, bool pos_local,
                                                           zv::Node* parent);
  NonVisualEffect* CreateNonVisualEffect(const std::string& fileName, zv::Vec3 position,
                                         bool pos_local, zv::Node* parent);
  NonVisualEffect_Effect_Item* CreateNonVisualEffect_Item(const std::string& fileName,
                                                          zv::Vec3 position, bool pos_local,
                                                          zv::Node* parent);
  BrickMissilePlusManager* CreateVisualEffect_BallPlusMissile(const std::string& fileName,
                                                              zv::Vec3 position, bool pos_local,
                                                              zv::Node* parent);
  BrickMissilePlusManager* CreateVisualEffect_BallPlusPass(const std::string& fileName,
                                                           zv::Vec3 position, bool pos_local,
                                                           zv::Node* parent);

  // Keys whose requests came back empty; each is logged the first time.
  static const std::set<std::string>& empty_pool_keys();
  static void ForgetEmptyPoolKeys();

 private:
  // Takes a copy and its unit component of type T, or logs the key once and gives null. Units
  // are turned to `world_rotation`; effects keep the turn the pool gives them.
  template <class T>
  T* Take(UnitPool pool, const char* folder, std::string_view name, zv::Vec3 position,
          bool pos_local, zv::Node* parent, std::optional<float> world_rotation);
  void FillPools(const std::vector<UnitPoolSpec>& specs);
  Ball* TakeBall(std::string_view name, zv::Vec3 position, float rotation, zv::Node* parent,
                 bool pos_local);
};
