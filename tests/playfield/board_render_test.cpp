// Draws a board with every brick kind and item from the templates, offscreen, checks colours
// at probe points and saves the picture (board_kinds.png in the build tree).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_system.h"
#include "playfield/stage/board_geometry.h"
#include "playfield/stage/world_scale.h"
#include "playfield/units/ball.h"
#include "playfield/units/brick.h"
#include "playfield/units/brick_colors.h"
#include "playfield/units/item.h"
#include "playfield/units/item_get.h"
#include "playfield/units/visual_effect_effect_item.h"
#include "unit_fixture.h"

namespace {

// The board is centred on the screen: cells sit at 64·c + 14, 64·r − 470 in their container.
constexpr zv::Vec2 kContainerOffset{-334.0f, 30.0f};

zv::Vec2 CellCenter(int column, int row) {
  return CellLocalPosition(column, row) + kContainerOffset;
}

class BoardRender : public UnitTest {
 protected:
  BoardRender() {
    renderer_ = zv::Renderer::CreateOffscreen();
    ui_ = std::make_unique<zv::UiSystem>(engine_, renderer_.get());
    engine_.set_renderer(ui_.get());
    ui_->clear_color = {0.07f, 0.09f, 0.14f, 1.0f};

    // As in the play scene: the root scales UI units to world units.
    root_ = engine_.scenes().active().CreateRoot("Panel_Game");
    root_->set_local_scale({kWorldUnitsPerUiUnit, kWorldUnitsPerUiUnit, 1});
    root_->AddComponent<zv::UiRoot>();
    zv::Node* back = root_->CreateChild("BrickBoard");
    auto* backdrop = back->AddComponent<zv::Sprite>();
    backdrop->sprite_name = "";
    container_ = root_->CreateChild("BrickContainer");
    container_->set_local_position({kContainerOffset.x, kContainerOffset.y, 0});
    factory().CreatePool2();
    factory().CreatePool3();
    factory().CreatePool(1);
  }
  ~BoardRender() override { engine_.set_renderer(nullptr); }

  Brick* Put(BrickType type, int hp, int column, int row, bool tiers = true) {
    Brick* b = factory().CreateRandomBrick(
        type, hp, {CellLocalPosition(column, row).x, CellLocalPosition(column, row).y, 0}, true,
        container_, nullptr, nullptr, 0, 0, static_cast<int16_t>(row + 1), false, false,
        {0, 0, 0, 0}, true, false);
    EXPECT_NE(b, nullptr) << ToInt(type);
    if (b != nullptr && tiers) b->ChangeBlock(10, 20, 30, 40, 50, 60, 70, 80, true, 0, true, false);
    return b;
  }
  Item* PutItem(ItemType type, int column, int row) {
    const zv::Vec2 p = CellLocalPosition(column, row);
    Item* item = factory().CreateItem(type, {p.x, p.y, 0}, true, container_, true);
    EXPECT_NE(item, nullptr) << static_cast<int>(type);
    return item;
  }

  std::unique_ptr<zv::Renderer> renderer_;
  std::unique_ptr<zv::UiSystem> ui_;
  zv::Node* root_ = nullptr;
  zv::Node* container_ = nullptr;
};

bool Near(SDL_Color got, zv::Color want, int tolerance) {
  auto c = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return std::abs(got.r - c(want.r)) <= tolerance && std::abs(got.g - c(want.g)) <= tolerance &&
         std::abs(got.b - c(want.b)) <= tolerance;
}

TEST_F(BoardRender, EveryBrickKindAndItemDrawsFromItsTemplate) {
  // Row 12: the eight tiers, then the two square variants and an open shutter.
  const int tier_hp[] = {5, 15, 25, 35, 45, 55, 65, 75};
  for (int i = 0; i < 8; ++i) Put(BrickType::Normal, tier_hp[i], i, 12);
  Put(BrickType::NormalHp2, 2, 8, 12);
  Put(BrickType::NormalBonus, 12, 9, 12);
  Put(BrickType::TurnChange, 30, 10, 12);
  // Row 11: the four triangles, the four bombs, a closed shutter.
  const BrickType triangles[] = {BrickType::Triangle_RB, BrickType::Triangle_LB,
                                 BrickType::Triangle_LT, BrickType::Triangle_RT};
  for (int i = 0; i < 4; ++i) Put(triangles[i], 18 + 14 * i, i, 11);
  const BrickType bombs[] = {BrickType::HorizontalBomb, BrickType::VerticalBomb,
                             BrickType::SurroundBomb, BrickType::HoriVerticalBomb};
  for (int i = 0; i < 4; ++i) Put(bombs[i], 9, 5 + i, 11);
  Put(BrickType::TurnChange_Close, 30, 10, 11);
  // Row 10: locked bricks, then the locked shutters.
  const BrickType locked[] = {BrickType::NMNormal, BrickType::NMTriangle_RB,
                              BrickType::NMTriangle_LB, BrickType::NMTriangle_LT,
                              BrickType::NMTriangle_RT};
  for (int i = 0; i < 5; ++i) Put(locked[i], 40 + 9 * i, i, 10);
  Put(BrickType::TurnChange_NM, 20, 9, 10);
  Put(BrickType::TurnChange_NM_Close, 20, 10, 10);
  // Row 9: steel bricks without damage.
  const BrickType steel[] = {BrickType::NMNormal_ND, BrickType::NMTriangle_RB_ND,
                             BrickType::NMTriangle_LB_ND, BrickType::NMTriangle_LT_ND,
                             BrickType::NMTriangle_RT_ND};
  for (int i = 0; i < 5; ++i) Put(steel[i], 0, i, 9);
  // Row 7: the five items.
  const ItemType items[] = {ItemType::Ball, ItemType::Spread, ItemType::HorizontalDamage,
                            ItemType::VerticalDamage, ItemType::HoriVerticalDamage};
  for (int i = 0; i < 5; ++i) PutItem(items[i], 1 + 2 * i, 7);
  // The balls: a row a skin, a column a power colour, at the largest size.
  for (int skin = 0; skin < 6; ++skin) {
    for (int power = 1; power <= 5; ++power) {
      Ball* ball = factory().CreateBall({0, 0, 0}, 0.0f, root_, true);
      ASSERT_NE(ball, nullptr);
      ball->Initialize(BallType::Normal, 0.0f, -1, skin * 10 + 4, power, false, false);
      ball->ChangeScale_Start();
      ball->node()->set_local_position({-96.0f + 48.0f * static_cast<float>(power - 1),
                                        -110.0f - 42.0f * static_cast<float>(skin), 0});
    }
  }
  Step(30);  // clips and blends settle
  // A score burst with a four-digit score, and a "+1" icon, in the free cells.
  factory().CreatePool4();
  auto* burst = factory().CreatePooledObject_Effect_Item(
      "bricks_hit_02", {CellCenter(7, 9).x, CellCenter(7, 9).y, 0}, true, root_);
  ASSERT_NE(burst, nullptr);
  burst->Set_bricks_hit_02_OnOff(3);
  burst->ChangeScoreImage(1230);
  Item_Get* icon = factory().CreateItem_Get(
      "Item_Ball_Get", {CellCenter(9, 9).x, CellCenter(9, 9).y, 0}, true, root_);
  ASSERT_NE(icon, nullptr);
  Step(1);

  const std::filesystem::path out = std::filesystem::path(ZV_BINARY_DIR) / "board_kinds.png";
  ASSERT_TRUE(renderer_->SavePng(out));
  EXPECT_TRUE(ui_->sprites()->missing().empty()) << *ui_->sprites()->missing().begin();

  zv::FrameCapture frame(*renderer_);
  // Each tier's face colour, above the number.
  for (int i = 0; i < 8; ++i) {
    const auto px = frame.At(CellCenter(i, 12) + zv::Vec2{-20, 18});
    ASSERT_TRUE(px.has_value());
    EXPECT_TRUE(Near(*px, TierColor(i + 1), 6))
        << "tier " << i + 1 << ": " << int(px->r) << "," << int(px->g) << "," << int(px->b);
  }
  const auto bomb = frame.At(CellCenter(5, 11) + zv::Vec2{-22, 20});
  EXPECT_TRUE(Near(*bomb, kBrickColorBomb, 6));
  const auto steel_px = frame.At(CellCenter(0, 9) + zv::Vec2{-6, 20});
  EXPECT_TRUE(Near(*steel_px, kBrickColorWall, 8));
  // A triangle is solid at its full corner and empty at its cut one.
  const zv::Vec2 rb = CellCenter(0, 11);  // bottom-left corner cut off
  EXPECT_TRUE(Near(*frame.At(rb + zv::Vec2{20, 20}), TierColor(2), 8));
  EXPECT_TRUE(Near(*frame.At(rb + zv::Vec2{-22, -22}), ui_->clear_color, 4));
  // The closed shutter covers the face; the open one leaves it showing.
  const auto closed = frame.At(CellCenter(10, 11) + zv::Vec2{-8, 20});
  const auto open = frame.At(CellCenter(10, 12) + zv::Vec2{-8, 20});
  EXPECT_FALSE(Near(*closed, TierColor(4), 20));
  EXPECT_TRUE(Near(*open, TierColor(4), 6));
  // Every ball sprite is drawn: its colour at its centre is never the background.
  for (int skin = 0; skin < 6; ++skin)
    for (int power = 1; power <= 5; ++power) {
      const zv::Vec2 at{-96.0f + 48.0f * static_cast<float>(power - 1) + 8.0f,
                        -110.0f - 42.0f * static_cast<float>(skin) + 8.0f};
      EXPECT_FALSE(Near(*frame.At(at), ui_->clear_color, 10)) << skin << "/" << power;
    }
  // An empty cell shows the board behind.
  EXPECT_TRUE(Near(*frame.At(CellCenter(3, 8)), ui_->clear_color, 4));
}

}  // namespace
