// The shop opened from the play scene: a skin bought there flies with the next volley.
#include <gtest/gtest.h>

#include "core/back_button_handler.h"
#include "platform/ui/sprite.h"
#include "playfield/units/ball.h"
#include "screens/play_screen_openers.h"
#include "screens/shop_panel.h"
#include "tests/play/stage_end_fixture.h"

namespace {

class ShopInPlay : public StageEndTest {};

TEST_F(ShopInPlay, TheNextVolleyFliesTheNewSkin) {
  Start(1);
  // The boot scene's back-key handler, which closes the panel on top.
  h_.engine().scenes().active().CreateRoot("Keys")->AddComponent<BackButtonHandler>();
  CurrentPlayScreens().open_shop = OpenPlayShop;
  Account& a = account();
  a.m_myjewel = 300;
  const int before = a.m_use_millile;
  ASSERT_FALSE(a.m_shop_millile_32);
  game().OnClickShop(true);
  ASSERT_TRUE(game().shopopen);
  auto* shop = dynamic_cast<ShopPanel*>(game().ShopPanel);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->open_balluse, before);
  shop->OnBuyNewBall(32);
  EXPECT_EQ(a.m_use_millile, 32);
  EXPECT_EQ(Carat(), "0");  // the play scene's own count follows the purchase
  h_.engine().input().QueueBackKey();
  Step();
  EXPECT_FALSE(game().shopopen);
  EXPECT_EQ(game().m_defaultballsize, 32);

  ASSERT_TRUE(d_.WaitUntilCanAim());
  ASSERT_TRUE(d_.FireAt(10.0f));
  Step(20);
  ASSERT_FALSE(game().firedBalls.empty());
  for (Ball* ball : game().firedBalls) {
    EXPECT_EQ(ball->GetMyScaleType(), 32);
    ASSERT_NE(ball->m_sprite.get(), nullptr);
    EXPECT_EQ(ball->m_sprite->sprite_name.rfind("ball_C_", 0), 0u) << ball->m_sprite->sprite_name;
    EXPECT_FLOAT_EQ(ball->m_sprite->width, 22.0f);
  }
}

}  // namespace
