// The continue offer on the core test scene: its prices, the video (a free continue, or 30
// carat from the third offer), the countdown to a rewarded interstitial, the watchdog, the
// press locks, the shop when short of carat and the back key. Presses go to the real buttons.
#include "screens/game_result_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_data_utility.h"
#include "platform/engine/node.h"
#include "platform/services/ad_service.h"
#include "platform/ui/label.h"
#include "play/play_screens.h"
#include "screens/play_screen_openers.h"
#include "tests/screens/screens_services_fixture.h"

namespace {

using RT = MessageBox::ResultType;

class GameResultTest : public ScreensServicesTest {
 protected:
  void TearDown() override {
    CurrentPlayScreens() = {};
    ScreensServicesTest::TearDown();
  }
  // The offer is made once and opened again at each loss, as in a play scene.
  GameResultPanel* OpenOffer(int count, bool continue_ad = true) {
    if (offer == nullptr) offer = dynamic_cast<GameResultPanel*>(MakeContinueOffer());
    if (offer == nullptr) return nullptr;
    offer->Open(false, count, continue_ad);
    offer->SetCallback([this](RT r) { answers.push_back(r); });
    return offer;
  }
  std::string Path(const std::string& below) const {
    return "UI Root/" + offer->node()->name() + "/Group_Fail/" + below;
  }
  bool Shown(const std::string& below) const {
    zv::Node* n = h.Find(Path(below));
    return n != nullptr && n->active_in_hierarchy();
  }
  std::string Text(const std::string& below) const { return h.LabelText(Path(below)); }
  bool Press(const std::string& button) {
    h.Step(25);  // slid in
    return h.Press(Path("Button/" + button));
  }
  void CountShopOpens() {
    CurrentPlayScreens().open_shop = [this](Panel*, int, PanelCallback done) -> Panel* {
      ++shop_opens;
      shop_done = std::move(done);
      if (!shop) {
        zv::Node* n = h.engine().scenes().active().CreateRoot("Shop");
        shop = zv::Ref<Panel>(n->AddComponent<Panel>());
      }
      return shop.get();
    };
  }

  GameResultPanel* offer = nullptr;
  std::vector<RT> answers;
  int shop_opens = 0;
  PanelCallback shop_done;
  zv::Ref<Panel> shop;
};

TEST_F(GameResultTest, PricesRiseWithEachContinueUpToFiveHundred) {
  const int prices[] = {100, 200, 300, 400, 500, 500, 500};
  for (int count = 0; count <= 6; ++count) {
    SCOPED_TRACE(count);
    ASSERT_NE(OpenOffer(count), nullptr);
    EXPECT_EQ(offer->_continue_jewel, prices[count]);
    EXPECT_EQ(Text("Button/Button_carat/carat/Label"), std::to_string(prices[count]));
    EXPECT_EQ(Shown("Button/Button_ads/ads_1"), count < 2);
    EXPECT_EQ(Shown("Button/Button_ads/ads_carat"), count >= 2);
    offer->OnClickClose();
  }
  EXPECT_EQ(answers, std::vector<RT>(7, RT::No));
}

// A video ready and no price asked: the carat button continues at once, whatever the balance.
TEST_F(GameResultTest, WithAVideoReadyAndNoPriceTheCaratButtonContinuesAtOnce) {
  StartAds();
  account().m_myjewel = 0;
  ASSERT_NE(OpenOffer(0, false), nullptr);
  EXPECT_EQ(offer->_continue_jewel, 0);
  ASSERT_TRUE(Press("Button_carat"));
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
}

TEST_F(GameResultTest, ShortOfCaratEachPressOpensTheShopOnceAndTheOfferWaits) {
  CountShopOpens();
  account().m_myjewel = 150;
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    ASSERT_NE(OpenOffer(1), nullptr);  // 200
    ASSERT_TRUE(Press("Button_carat"));
    EXPECT_EQ(shop_opens, opening + 1);
    EXPECT_TRUE(offer->shopopen);
    EXPECT_TRUE(answers.empty());
    // A purchase shows on the offer's balance.
    account().m_myjewel = 650;
    account().m_shopbuyjewel = true;
    h.Step();
    EXPECT_EQ(Text("carat/Label"), "650");
    EXPECT_FALSE(account().m_shopbuyjewel);
    shop_done(RT::Yes);
    EXPECT_FALSE(offer->shopopen);
    account().m_myjewel = 150;
  }
}

// Fewer than two continues: an earned video continues (ADOk). From the third offer it pays 30
// carat once, saved at once, and the offer stays open with its price.
TEST_F(GameResultTest, TheVideoContinuesOrFromTheThirdOfferPaysThirtyOnce) {
  StartAds();
  account().m_myjewel = 100;
  ASSERT_NE(OpenOffer(0), nullptr);
  ASSERT_TRUE(Press("Button_ads"));
  EXPECT_TRUE(offer->R_btn_click);
  ASSERT_TRUE(h.WaitFor([&] { return !answers.empty(); }, 240));
  EXPECT_EQ(answers, std::vector<RT>{RT::ADOk});
  EXPECT_EQ(account().m_myjewel, 100);

  answers.clear();
  h.WaitFor([&] { return AdMgr::Instance()->CheckRewardAD(); }, 120);
  ASSERT_NE(OpenOffer(2), nullptr);
  EXPECT_FALSE(Shown("time_ad"));  // no countdown from the third offer
  ASSERT_TRUE(Press("Button_ads"));
  ASSERT_TRUE(h.WaitFor([&] { return account().m_myjewel != 100; }, 240));
  EXPECT_EQ(account().m_myjewel, 130);
  EXPECT_EQ(SaveDataUtility::Load(SaveDataUtility::kSaveDataKey)->jewelCounts, 130);
  EXPECT_EQ(Text("carat/Label"), "130");
  EXPECT_TRUE(offer->reward_popup_open());
  h.Step(30);
  EXPECT_EQ(account().m_myjewel, 130);
  EXPECT_TRUE(offer->isOpened);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(offer->_continue_jewel, 300);
}

// With fewer than two continues and a rewarded interstitial loaded, the countdown runs from 6
// and shows it about five seconds later; its reward continues the stage.
TEST_F(GameResultTest, TheCountdownShowsTheRewardedInterstitialWhichContinues) {
  StartAds();
  ASSERT_NE(OpenOffer(1), nullptr);
  ASSERT_TRUE(Shown("time_ad"));
  EXPECT_EQ(Text("time_ad/Label"), "6");
  std::vector<std::string> shown;
  AdMgr& ads = *AdMgr::Instance();
  for (int frame = 0; frame < 6 * 60 && !ads.service()->showing(); ++frame) {
    h.Step();
    const std::string t = Text("time_ad/Label");
    if (Shown("time_ad") && (shown.empty() || shown.back() != t)) shown.push_back(t);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  ASSERT_TRUE(ads.service()->showing());
  EXPECT_FALSE(Shown("time_ad"));
  ASSERT_TRUE(h.WaitFor([&] { return !answers.empty(); }, 240));
  EXPECT_EQ(answers, std::vector<RT>{RT::ADOk});
}

TEST_F(GameResultTest, NoCountdownWithoutALoadedRewardedInterstitial) {
  ASSERT_NE(OpenOffer(0), nullptr);
  EXPECT_FALSE(Shown("time_ad"));
  EXPECT_FALSE(offer->time_ad_start);
}

// A video request that gets no answer frees the buttons after 5 s with warning 20; the give-up
// button and the back key do nothing while it is under way.
TEST_F(GameResultTest, TheWatchdogFreesAStuckVideoPressAndThePressLocksHold) {
  ASSERT_NE(OpenOffer(0), nullptr);
  h.Step(25);
  // The press as the video button starts it, with an advertising service that never answers.
  offer->R_btn_click = true;
  offer->check_ad_start = true;
  offer->check_ad_start_time = 0.0f;
  ASSERT_TRUE(h.Press(Path("Button/Button_close")));
  BackKey();
  EXPECT_TRUE(answers.empty());
  Seconds(4.9f);
  EXPECT_TRUE(offer->R_btn_click);
  Seconds(0.2f);
  EXPECT_FALSE(offer->R_btn_click);
  EXPECT_FALSE(offer->check_ad_start);
  // Free again: giving up works.
  ASSERT_TRUE(h.Press(Path("Button/Button_close")));
  EXPECT_EQ(answers, std::vector<RT>{RT::No});
}

// While an advert shows, the player is watching: the watchdog waits for it.
TEST_F(GameResultTest, TheWatchdogWaitsWhileAnAdvertShows) {
  zv::AdServiceSettings s;
  s.start_seconds = 0.02f;
  s.load_seconds = 0.05f;
  s.never_close = true;
  AdMgr& ads = *AdMgr::Instance();
  ads.Initialize(s);
  ASSERT_TRUE(h.WaitFor([&] { return ads.CheckRewardAD(); }, 120));
  ASSERT_NE(OpenOffer(2), nullptr);
  ASSERT_TRUE(Press("Button_ads"));
  ASSERT_TRUE(ads.service()->showing());
  Seconds(7.0f);
  EXPECT_TRUE(offer->R_btn_click);
  EXPECT_TRUE(offer->check_ad_start);
  ads.service()->Dismiss();
  ASSERT_TRUE(h.WaitFor([&] { return !offer->R_btn_click; }, 60));
  EXPECT_TRUE(offer->isOpened);  // closed early: no reward, the offer stays
}

}  // namespace
