#include "screens/reward_obj.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "tests/screens/screens_services_fixture.h"

namespace {

using RT = MessageBox::ResultType;

class RewardObjTest : public ScreensServicesTest {
 protected:
  RewardObj* OpenPopup(const char* label, bool doubleon, int spot, const char* label_ad) {
    return OpenRewardObj(
        kept, [this](RT r) { answers.push_back(r); }, label, doubleon, spot, label_ad);
  }
  std::string Carat(const std::string& amount) {
    return zv::Localization::Get("Carat") + " x" + amount;
  }
  std::string Path(const char* below) {
    return "UI Root/" + kept.popup()->node()->name() + "/Reward/" + below;
  }
  bool Shown(zv::Node* n) { return n != nullptr && n->active_in_hierarchy(); }
  // Presses the video button and lets the stand-in's video run to its reward and close.
  void WatchVideo(RewardObj* popup) {
    h.Step(20);  // grown
    ASSERT_TRUE(h.Press(Path("Button_ad")));
    ASSERT_TRUE(h.WaitFor([&] { return popup->isvaluechange; }, 240));
  }

  KeptRewardObj kept;
  std::vector<RT> answers;
};

TEST_F(RewardObjTest, LayoutWithAndWithoutTheVideoOffer) {
  StartAds();
  RewardObj* popup = OpenPopup("20", true, 2, "100");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(kept.is_open());
  EXPECT_EQ(popup->RewardLabel->text, Carat("20"));
  EXPECT_FLOAT_EQ(popup->CloseBtn->local_position().x, RewardObj::kCloseAsideX);
  EXPECT_TRUE(Shown(popup->ADBtn));
  EXPECT_FALSE(Shown(popup->AdBtnCover));  // a video is ready
  EXPECT_TRUE(Shown(popup->time_ad_obj));  // a rewarded interstitial is loaded
  EXPECT_EQ(popup->time_ad_count->text, "6");

  popup->CloseRewardObj();
  popup = OpenPopup("200", false, 9, "100");
  EXPECT_EQ(popup->RewardLabel->text, Carat("200"));
  EXPECT_FLOAT_EQ(popup->CloseBtn->local_position().x, 0.0f);
  EXPECT_FALSE(Shown(popup->ADBtn));
  EXPECT_FALSE(Shown(popup->time_ad_obj));
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
}

// Nothing loaded: the video button stays covered and refuses presses, and no countdown shows.
TEST_F(RewardObjTest, WithoutAdvertsTheOfferIsCoveredAndThereIsNoCountdown) {
  StartAds(false);
  RewardObj* popup = OpenPopup("20", true, 2, "100");
  EXPECT_TRUE(Shown(popup->AdBtnCover));
  EXPECT_TRUE(popup->AdBtn_btn->disabled);
  EXPECT_FALSE(Shown(popup->time_ad_obj));
  EXPECT_FALSE(popup->time_ad_start);
}

TEST_F(RewardObjTest, ArabicReadsRightToLeft) {
  StartAds(false);
  account().m_LastLanguage = "AR";
  ASSERT_TRUE(zv::Localization::SetLanguage("AR"));
  RewardObj* popup = OpenPopup("20", false, 0, "");
  EXPECT_EQ(popup->RewardLabel->text, zv::Localization::Get("Carat", "AR") + " x20");
  EXPECT_EQ(popup->RewardLabel->direction, zv::TextDirection::RightToLeft);
  ASSERT_TRUE(zv::Localization::SetLanguage("US"));
  account().m_LastLanguage = "US";
}

// An earned video raises the reward for the spot's opener: the spot's flag goes up and the
// earned flag down as soon as the result is read; the raised text shows after the shrink.
TEST_F(RewardObjTest, AnEarnedVideoRaisesTheRewardForEachSpot) {
  StartAds();
  StartAnalytics();
  struct Row {
    int spot;
    bool Account::*flag;
    bool clear_video;
    const char* event;
  };
  const Row rows[] = {
      {1, &Account::m_videoviewmore_title, false, "ad_lobby_TimeBonus_x2_click"},
      {2, &Account::m_videoviewmore_clear, true, "ad_clear_stage_GaugeReward_x2_click"},
      {3, &Account::m_videoviewmore_clear, true, "ad_clear_mode_GaugeReward_x2_click"},
      {9, &Account::m_videoviewmore_achievement, false, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spot);
    account().*row.flag = false;
    account().m_clear_video = false;
    const size_t events = Events().size();
    RewardObj* popup = OpenPopup("20", true, row.spot, "100");
    WatchVideo(popup);
    EXPECT_TRUE(account().*row.flag);
    EXPECT_FALSE(account().m_videoview_rewardobj);
    EXPECT_EQ(account().m_clear_video, row.clear_video);
    EXPECT_FALSE(popup->time_ad_start);
    EXPECT_FALSE(Shown(popup->time_ad_obj));
    EXPECT_EQ(popup->RewardLabel->text, Carat("20"));  // still shrinking
    Seconds(RewardObj::kRaiseShrinkSeconds);
    EXPECT_EQ(popup->RewardLabel->text, Carat("100"));
    EXPECT_FLOAT_EQ(popup->CloseBtn->local_position().x, 0.0f);
    EXPECT_FALSE(Shown(popup->ADBtn));
    const auto logged = Events();
    if (row.event != nullptr) {
      ASSERT_EQ(logged.size(), events + 1);
      EXPECT_EQ(logged.back(), row.event);
    } else {
      EXPECT_EQ(logged.size(), events);
    }
    ASSERT_TRUE(h.Press(Path("Button_x")));
    EXPECT_EQ(answers.back(), RT::YesDouble);
    h.WaitFor([&] { return AdMgr::Instance()->CheckRewardAD(); });
  }
  EXPECT_EQ(answers.size(), 4u);
}

// A video closed before its reward raises nothing and lets the countdown go on from where it
// stood; the countdown then shows the rewarded interstitial, whose reward raises the same way.
TEST_F(RewardObjTest, UnearnedVideoResumesTheCountdownWhichRaisesThroughTheInterstitial) {
  AdMgr& ads = StartAds();
  RewardObj* popup = OpenPopup("20", true, 9, "100");
  h.Step(20);
  Seconds(1.0f);
  EXPECT_EQ(popup->time_ad_count->text, "4");
  ASSERT_TRUE(h.Press(Path("Button_ad")));
  EXPECT_FALSE(popup->time_ad_start);
  const float stood = popup->time_ad_time;
  ads.service()->Dismiss();
  h.Step(3);
  EXPECT_FALSE(popup->isvaluechange);
  EXPECT_TRUE(popup->time_ad_start);
  EXPECT_NEAR(popup->time_ad_time, stood, 0.1f);
  EXPECT_FALSE(account().m_videoviewmore_achievement);

  ASSERT_TRUE(h.WaitFor([&] { return popup->isvaluechange; }, 600));
  EXPECT_TRUE(account().m_videoviewmore_achievement);
  EXPECT_FALSE(account().m_videoview_result_Rewardedinterstitial);
  Seconds(RewardObj::kRaiseShrinkSeconds);
  EXPECT_EQ(popup->RewardLabel->text, Carat("100"));
  // The back key reports Yes even after a raise; the flag is what pays.
  BackKey();
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
}

// A close while the popup is shrunk still leaves the raise with the opener, and a reopening
// starts without it.
TEST_F(RewardObjTest, CloseDuringTheRaiseStillPaysAndReopeningStartsFresh) {
  StartAds();
  RewardObj* popup = OpenPopup("20", true, 2, "100");
  account().m_videoviewmore_clear = false;
  WatchVideo(popup);
  BackKey();
  EXPECT_FALSE(popup->isOpened);
  EXPECT_TRUE(account().m_videoviewmore_clear);
  EXPECT_FALSE(account().m_videoview_rewardobj);
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});

  h.WaitFor([] { return AdMgr::Instance()->CheckRewardAD(); });
  EXPECT_EQ(OpenPopup("30", true, 2, "150"), popup);
  EXPECT_FALSE(popup->isvaluechange);
  EXPECT_EQ(popup->m_icon_label_ad, "150");
  EXPECT_EQ(popup->RewardLabel->text, Carat("30"));
  EXPECT_TRUE(Shown(popup->ADBtn));
  Seconds(1.0f);
  EXPECT_EQ(popup->RewardLabel->text, Carat("30"));  // the old raise did not come back
}

}  // namespace
