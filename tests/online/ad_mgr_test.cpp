/*
 * Runs AdMgr against a test advert service, on an engine that the tests step and a clock they move
 * by hand. A typical case starts the manager, steps until an advert is loaded, shows it and then
 * looks at the answers collected by the callback, the account flags and the service steps counted
 * by AdSteps. Rewarded videos use two slots, with reward_step false for slot 1 and true for slot
 * 2. Loads and closings need steps or Dismiss, while refusals reach the callback before the show
 * call returns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "tests/online/services_fixture.h"

namespace {

using Result = AdMgr::ADRewardType;

class AdMgrTest : public ServicesTest {};

TEST_F(AdMgrTest, RewardedSlotsAlternateAndEarnTheirSpotFlag) {
  AdMgr& ads = StartAds();
  ASSERT_TRUE(ads.has_rewarded(1));
  std::vector<Result> results;
  auto record = [&](Result r) { results.push_back(r); };

  // A show uses the current slot as it stands, so CheckRewardAD comes first: it moves to the other
  // slot when the current one is empty and the other is loaded.
  ASSERT_TRUE(ads.CheckRewardAD());
  ads.ShowRewardAd(record, 2);
  EXPECT_TRUE(account().m_ad_ShowInterstitial_ison);
  EXPECT_TRUE(ads.m_is_reward_loading_2);  // the other slot loads while this one plays
  EXPECT_TRUE(h().WaitFor([&] { return !results.empty(); }));
  EXPECT_EQ(results.back(), Result::Close);
  EXPECT_TRUE(account().m_videoview_clear);
  EXPECT_FALSE(account().m_ad_ShowInterstitial_ison);
  EXPECT_FALSE(ads.has_rewarded(1));  // a closed video is gone
  EXPECT_TRUE(ads.reward_step);       // slot 2 is current
  EXPECT_EQ(account().Achievement_Daily_WatchAD_Count, 1);

  // Spot 11: the video plays, the mission advances, no flag is set.
  ASSERT_TRUE(ads.CheckRewardAD());
  // Spot 2 has set this flag; clearing it lets the check below show that spot 11 leaves it alone.
  account().m_videoview_clear = false;
  ads.ShowRewardAd(record, 11);
  EXPECT_TRUE(h().WaitFor([&] { return results.size() == 2; }));
  EXPECT_EQ(results.back(), Result::Close);
  EXPECT_EQ(account().Achievement_Daily_WatchAD_Count, 2);
  EXPECT_FALSE(account().m_videoview_clear);
  EXPECT_FALSE(account().m_videoview_title);
  EXPECT_FALSE(ads.reward_step);  // back to slot 1, which loaded meanwhile
}

TEST_F(AdMgrTest, EmptyCurrentSlotAnswersLoadFailUntilCheckMovesToTheLoadedOne) {
  AdMgr& ads = StartAds();
  ads.reward_step = true;  // slot 2 current, empty; slot 1 holds a video
  std::vector<Result> results;
  ads.ShowRewardAd([&](Result r) { results.push_back(r); }, 1);
  // No frame has run since the show call, so the answer came from inside it; slot 1's video was
  // not used in its place.
  ASSERT_EQ(results, std::vector<Result>{Result::LoadFail});
  EXPECT_TRUE(ads.CheckRewardAD());
  EXPECT_FALSE(ads.reward_step);
  ads.ShowRewardAd([&](Result r) { results.push_back(r); }, 1);
  // Closed early by the player: Close, and no reward.
  ads.service()->Dismiss();
  EXPECT_EQ(results.back(), Result::Close);
  EXPECT_FALSE(account().m_videoview_title);
}

TEST_F(AdMgrTest, ReloadKeepsAFreshAdvertAndReplacesAStaleOne) {
  AdMgr& ads = StartAds();
  ads.StartAdsLoad();
  ASSERT_TRUE(h().WaitFor([&] { return ads.has_interstitial(); }));
  const int loads = AdSteps("load", "interstitial");
  // The age limit is 50 minutes: at 49 the advert is kept, and one minute more makes the reload
  // drop it and request another.
  clock_.Advance(std::chrono::minutes(49));
  ads.ReLoadInterstitial_Ad();
  EXPECT_EQ(AdSteps("load", "interstitial"), loads);
  clock_.Advance(std::chrono::minutes(1));
  ads.ReLoadInterstitial_Ad();
  EXPECT_EQ(AdSteps("load", "interstitial"), loads + 1);
  EXPECT_FALSE(ads.has_interstitial());  // the stale one went at once
}

TEST_F(AdMgrTest, RewardReloadWaitsForALoadingSlot) {
  AdMgr& ads = StartAds();
  ASSERT_TRUE(ads.CheckRewardAD());
  ads.ShowRewardAd([](Result) {}, 1);  // slot 2 starts loading
  // No step is taken between show and dismissal, so slot 2 is still loading while slot 1 is empty:
  // the state in which a reload must start nothing, even for the empty slot.
  ads.service()->Dismiss();            // slot 1 is now empty
  ASSERT_TRUE(ads.m_is_reward_loading_2);
  const int loads = AdSteps("load", "rewarded");
  ads.ReLoadRewardAD();
  EXPECT_EQ(AdSteps("load", "rewarded"), loads);
}

TEST_F(AdMgrTest, BannersFollowRequestsAndTheAdFreeFlag) {
  struct Case {
    bool adfree;
    bool show_before_request;
    bool visible_after_load;
  };
  for (const Case c :
       {Case{false, false, false}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "adfree " << c.adfree << " early " << c.show_before_request);
    account().m_adfreebuy = c.adfree;
    AdMgr& ads = StartAds();
    if (c.show_before_request) ads.ShowBannerAd();  // nothing requested yet: not remembered
    ads.StartAdsLoad();
    Seconds(0.5f);
    EXPECT_EQ(Shown("TestAdvertisements/TopBanner"), c.visible_after_load);
    ads.ShowBannerAd();
    Seconds(0.2f);
    EXPECT_EQ(Shown("TestAdvertisements/TopBanner"), !c.adfree);
    // An ad-free account gets no banner object at all: zero creations, against one otherwise.
    EXPECT_EQ(AdSteps("create", "top_banner"), c.adfree ? 0 : 1);
    zv::Node::DestroyImmediate(ads.node());
    h().Step();
    // The log goes with its manager, so the next case counts its banner creations from zero.
    std::filesystem::remove(data("ads.jsonl"));
  }
}

TEST_F(AdMgrTest, DisabledAdsSkipConsentAndAnswerAtOnce) {
  account().DisableAds = true;
  bool skipped = false, consent_started = false;
  // The hooks have to be in place before Initialize starts the manager's work.
  CurrentAdMgrHooks().skip_consent = [&] { skipped = true; };
  CurrentAdMgrHooks().start_consent = [&] { consent_started = true; };
  AdMgr& ads = *AdMgr::Instance();
  ads.Initialize(AdSettings());
  Seconds(1.0f);
  EXPECT_TRUE(skipped);
  EXPECT_FALSE(consent_started);
  EXPECT_FALSE(ads.AdLoadEnd);
  EXPECT_FALSE(ads.CheckRewardAD());
  EXPECT_FALSE(ads.Check_rewardedInterstitialAd());
  std::vector<Result> results;
  ads.ShowRewardAd([&](Result r) { results.push_back(r); }, 1);
  ads.ShowInterstitial_Ad([&](Result r) { results.push_back(r); });
  ads.ReloadAll();
  // A refused rewarded video answers LoadFail, so no reward is due, while the interstitial answers
  // Close just as one that was shown and closed, so a caller waiting for the end can go on.
  EXPECT_EQ(results, (std::vector<Result>{Result::LoadFail, Result::Close}));
  EXPECT_EQ(AdSteps("load"), 0);
}

TEST_F(AdMgrTest, AnInterstitialCoversTheGameHoldsTimeAndSurvivesASceneLoad) {
  AdMgr& ads = StartAds();
  ads.StartAdsLoad();
  ASSERT_TRUE(h().WaitFor([&] { return ads.has_interstitial(); }));
  zv::Node* below = h().engine().scenes().active().CreateRoot("Below");
  below->AddComponent<zv::UiRoot>();
  below->CreateChild("Button")->AddComponent<zv::Sprite>()->width = 200.0f;
  below->Find("Button")->AddComponent<zv::Button>();
  // This press succeeds first, so the refused one below can be put down to the advert and not to
  // an unreachable button.
  ASSERT_TRUE(h().Press("Below/Button"));

  std::vector<Result> results;
  ads.ShowInterstitial_Ad([&](Result r) { results.push_back(r); });
  EXPECT_TRUE(account().m_ad_ShowInterstitial_ison);
  EXPECT_EQ(h().engine().time().time_scale, 0.0f);
  EXPECT_FALSE(h().Press("Below/Button"));  // the advert takes the press
  h().engine().scenes().Load("Title");
  h().Step(2);
  EXPECT_TRUE(Shown("TestAdvertisements/FullScreen"));
  // Time scale is 0 here, and yet the advert ends: its closing does not depend on scaled game
  // time.
  EXPECT_TRUE(h().WaitFor([&] { return !results.empty(); }));
  EXPECT_EQ(results.back(), Result::Close);
  EXPECT_FALSE(account().m_ad_ShowInterstitial_ison);
  EXPECT_EQ(h().engine().time().time_scale, 1.0f);
  // A used interstitial cannot show again until a reload replaces it.
  ads.ShowInterstitial_Ad([&](Result r) { results.push_back(r); });
  EXPECT_EQ(results.back(), Result::LoadFail);
}

TEST_F(AdMgrTest, FailingAndNeverClosingAdverts) {
  zv::AdServiceSettings failing = AdSettings();
  failing.fail_shows = true;
  AdMgr& ads = StartAds(failing);
  ads.StartAdsLoad();
  ASSERT_TRUE(h().WaitFor([&] { return ads.has_interstitial(); }));
  std::vector<Result> results;
  ads.ShowInterstitial_Ad([&](Result r) { results.push_back(r); });
  ads.ShowRewardAd([&](Result r) { results.push_back(r); }, 3);
  EXPECT_EQ(results, (std::vector<Result>{Result::LoadFail, Result::LoadFail}));
  EXPECT_FALSE(account().m_ad_ShowInterstitial_ison);  // no input block left behind
  EXPECT_EQ(h().engine().time().time_scale, 1.0f);

  ads.service()->settings().fail_shows = false;
  ads.service()->settings().never_close = true;
  ads.ReLoadRewardAD();
  ASSERT_TRUE(h().WaitFor([&] { return ads.CheckRewardAD(); }));
  ads.ShowRewardAd([&](Result r) { results.push_back(r); }, 3);
  Seconds(5.0f);
  // Still the two failures from before: an advert that never closes sends no answer, not even
  // after five seconds.
  EXPECT_EQ(results.size(), 2u);
  EXPECT_TRUE(ads.service()->showing());
  EXPECT_FALSE(Shown("TestAdvertisements/FullScreen/Button_Close"));
}

TEST_F(AdMgrTest, LoadsWithoutAnAdvertAreReportedByName) {
  // Analytics has answered before the adverts start, so a failure in the very first load can be
  // seen in Events().
  FirebaseMgr& analytics = StartAnalytics();
  ASSERT_TRUE(WaitForAnalyticsAnswer(analytics));
  zv::AdServiceSettings empty = AdSettings();
  empty.empty_loads = true;
  AdMgr& ads = StartAds(empty);
  Seconds(0.2f);
  EXPECT_FALSE(ads.CheckRewardAD());
  ads.ReLoadRewardAD();
  Seconds(0.2f);
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_rewardload_fail_first"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "ad_rewardload_fail"), 0);
}

TEST_F(AdMgrTest, UsedRewardedInterstitialIsNeverShownAgain) {
  AdMgr& ads = StartAds();
  ASSERT_TRUE(h().WaitFor([&] { return ads.Check_rewardedInterstitialAd(); }));
  std::vector<Result> results;
  ads.ShowRewardedInterstitialAd([&](Result r) { results.push_back(r); });
  ASSERT_TRUE(h().WaitFor([&] { return !results.empty(); }));
  EXPECT_TRUE(account().m_videoview_result_Rewardedinterstitial);
  EXPECT_FALSE(ads.Success_RewardAd);  // not counted as a rewarded video
  // Taken after the first show; an unchanged count proves that the second call answered without
  // reaching the service.
  const int shows = AdSteps("show", "rewarded_interstitial");
  ads.ShowRewardedInterstitialAd([&](Result r) { results.push_back(r); });  // still the used one
  EXPECT_EQ(results.back(), Result::Close);
  EXPECT_EQ(AdSteps("show", "rewarded_interstitial"), shows);
}

}  // namespace
