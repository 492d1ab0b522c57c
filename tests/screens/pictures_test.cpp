// Pictures of the shop, the reward popup and the missions panel for a look by eye
// (ZV_SHOTS_DIR, else the data folder).
#include <gtest/gtest.h>

#include "screens/reward_obj.h"
#include "screens/shop_panel.h"
#include "tests/screens/screens_services_fixture.h"

namespace {

class ScreenPictureTest : public ScreensServicesTest {
 protected:
  ScreenPictureTest() : ScreensServicesTest(true) {}
};

TEST_F(ScreenPictureTest, Shop) {
  Account& a = account();
  for (int id : kBallSkinIds) *BallSkinOwned(a, id) = false;
  a.m_shop_millile_2 = a.m_shop_millile_13 = a.m_shop_millile_32 = true;
  a.m_use_millile = 32;
  a.m_myjewel = 1250;
  ASSERT_NE(OpenShopPanel(nullptr, nullptr), nullptr);
  h.Step(40);
  EXPECT_TRUE(h.Screenshot(h.ShotsDir() / "shop.png"));
}

TEST_F(ScreenPictureTest, RewardPopup) {
  StartAds();
  KeptRewardObj kept;
  ASSERT_NE(OpenRewardObj(kept, nullptr, "20", true, 9, "100"), nullptr);
  h.Step(40);
  EXPECT_TRUE(h.Screenshot(h.ShotsDir() / "reward_popup.png"));
}

}  // namespace
