/*
 * Builds a play board in an engine of its own and drives it frame by frame. The constructor
 * registers types and layers, sets the account and the unit pools, lays out the nodes in
 * BuildScene and then points the game's fields at them in BindGame, which finds them by name. From
 * then on each engine step reaches the game through VolleyDriver::Update, and RunRoutine steps
 * frames until a routine of the game has ended. BuildStage has to come before StepStage, because
 * it is what reads the map into the cache. Account, factory, map cache, unit hooks and
 * Game::instance live outside the rig, so two rigs alive at once would share them.
 */
#include "tools/volleysim/board_rig.h"

#include <chrono>
#include <cstdlib>

#include "core/account.h"
#include "core/object_pool_manager.h"
#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_system.h"
#include "playfield/stage/stage_map_cache.h"
#include "playfield/stage/world_scale.h"
#include "playfield/units/brick.h"
#include "playfield/units/character.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/item.h"
#include "playfield/units/playfield_components.h"
#include "playfield/units/unit_hooks.h"
#include "playfield/units/unit_pools.h"

namespace {

constexpr zv::Vec2 kBoardAt{0.0f, 100.0f};
// Column 0 has its centre at -334 + 14 = -320, which is 32 from the left face. The 704 units
// between the side faces hold eleven cells of 64, the last centred at 320.
constexpr zv::Vec2 kContainerAt{-334.0f, 320.0f};
constexpr float kLeftFace = -352.0f, kRightFace = 352.0f, kTopFace = 266.0f;
constexpr int kBrickLayer = 8, kWallLayer = 9;

zv::Node* Child(zv::Node* parent, const char* name, zv::Vec2 at = {}) {
  zv::Node* n = parent->CreateChild(name);
  n->set_local_position({at.x, at.y, 0.0f});
  return n;
}

void Paint(zv::Node* node, float w, float h, zv::Color c, int depth) {
  auto* s = node->AddComponent<zv::Sprite>();
  s->sprite_name = "ui_white";
  s->width = w;
  s->height = h;
  s->color = c;
  s->depth = depth;
}

// A wall piece: its parent names the wall, the piece itself is "Sprite" tagged "Wall".
void WallPiece(zv::Node* walls, const char* name, zv::Vec2 at, zv::Vec2 size, zv::Vec2 offset) {
  zv::Node* wall = Child(walls, name, at);
  zv::Node* piece = Child(wall, "Sprite");
  piece->tag = "Wall";
  piece->layer = kWallLayer;
  auto* box = piece->AddComponent<zv::BoxCollider2D>();
  box->size = size;
  box->offset = offset;
  box->RebuildShape();
}

}  // namespace

std::vector<std::filesystem::path> DefaultBoardResourceRoots() {
  // A set variable replaces both built-in directories rather than adding to them; an empty one
  // counts as unset.
  if (const char* dir = std::getenv("ZENTROVALLE_RESOURCES"); dir != nullptr && dir[0] != '\0')
    return {std::filesystem::path(dir)};
#if defined(ZV_VOLLEYSIM_BINARY_DIR) && defined(ZV_VOLLEYSIM_SOURCE_DIR)
  return {std::filesystem::path(ZV_VOLLEYSIM_BINARY_DIR) / "resources",
          std::filesystem::path(ZV_VOLLEYSIM_SOURCE_DIR) / "resources"};
#else
  return {};
#endif
}

// The seed is read from options_, as the parameter has been moved from by then. This relies on
// options_ being declared before random_ in the class, since members are initialised in that
// order.
BoardRig::BoardRig(BoardRigOptions options) : options_(std::move(options)), random_(options_.seed) {
  zv::EngineOptions engine_options;
  engine_options.resource_roots =
      options_.resource_roots.empty() ? DefaultBoardResourceRoots() : options_.resource_roots;
  engine_ = std::make_unique<zv::Engine>(engine_options);
  auto& types = engine_->component_types();
  zv::RegisterUiComponents(types);
  zv::RegisterPhysicsComponents(types);
  RegisterPlayfieldComponents(types);
  types.Register<PooledObject>("PooledObject");
  // BindGame asks for collision masks by these names, so the layers are defined before it runs.
  engine_->layers().Define(kBrickLayer, "Brick");
  engine_->layers().Define(kWallLayer, "Wall");
  // Without draw, renderer_ and ui_ stay null, nothing is painted, and SavePng returns false.
  if (options_.draw) {
    renderer_ = zv::Renderer::CreateOffscreen();
    ui_ = std::make_unique<zv::UiSystem>(*engine_, renderer_.get());
    ui_->clear_color = {0.06f, 0.07f, 0.12f, 1.0f};
    engine_->set_renderer(ui_.get());
  }
  // Pools and hooks are reached through free functions and outlast a rig, so what an earlier one
  // left is replaced before new units are made.
  SetUnitPools(nullptr);
  CurrentUnitHooks() = {};

  Account& account = *Account::Instance();
  // The account is a singleton as well: all three values are written each time, so none carries
  // over from a rig with other options.
  account.m_use_millile = options_.ball_code;
  account._gamemode = options_.game_mode;
  account.m_state_brickpass_possible = options_.brick_pass;

  GameUnitFactory& factory = *GameUnitFactory::Instance();
  factory.CreatePool2();
  factory.CreatePool3();
  factory.CreatePool4();
  factory.CreatePool(options_.ball_code);

  // The order matters, because BindGame looks up by path the nodes BuildScene creates.
  BuildScene();
  BindGame();
}

// Takes things down against the order of construction: the engine lets go of the UI system before
// that is destroyed, and the UI system, built on the engine, goes before it. Resetting the engine
// in the body also destroys the game while random_, to which it holds a pointer, still exists;
// member order alone would destroy random_ first.
BoardRig::~BoardRig() {
  if (engine_ != nullptr) engine_->set_renderer(nullptr);
  CurrentUnitHooks() = {};
  // A newer rig may have put its own game there, and that one must stay.
  if (Game::instance == game_) Game::instance = nullptr;
  ui_.reset();
  engine_.reset();
}

// Node names and nesting are a contract with BindGame, whose paths spell them out. A node renamed
// or moved here has to be changed there too.
void BoardRig::BuildScene() {
  zv::Scene& scene = engine_->scenes().active();
  zv::Node* root = scene.CreateRoot("Game");
  game_ = root->AddComponent<BoardGame>();
  driver_ = root->AddComponent<VolleyDriver>();
  driver_->game = game_;

  zv::Node* panel = Child(root, "Panel_Game");
  // Everything below the panel is laid out in UI units, and this scale alone turns them into world
  // units: the right face at 352 lies at 352 / 640 = 0.55.
  panel->set_local_scale({kWorldUnitsPerUiUnit, kWorldUnitsPerUiUnit, kWorldUnitsPerUiUnit});
  panel->AddComponent<zv::UiRoot>();
  zv::Node* anchor = Child(panel, "Anchor_Center");
  zv::Node* board = Child(anchor, "Board", kBoardAt);
  if (options_.draw) {
    zv::Node* well = Child(board, "Well", {0.0f, (kTopFace + -568.0f) * 0.5f});
    Paint(well, kRightFace - kLeftFace, kTopFace + 568.0f, {0.11f, 0.13f, 0.21f, 1.0f}, -10);
  }

  // The offset of the containers is split over two levels, y on the inner BrickBoard and x on its
  // children. It adds up to kContainerAt, the place the wall container gets in one step, so both
  // share one cell grid.
  zv::Node* brick_cover = Child(board, "BrickBoard");
  zv::Node* brick_board = Child(brick_cover, "BrickBoard", {0.0f, kContainerAt.y});
  Child(brick_board, "BrickContainer", {kContainerAt.x, 0.0f});
  Child(brick_board, "ItemContainer", {kContainerAt.x, 0.0f});
  zv::Node* wall_cover = Child(board, "WallContainer");
  Child(wall_cover, "WallContainer", kContainerAt);

  zv::Node* walls = Child(board, "Wall");
  // Each node stands on the wall's inner face and the offset pushes the 200-unit box outwards: the
  // left box covers x from -552 to -352. The top box, 1000 wide, overlaps both side boxes, so the
  // corners have no gap.
  WallPiece(walls, "Wall_Left", {kLeftFace, -150.0f}, {200.0f, 1600.0f}, {-100.0f, 0.0f});
  WallPiece(walls, "Wall_Right", {kRightFace, -150.0f}, {200.0f, 1600.0f}, {100.0f, 0.0f});
  WallPiece(walls, "Wall_Top", {0.0f, kTopFace}, {1000.0f, 200.0f}, {0.0f, 100.0f});
  Child(walls, "Wall_Bottom", {0.0f, -568.0f});
  if (options_.draw) {
    zv::Node* edges = Child(board, "Edges");
    const zv::Color edge{0.36f, 0.42f, 0.62f, 1.0f};
    // Strips are 6 wide and centred 3 outside the face, so the left one spans -358 to -352 and
    // covers none of the play area.
    Paint(Child(edges, "Left", {kLeftFace - 3.0f, -150.0f}), 6.0f, 840.0f, edge, 5);
    Paint(Child(edges, "Right", {kRightFace + 3.0f, -150.0f}), 6.0f, 840.0f, edge, 5);
    Paint(Child(edges, "Top", {0.0f, kTopFace + 3.0f}), 710.0f, 6.0f, edge, 5);
    Paint(Child(edges, "Floor", {0.0f, -574.0f}), 710.0f, 6.0f, edge, 5);
  }

  zv::Node* warning = Child(board, "WarningPosition", {0.0f, -470.0f});
  warning->SetActive(false);
  zv::Node* balls = Child(board, "BallContainer", {0.0f, -568.0f});
  balls->AddComponent<zv::UiRoot>()->depth = 20;
  zv::Node* launcher = Child(board, "Character", {0.0f, -568.0f});
  zv::Node* weapon = Child(launcher, "Weapon");
  zv::Node* muzzle = Child(weapon, "Muzzle");
  Child(muzzle, "Dot", {0.0f, 18.0f})->AddComponent<zv::Sprite>()->pivot = {0.5f, 0.0f};
  Child(muzzle, "Dot2")->AddComponent<zv::Sprite>()->pivot = {0.5f, 0.0f};
  Child(muzzle, "refelct");

  // The lines from Warningline to LastLine2 follow the 64-unit rows. LastLine, LastLine1 and
  // LastLine2 are the row centres -534, -470 and -406, while Deadline at -502 is the border
  // between the lowest two.
  Child(board, "StartLine", {0.0f, 266.0f});
  Child(board, "Warningline", {0.0f, -374.0f});
  Child(board, "Deadline", {0.0f, -502.0f});
  Child(board, "LastLine", {0.0f, -534.0f});
  Child(board, "LastLine1", {0.0f, -470.0f});
  Child(board, "LastLine2", {0.0f, -406.0f});
  Child(board, "Item_Ball_Get_Line", {0.0f, -520.0f});
  // These are row borders, from -182 for PassLine2 up to -182 + 64 * 6 = 202 for PassLine8.
  for (int k = 2; k <= 8; ++k) {
    const std::string name = "PassLine" + std::to_string(k);
    Child(board, name.c_str(), {0.0f, -182.0f + 64.0f * static_cast<float>(k - 2)});
  }
  zv::Node* save = Child(board, "SaveStart");
  // Centres of the first column, counted from the top: row 1 at 234, half a cell below the top
  // face, and row 13 at -534.
  for (int row = 1; row <= 13; ++row) {
    const std::string name = std::to_string(row) + "_1";
    Child(save, name.c_str(),
          {kContainerAt.x + 14.0f, 234.0f - 64.0f * static_cast<float>(row - 1)});
  }
  Child(anchor, "Panel_temp");
}

// Fills by hand the fields the methods driven by the rig work with, since BoardGame's lifecycle
// overrides are empty. Lookups are used without a null check, so every path has to exist.
void BoardRig::BindGame() {
  Game& g = *game_;
  Game::instance = game_;
  // The game draws from the rig's own generator, which makes a run depend on the seed in the
  // options.
  g.m_random = &random_;
  g._gamemode = options_.game_mode;
  zv::Node* root = g.node();
  g._anchor_center = root->Find("Panel_Game/Anchor_Center");
  g.board = g._anchor_center->Find("Board");
  zv::Node* b = g.board;
  g.ballContainer = b->Find("BallContainer")->GetComponent<zv::UiRoot>();
  g.brickBoard = b->Find("BrickBoard/BrickBoard");
  g.brickContainer = g.brickBoard->Find("BrickContainer");
  g.itemContainer = g.brickBoard->Find("ItemContainer");
  g.wallContainer = b->Find("WallContainer/WallContainer");
  g.WallsContainer = b->Find("Wall");
  g.WarningPosition = b->Find("WarningPosition");
  g.warningline_tf = b->Find("Warningline");
  g.lastline_tf = b->Find("Deadline");
  g.blockstartline = b->Find("StartLine");
  g.m_LastLine = b->Find("LastLine");
  g.m_LastLine1 = b->Find("LastLine1");
  g.m_LastLine2 = b->Find("LastLine2");
  for (int k = 2; k <= 8; ++k)
    g.m_PassLine[static_cast<size_t>(k)] = b->Find("PassLine" + std::to_string(k));
  // Row 1 is kept in a different array from the rest, hence the start at 2 and the separate line
  // below.
  for (int row = 2; row <= 13; ++row)
    g.m_savestart_pos_col1[static_cast<size_t>(row)] =
        b->Find("SaveStart/" + std::to_string(row) + "_1");
  g.m_savestart_pos_1[1] = b->Find("SaveStart/1_1");
  g.m_Item_Ball_Get_Line = b->Find("Item_Ball_Get_Line");
  g.character = b->Find("Character")->AddComponent<Character>();
  g.weapon = b->Find("Character/Weapon");
  g.muzzle = g.weapon->Find("Muzzle");
  g.muzzleDot = g.muzzle->Find("Dot");
  g.muzzleDot2 = g.muzzle->Find("Dot2");
  g.muzzleDotSprite = g.muzzleDot->GetComponent<zv::Sprite>();
  g.muzzleDot2Sprite = g.muzzleDot2->GetComponent<zv::Sprite>();
  g.muzzle_refelct = g.muzzle->Find("refelct");
  g._temppanel = g._anchor_center->Find("Panel_temp");

  // Screen fit of a 720 × 1280 screen: a cell is 0.1 world units high.
  g.fX = g.fY = g.fY_Reverse = 1.0f;
  g.fTemp = 1280.0f;
  g.change_maxY = 640.0f;
  // 64 / 640 = 0.1, the height of one row in world units.
  g.movetick_y = 64.0f / g.change_maxY;
  g.muzzleDotScaleFactor = 2150.0f;
  const auto& layers = engine_->layers();
  // The first two masks take in walls and bricks, the third bricks only.
  g.muzzleCollisionLayerMask = layers.GetMask("Wall") | layers.GetMask("Brick");
  g.muzzleCollisionLayerMask2 = g.muzzleCollisionLayerMask;
  g.muzzleCollisionLayerMask3 = layers.GetMask("Brick");
  g.brickPosition = g.brickContainer->position();
  g.checkvalue_1f = b->Find("Wall/Wall_Right")->position().x * g.movemax_1 / 350.0f;
  g.gameSpeed = 1.0f;
  g.current_stage = 1;
  g.starcount = 0;
  // These come last so that they find the nodes, layers and scale values already set.
  g.Initialize_Ball();
  g.ChangeBallSize();
  g.ChangeLayer();
}

void VolleyDriver::Update() {
  // The component exists for a moment before BuildScene gives it its game.
  if (game == nullptr) return;
  const auto start = std::chrono::steady_clock::now();
  game->StepVolley(observer);
  // Only the volley's own work is timed, not rendering or other components. The sum is never
  // reset, so a caller takes the difference of two readings.
  seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

zv::Node* BoardRig::board() const {
  return game_->board;
}

void BoardRig::Step(int frames) {
  // Each frame advances by the same fixed delta, whatever the real time, so results do not depend
  // on the speed of the machine.
  for (int i = 0; i < frames; ++i) engine_->Step(zv::Time::kLogicDelta);
}

bool BoardRig::RunRoutine(zv::Routine routine, int frame_cap) {
  bool done = false;
  // The lambda captures nothing and takes the routine by value: parameters are kept in the
  // coroutine's frame across suspensions, whereas captures would stay in the lambda object.
  auto wrapper = [](zv::Routine inner, bool& flag) -> zv::Routine {
    co_await std::move(inner);
    flag = true;
  };
  game_->StartRoutine(wrapper(std::move(routine), done));
  // The flag is tested before each step and returned after the last, so a routine that ends in the
  // final allowed frame still counts. The default cap of 3600 frames is one minute of game time.
  for (int frame = 0; !done && frame < frame_cap; ++frame) Step();
  return done;
}

bool BoardRig::BuildStage(const std::string& map_id) {
  StageMapCache::Instance()->ReadFile(map_id);
  // An unreadable map is turned away before any routine starts or the game's fields are touched.
  if (StageMapCache::Instance()->GetMap(map_id) == nullptr) return false;
  Game& g = *game_;
  g.start_stage = false;
  g.stage_lastcreateblockcount = 0;
  if (!RunRoutine(g.CreateStage(map_id, true, false))) return false;
  // As the scene does before the first frame: the warning and the colour tiers.
  g.RefreshWarning(true, false, false, true);
  g.ChangeColorBlock(true, false, true, false);
  return !g.m_stage_build_failed;
}

bool BoardRig::StepStage(const std::string& map_id) {
  // The map is not read again. The failure flag is consulted only once the routine has run to its
  // end.
  return RunRoutine(game_->CreateStage(map_id, true, false)) && !game_->m_stage_build_failed;
}

bool BoardRig::SavePng(const std::filesystem::path& path) {
  return renderer_ != nullptr && renderer_->SavePng(path);
}

// Places a brick by cell, with rows counted upwards. Row 6 has local y 64 * 6 - 470 = -86, which
// is 234 on the board and touches the top face. Locked kinds go to the wall container, which has
// the same origin, so the same cell gives the same place.
Brick* BoardRig::PutBrick(BrickType type, int hp, int column, int row) {
  Game& g = *game_;
  zv::Node* parent = IsLockedKind(type) ? g.wallContainer : g.brickContainer;
  const zv::Vec3 at{BRICK_WIDTH * static_cast<float>(column) + 14.0f,
                    BRICK_HEIGHT * static_cast<float>(row) - 470.0f, 0.0f};
  return GameUnitFactory::Instance()->CreateRandomBrick(
      type, hp, at, true, parent, [&g](Brick& b) { g.OnBrickScore(b); },
      [&g](Brick& b) { g.OnBrickDestroyRange(b); }, 1, 1, static_cast<int16_t>(row + 1), false,
      false, {0.0f, 0.0f, 0.0f, 0.0f}, true, false);
}

Item* BoardRig::PutItem(ItemType type, int column, int row) {
  const zv::Vec3 at{BRICK_WIDTH * static_cast<float>(column) + 14.0f,
                    BRICK_HEIGHT * static_cast<float>(row) - 470.0f, 0.0f};
  return GameUnitFactory::Instance()->CreateItem(type, at, true, game_->itemContainer, true);
}

zv::Vec3 BoardRig::CellWorld(int column, int row) const {
  // Goes through the container's transform, so the answer follows the container when it moves. At
  // its starting place, column 0 of row 6 is at world (-0.5, 0.521875).
  return game_->brickContainer->TransformPoint({BRICK_WIDTH * static_cast<float>(column) + 14.0f,
                                                BRICK_HEIGHT * static_cast<float>(row) - 470.0f,
                                                0.0f});
}
