/*
 * Fills the unit pools and hands out units from them. Tables turn a brick or item kind into a
 * template name, the spec lists give the copies per template, and FillPools creates them through
 * CurrentUnitPools. Units then come out through Take, which fetches a copy, checks its component
 * and may set its rotation; bricks, items and item icons are also initialised here, while balls
 * and effects are returned as taken. Pools have to be filled before units are asked for, and
 * MakeRoomFor can enlarge them for a particular board.
 */
#include "playfield/units/game_unit_factory.h"

#include <spdlog/spdlog.h>

#include <array>
#include <utility>

#include "platform/engine/node.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick_missile_plus_manager.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"
#include "playfield/units/non_visual_effect.h"
#include "playfield/units/visual_effect.h"
#include "playfield/units/visual_effect_effect_item.h"

namespace {

// One set shared by all factories and built on first use. It remembers which pools have already
// been reported by Take, so that a pool that keeps failing does not flood the log.
std::set<std::string>& EmptyKeys() {
  static std::set<std::string> keys;
  return keys;
}

// ItemTemplateName, the pool list and Awake all read this table, so a kind added here gets its
// template name, its pool and its entry in itemNames together.
constexpr std::array<std::pair<ItemType, const char*>, 5> kItemKinds = {{
    {ItemType::Ball, "Ball"},
    {ItemType::Spread, "Spread"},
    {ItemType::HorizontalDamage, "HorizontalDamage"},
    {ItemType::VerticalDamage, "VerticalDamage"},
    {ItemType::HoriVerticalDamage, "HoriVerticalDamage"},
}};

// Templates of kinds 1 to 25; the digit is the shape (0 square, 1 to 4 the triangles).
constexpr std::array<const char*, 26> kBrickTemplates = {
    "",                       // 0 None
    "Brick0",                 // 1 Normal
    "Brick3",                 // 2 Triangle_RB
    "Brick4",                 // 3 Triangle_LB
    "Brick1",                 // 4 Triangle_LT
    "Brick2",                 // 5 Triangle_RT
    "Brick_HBomb",            // 6
    "Brick_VBomb",            // 7
    "Brick_SBomb",            // 8
    "Brick_HVBomb",           // 9
    "Brick_TurnChange",       // 10
    "Brick0_lock",            // 11 NMNormal
    "Brick3_lock",            // 12 NMTriangle_RB
    "Brick4_lock",            // 13 NMTriangle_LB
    "Brick1_lock",            // 14 NMTriangle_LT
    "Brick2_lock",            // 15 NMTriangle_RT
    "Brick_lock_0",           // 16 NMNormal_ND
    "Brick_lock_3",           // 17 NMTriangle_RB_ND
    "Brick_lock_4",           // 18 NMTriangle_LB_ND
    "Brick_lock_1",           // 19 NMTriangle_LT_ND
    "Brick_lock_2",           // 20 NMTriangle_RT_ND
    "Brick_TurnChange_lock",  // 21 TurnChange_NM
    "Brick_TurnChange",       // 22 TurnChange_Close shares the open kind's template
    "Brick_TurnChange_lock",  // 23 TurnChange_NM_Close
    "Brick0",                 // 24 NormalHp2
    "Brick0",                 // 25 NormalBonus
};

// Nodes store rotation relative to their parent, so the parent's part is taken off: a world
// rotation of 0 under a parent turned by 30 is stored as -30. Without a parent the two are the
// same.
void TurnTo(zv::Node& node, float world_rotation) {
  const zv::Node* parent = node.parent();
  node.set_local_rotation(world_rotation - (parent != nullptr ? parent->rotation() : 0.0f));
}

}  // namespace

// The joined form of folder and name serves for log messages and for the set of reported pools;
// the pools themselves are addressed by the two parts.
std::string PoolKey(std::string_view folder, std::string_view name) {
  std::string key(folder);
  key += '/';
  key += name;
  return key;
}

// The range test guards the array index. Callers read an empty name as "this kind has no template"
// and skip the unit.
std::string_view BrickTemplateName(BrickType type) {
  const int v = ToInt(type);
  if (v < 1 || v > 25) return {};
  return kBrickTemplates[v];
}

// Joins the prefix and the table name, so ItemType::Ball gives "Item_Ball"; a kind that is not in
// the table gives an empty string.
std::string ItemTemplateName(ItemType type) {
  for (const auto& [kind, name] : kItemKinds) {
    if (kind == type) return std::string("Item_") + name;
  }
  return {};
}

// Copies are counted per template, not per kind. Brick0 gets 210 because kinds 1, 24 and 25 share
// it, and each triangle gets 60, which makes 450 plain bricks. The ten locked pools add 100 more,
// and each turn-change template serves both its open-first and its closed-first kind.
std::vector<UnitPoolSpec> BrickAndItemPools() {
  std::vector<UnitPoolSpec> specs;
  for (int i = 0; i <= 4; ++i) {
    const std::string digit = std::to_string(i);
    specs.push_back({kBrickFolder, "Brick" + digit, i == 0 ? 210 : 60, UnitPool::Main});
    specs.push_back({kBrickFolder, "Brick" + digit + "_lock", 10, UnitPool::Main});
    specs.push_back({kBrickFolder, "Brick_lock_" + digit, 10, UnitPool::Main});
  }
  for (const char* bomb : {"Brick_HBomb", "Brick_HVBomb", "Brick_SBomb", "Brick_VBomb"})
    specs.push_back({kBrickFolder, bomb, 20, UnitPool::Main});
  specs.push_back({kBrickFolder, "Brick_TurnChange", 50, UnitPool::Main});
  specs.push_back({kBrickFolder, "Brick_TurnChange_lock", 20, UnitPool::Main});
  for (const auto& [kind, name] : kItemKinds)
    specs.push_back(
        {kItemFolder, ItemTemplateName(kind), kind == ItemType::Ball ? 30 : 40, UnitPool::Main});
  return specs;
}

// The pool in a row has to match the one its taker asks for. CreatePooledObject_Effect_Item
// searches EffectItem and CreateVisualEffect searches Main, so a template moved to the other pool
// would no longer be found by its old caller.
std::vector<UnitPoolSpec> IconBallAndEffectPools() {
  return {
      {kItemFolder, "Item_Ball_Get", 30, UnitPool::Main},
      {kBallFolder, "ball_firstdown", 2, UnitPool::Ball},
      {kBallFolder, "ball_refelct", 2, UnitPool::Ball},
      {kBallFolder, "ball_waiting", 2, UnitPool::Ball},
      {kEffectFolder, "Bomb", 20, UnitPool::EffectItem},
      {kEffectFolder, "Star_01_Anim_03", 3, UnitPool::Main},
      {kEffectFolder, "item_whole_atk", 3, UnitPool::Main},
      {kEffectFolder, "Block_X", 20, UnitPool::EffectItem},
      {kEffectFolder, "Block_Y", 20, UnitPool::EffectItem},
      {kEffectFolder, "item_missileplus", 2, UnitPool::Main},
      {kEffectFolder, "item_turncancel", 2, UnitPool::Main},
      {kEffectFolder, "ingame_fx_start", 2, UnitPool::Main},
      {kEffectFolder, "brick_missileplus", 2, UnitPool::Main},
      {kEffectFolder, "brick_pass", 2, UnitPool::Main},
      {kEffectFolder, "Block_3bomb", 3, UnitPool::Main},
  };
}

std::vector<UnitPoolSpec> HitBurstPools() {
  return {{kEffectFolder, "bricks_hit_02", 100, UnitPool::EffectItem}};
}

const std::set<std::string>& GameUnitFactory::empty_pool_keys() {
  return EmptyKeys();
}

// After this, a pool that still fails is reported once more.
void GameUnitFactory::ForgetEmptyPoolKeys() {
  EmptyKeys().clear();
}

// CreateItem looks names up in this map and refuses kinds it lacks, so Awake has to run before the
// first item is made.
void GameUnitFactory::Awake() {
  itemNames.clear();
  for (const auto& [kind, name] : kItemKinds) itemNames[kind] = ItemTemplateName(kind);
}

void GameUnitFactory::FillPools(const std::vector<UnitPoolSpec>& specs) {
  UnitPoolAccess* pools = CurrentUnitPools();
  for (const auto& spec : specs) {
    // A missing template is logged and the loop goes on, so one bad entry does not cost the
    // remaining pools.
    if (!pools->CreatePool(spec.pool, spec.folder, spec.name, spec.copies))
      spdlog::error("unit template \"{}\" is missing: its pool stays empty",
                    PoolKey(spec.folder, spec.name));
  }
}

void GameUnitFactory::CreatePool2() {
  FillPools(BrickAndItemPools());
}

void GameUnitFactory::CreatePool3() {
  FillPools(IconBallAndEffectPools());
}

void GameUnitFactory::CreatePool4() {
  FillPools(HitBurstPools());
}

// The size argument has no effect: one template serves all ball sizes, with a fixed number of
// copies.
void GameUnitFactory::CreatePool(int /*m_defaultballsize*/) {
  FillPools({{kBallFolder, kBallTemplate, kBallPoolCopies, UnitPool::Ball}});
}

void GameUnitFactory::DeleteBallObj(int /*m_defaultballsize*/) {
  CurrentUnitPools()->DeleteObject(UnitPool::Ball, kBallFolder, kBallTemplate);
  // Forgetting the key along with the pool lets a later failure of a newly made ball pool be
  // reported again.
  EmptyKeys().erase(PoolKey(kBallFolder, kBallTemplate));
}

// Needs are added up per template: one brick each of kinds 1, 24 and 25 makes three of "Brick0".
// Kinds without a template are not counted.
void BoardUnitNeeds::AddBrick(BrickType type) {
  if (const std::string_view name = BrickTemplateName(type); !name.empty())
    ++bricks_[std::string(name)];
}

void BoardUnitNeeds::AddItem(ItemType type) {
  if (std::string name = ItemTemplateName(type); !name.empty()) ++items_[std::move(name)];
}

// Compares what the board wants with the copies still free and creates only the difference: 230
// wanted with 210 free adds 20. It covers bricks and items in the main pool; ball and effect pools
// keep their size.
void GameUnitFactory::MakeRoomFor(const BoardUnitNeeds& needs, const zv::Node* container) {
  UnitPoolAccess* pools = CurrentUnitPools();
  auto grow = [&](const char* folder, const std::map<std::string, int>& wanted) {
    for (const auto& [name, count] : wanted) {
      const int missing = count - pools->FreeCount(UnitPool::Main, folder, name, container);
      // A pool with enough free copies is left alone; it is never shrunk.
      if (missing <= 0) continue;
      if (pools->CreatePool(UnitPool::Main, folder, name, missing))
        spdlog::info("pool \"{}\" grows by {} copies for the board", PoolKey(folder, name),
                     missing);
    }
  };
  grow(kBrickFolder, needs.bricks());
  grow(kItemFolder, needs.items());
}

// The common path for taking a unit. It returns null for an empty name, for a pool that gives no
// copy and for a copy without a T component, so callers must test the result before using it. An
// empty world_rotation leaves the rotation as the pool delivered it.
template <class T>
T* GameUnitFactory::Take(UnitPool pool, const char* folder, std::string_view name,
                         zv::Vec3 position, bool pos_local, zv::Node* parent,
                         std::optional<float> world_rotation) {
  zv::Node* copy =
      name.empty() ? nullptr
                   : CurrentUnitPools()->GetObject(pool, folder, name, position, pos_local, parent);
  T* unit = copy != nullptr ? copy->GetComponent<T>() : nullptr;
  if (unit == nullptr) {
    const std::string key = PoolKey(folder, name);
    // The insert succeeds only for a key not yet in the set, so the message appears at the first
    // failure and later ones stay silent until the key is removed.
    if (EmptyKeys().insert(key).second) {
      if (copy == nullptr)
        spdlog::warn("pool \"{}\" gave no copy (none free, or no such pool): the unit is left out",
                     key);
      else
        spdlog::error("a copy from pool \"{}\" has no unit component: the unit is left out", key);
    }
    // The copy was already taken from the pool, so it has to go back; otherwise each failed call
    // would use up one more.
    if (copy != nullptr) ReleaseUnit(pool, *copy);
    return nullptr;
  }
  // Turning comes after GetObject has been given the parent, because TurnTo subtracts the rotation
  // of the parent the node has at that moment.
  if (world_rotation) TurnTo(*copy, *world_rotation);
  return unit;
}

// Nothing is drawn by chance: the kind alone decides the template, and level is passed on as the
// hit points. Width and height are dropped and go on as 0, which has no effect because
// Brick::Initialize ignores them.
Brick* GameUnitFactory::CreateRandomBrick(BrickType bricktype_, int level, zv::Vec3 position,
                                          bool pos_local, zv::Node* parent,
                                          Brick::Callback onBrickScore,
                                          Brick::Callback onBrickDestroyRange, int /*_width*/,
                                          int /*_height*/, int16_t _currentline, bool reverse_onoff,
                                          bool startani_onoff, zv::Color _beforecolor, bool _active,
                                          bool isclassic) {
  const std::string_view name = BrickTemplateName(bricktype_);
  if (name.empty()) return nullptr;  // a kind without a template gives no brick
  return CreateBrick(std::string(name), bricktype_, level, position, pos_local, parent,
                     std::move(onBrickScore), std::move(onBrickDestroyRange), 0, 0, _currentline,
                     reverse_onoff, startani_onoff, _beforecolor, _active, isclassic);
}

// Name and kind are separate inputs: the name picks the template with its shape, the kind decides
// hits and colouring. "Brick0" can therefore become a Normal or a NormalHp2 brick.
Brick* GameUnitFactory::CreateBrick(const std::string& brickName, BrickType brickType,
                                    int defaultHP, zv::Vec3 position, bool pos_local,
                                    zv::Node* parent, Brick::Callback onBrickScore,
                                    Brick::Callback onBrickDestroyRange, int _width, int _height,
                                    int16_t _currentline, bool reverse_onoff, bool startani_onoff,
                                    zv::Color _beforecolor, bool _active, bool isclassic) {
  Brick* brick =
      Take<Brick>(UnitPool::Main, kBrickFolder, brickName, position, pos_local, parent, 0.0f);
  if (brick == nullptr) return nullptr;
  // A pooled copy may still carry the state of its last use, so it is reset before anyone else
  // sees it. The callbacks are moved into the brick and replace the old ones.
  brick->Initialize(defaultHP, brickType, std::move(onBrickScore), std::move(onBrickDestroyRange),
                    _width, _height, _currentline, reverse_onoff, startani_onoff, _beforecolor,
                    _active, isclassic);
  return brick;
}

Item* GameUnitFactory::CreateItem(ItemType itemType, zv::Vec3 position, bool pos_local,
                                  zv::Node* parent, bool _active) {
  // The search uses the map filled by Awake, so an unknown kind is logged and refused before a
  // pool is touched.
  auto it = itemNames.find(itemType);
  if (it == itemNames.end()) {
    spdlog::error("no item template for item kind {}", static_cast<int>(itemType));
    return nullptr;
  }
  Item* item =
      Take<Item>(UnitPool::Main, kItemFolder, it->second, position, pos_local, parent, 0.0f);
  if (item == nullptr) return nullptr;
  item->Initialize(itemType, _active);
  return item;
}

// The caller names the template here, and the rotation is left as it comes. The only such template
// in the pool lists above is "Item_Ball_Get".
Item_Get* GameUnitFactory::CreateItem_Get(const std::string& fileName, zv::Vec3 position,
                                          bool pos_local, zv::Node* parent) {
  Item_Get* icon = Take<Item_Get>(UnitPool::Main, kItemFolder, fileName, position, pos_local,
                                  parent, std::nullopt);
  if (icon == nullptr) return nullptr;
  icon->Initialize();
  return icon;
}

// Shared by the four ball makers below, which differ only in the template name. The rotation is a
// world value, and the ball gets no further setup here, so size, sprite and motion are up to the
// caller.
Ball* GameUnitFactory::TakeBall(std::string_view name, zv::Vec3 position, float rotation,
                                zv::Node* parent, bool pos_local) {
  return Take<Ball>(UnitPool::Ball, kBallFolder, name, position, pos_local, parent, rotation);
}

// The two unnamed numbers are ignored, here as in the three variants that follow.
Ball* GameUnitFactory::CreateBall(zv::Vec3 position, float rotation, zv::Node* parent,
                                  bool pos_local, int, int) {
  return TakeBall(kBallTemplate, position, rotation, parent, pos_local);
}

Ball* GameUnitFactory::CreateBall_Dummy(zv::Vec3 position, float rotation, zv::Node* parent,
                                        bool pos_local, int, int) {
  // Only two copies of this template are made by CreatePool3, and the same holds for the two
  // below, so further requests return null until one is released or the pool grows.
  return TakeBall("ball_firstdown", position, rotation, parent, pos_local);
}

Ball* GameUnitFactory::CreateBall_Refelct(zv::Vec3 position, float rotation, zv::Node* parent,
                                          bool pos_local, int, int) {
  return TakeBall("ball_refelct", position, rotation, parent, pos_local);
}

Ball* GameUnitFactory::CreateBall_Waiting(zv::Vec3 position, float rotation, zv::Node* parent,
                                          bool pos_local, int, int) {
  return TakeBall("ball_waiting", position, rotation, parent, pos_local);
}

// Takes from the main pool, so the result has to be released to that same pool. The Effect_Item
// variant below uses the EffectItem pool instead.
VisualEffect* GameUnitFactory::CreateVisualEffect(const std::string& fileName, zv::Vec3 position,
                                                  bool pos_local, zv::Node* parent) {
  return Take<VisualEffect>(UnitPool::Main, kEffectFolder, fileName, position, pos_local, parent,
                            std::nullopt);
}

VisualEffect_Effect_Item* GameUnitFactory::CreatePooledObject_Effect_Item(
    const std::string& fileName, zv::Vec3 position, bool pos_local, zv::Node* parent) {
  return Take<VisualEffect_Effect_Item>(UnitPool::EffectItem, kEffectFolder, fileName, position,
                                        pos_local, parent, std::nullopt);
}

// Same path as the visual effects, but the copy must carry a NonVisualEffect component; a template
// of the other sort is put back and gives null.
NonVisualEffect* GameUnitFactory::CreateNonVisualEffect(const std::string& fileName,
                                                        zv::Vec3 position, bool pos_local,
                                                        zv::Node* parent) {
  return Take<NonVisualEffect>(UnitPool::Main, kEffectFolder, fileName, position, pos_local, parent,
                               std::nullopt);
}

NonVisualEffect_Effect_Item* GameUnitFactory::CreateNonVisualEffect_Item(
    const std::string& fileName, zv::Vec3 position, bool pos_local, zv::Node* parent) {
  return Take<NonVisualEffect_Effect_Item>(UnitPool::EffectItem, kEffectFolder, fileName, position,
                                           pos_local, parent, std::nullopt);
}

BrickMissilePlusManager* GameUnitFactory::CreateVisualEffect_BallPlusMissile(
    const std::string& fileName, zv::Vec3 position, bool pos_local, zv::Node* parent) {
  return Take<BrickMissilePlusManager>(UnitPool::Main, kEffectFolder, fileName, position, pos_local,
                                       parent, std::nullopt);
}

// Both effects share one component and one pool, so only the file name tells them apart.
BrickMissilePlusManager* GameUnitFactory::CreateVisualEffect_BallPlusPass(
    const std::string& fileName, zv::Vec3 position, bool pos_local, zv::Node* parent) {
  return CreateVisualEffect_BallPlusMissile(fileName, position, pos_local, parent);
}
