// The end-of-play screen on the core test scene: its timeline (stars, gauges, buttons), the
// best scores, the leaving buttons with the interstitial rule, the video rewards and the
// back-key queries. Presses go to the real buttons by node path.
#include "screens/game_clear_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/save_data_utility.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "play/play_screens.h"
#include "screens/clear_gauge.h"
#include "screens/play_screen_openers.h"
#include "tests/screens/screens_services_fixture.h"

namespace {

using RT = MessageBox::ResultType;
constexpr float kFrame = 1.0f / 60.0f;

class GameClearTest : public ScreensServicesTest {
 protected:
  void TearDown() override {
    CurrentPlayScreens() = {};
    ScreensServicesTest::TearDown();
  }

  GameClearPanel* OpenScreen(int clearstar, int addstar, bool isclear, int mode, int score,
                             int stage, int before, int owned, int pluscarat) {
    // One screen at a time, as at each end of play: the paths below name the one up.
    if (screen != nullptr) zv::Node::DestroyImmediate(screen->node());
    answers.clear();
    auto* made = dynamic_cast<GameClearPanel*>(MakeEndOfPlayScreen());
    if (made == nullptr) return nullptr;
    made->Open(clearstar, addstar, isclear, mode, score, stage, before, owned, pluscarat);
    made->SetCallback([this](RT r) { answers.push_back(r); });
    screen = made;
    return made;
  }
  std::string Path(const std::string& below) const {
    return "UI Root/" + screen->node()->name() + "/GameClear/" + below;
  }
  zv::Node* Node(const std::string& below) const { return h.Find(Path(below)); }
  bool Shown(const std::string& below) const {
    zv::Node* n = Node(below);
    return n != nullptr && n->active_in_hierarchy();
  }
  bool On(const std::string& below) const {
    zv::Node* n = Node(below);
    auto* t = n != nullptr ? n->GetComponent<zv::PressTarget>() : nullptr;
    return t != nullptr && !t->disabled;
  }
  std::string Text(const std::string& below) const { return h.LabelText(Path(below)); }
  float BarWidth(const char* gauge) const {
    auto* bar = Node(std::string("gauge/") + gauge + "/Gage")->GetComponent<zv::Sprite>();
    return bar->node()->active_in_hierarchy() ? bar->width : 0.0f;
  }
  // Steps one frame at a time for `seconds`, calling `watch` with the time after each frame.
  void Watch(float seconds, const std::function<void(float)>& watch) {
    for (float t = kFrame; t <= seconds + kFrame / 2; t += kFrame) {
      h.Step();
      watch(t);
    }
  }

  GameClearPanel* screen = nullptr;
  std::vector<RT> answers;
};

// When each star appears, what the stage gauge reads after each, when the buttons come on and
// when the sequence ends, for stars before, owned, earned and the outcome.
TEST_F(GameClearTest, StarTimelineOfTheStageView) {
  struct Case {
    const char* what;
    int before, owned, earned;
    bool cleared, review;
    std::vector<float> star_at;  // frames after Open; -1 shown at once; absent: never
    std::vector<std::string> labels;
    float buttons_at;  // frame the buttons come on
    float stops_at;    // frame the sequence ends
    bool reward;
  };
  // Frames of 1/60 s: one step of the sequence a frame, each wait counted from its step and
  // over on the first frame whose summed frame times pass it (0.4 s after 24 frames).
  const Case cases[] = {
      {"first three-star clear",
       0,
       0,
       3,
       true,
       false,
       {26, 45, 64},
       {"0/15", "1/15", "2/15", "3/15"},
       43,
       100,
       false},
      {"replay without a new star", 4, 2, 2, true, false, {-1, -1}, {"4/15"}, 43, 81, false},
      {"one new star over two owned",
       4,
       2,
       3,
       true,
       false,
       {-1, -1, 64},
       {"4/15", "5/15"},
       43,
       100,
       false},
      {"14 before and three new: the reward",
       14,
       0,
       3,
       true,
       false,
       {26, 45, 64},
       {"14/15", "15/15", "16/15", "17/15"},
       117,
       118,
       true},
      {"a failed stage keeps what it owned", 5, 1, 0, false, false, {-1}, {"5/15"}, 43, 92, false},
      {"a failed stage with a review pending", 5, 0, 0, false, true, {}, {"5/15"}, 43, 92, false},
      {"a cleared stage with a review pending",
       0,
       0,
       1,
       true,
       true,
       {26},
       {"0/15", "1/15"},
       79,
       62,
       false},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    account()._ReviewOn = c.review;
    const int add = c.cleared ? c.earned - c.owned : 0;
    ASSERT_NE(OpenScreen(c.earned, add, c.cleared, 0, 0, 7, c.before, c.owned, 0), nullptr);
    EXPECT_EQ(Shown("mode_top2/mode_normal/clear"), c.cleared);
    EXPECT_EQ(Shown("btn/Button_Next"), c.cleared);
    EXPECT_EQ(Shown("btn/Button_RePlay"), !c.cleared);
    std::vector<float> star_at(3, -2.0f);
    for (int k = 0; k < 3; ++k)
      if (Shown("mode_top2/mode_normal/star/Star" + std::to_string(k + 1) + "/img"))
        star_at[k] = -1.0f;
    std::vector<std::string> labels;
    float buttons_at = -1.0f, stops_at = -1.0f;
    Watch(2.5f, [&](float t) {
      for (int k = 0; k < 3; ++k)
        if (star_at[k] == -2.0f &&
            Shown("mode_top2/mode_normal/star/Star" + std::to_string(k + 1) + "/img"))
          star_at[k] = t;
      const std::string label = Text("gauge/stage/Label_number");
      if (labels.empty() || labels.back() != label) labels.push_back(label);
      if (buttons_at < 0 && On("btn/Button_Share")) buttons_at = t;
      if (stops_at < 0 && screen->clearstar_ani_step == 0) stops_at = t;
    });
    auto at = [](float frames) { return frames < 0 ? frames : frames * kFrame; };
    for (int k = 0; k < 3; ++k) {
      const float want = k < static_cast<int>(c.star_at.size()) ? at(c.star_at[k]) : -2.0f;
      EXPECT_NEAR(star_at[k], want, 0.5f * kFrame) << "star " << k + 1;
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_NEAR(buttons_at, at(c.buttons_at), 0.5f * kFrame);
    EXPECT_NEAR(stops_at, at(c.stops_at), 0.5f * kFrame);
    EXPECT_EQ(screen->rewardpanelopen(), c.reward);
    if (c.before + add >= 15) {
      EXPECT_FLOAT_EQ(BarWidth("stage"), 486.0f);
    }
    screen->OnClickClose();
  }
}

TEST_F(GameClearTest, ModeFillWidthsAndDurations) {
  struct Case {
    int add, end;
    float seconds;  // how long the fill takes
  };
  const Case cases[] = {
      {1, 16, 0.25f}, {4, 64, 1.0f}, {5, 81, 0.78125f}, {10, 162, 1.1364f}, {30, 486, 1.744f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.add);
    EXPECT_EQ(clear_gauge::Width(c.add, clear_gauge::kModeCapacity), c.end);
    EXPECT_EQ(clear_gauge::ModeFillWidth(0.0f, c.add, 0, c.end), 0);
    EXPECT_LT(clear_gauge::ModeFillWidth(c.seconds * 0.98f, c.add, 0, c.end), c.end);
    EXPECT_EQ(clear_gauge::ModeFillWidth(c.seconds * 1.001f, c.add, 0, c.end), c.end);
  }
  EXPECT_EQ(clear_gauge::ModeFillRate(0), 0.0f);
  // Counts past either end of a gauge (an edited record) stay inside the frame.
  EXPECT_EQ(clear_gauge::Width(12000, clear_gauge::kStageCapacity), clear_gauge::kFullWidth);
  EXPECT_EQ(clear_gauge::Width(-3, clear_gauge::kModeCapacity), 0);

  // On the screen: no stars leave the bar where it was and end the sequence 0.6 s after the
  // fill's step; ten stars fill from 10 to 20 in about 1.14 s after a 0.5 s wait.
  struct Run {
    int before, add;
    float fill_ends, stops;
    int width;
  };
  for (const Run& r : {Run{10, 0, 0.0f, 0.667f, 162}, Run{10, 10, 1.7f, 2.267f, 324}}) {
    SCOPED_TRACE(r.add);
    ASSERT_NE(OpenScreen(0, r.add, true, 1, 1000, 0, r.before, 0, 0), nullptr);
    float ended = -1.0f, stopped = -1.0f;
    Watch(2.6f, [&](float t) {
      if (ended < 0 && static_cast<int>(BarWidth("mode")) == r.width) ended = t;
      if (stopped < 0 && screen->clearstar_ani_step == 0) stopped = t;
    });
    if (r.add > 0) {
      EXPECT_NEAR(ended, r.fill_ends, 3 * kFrame);
    }
    EXPECT_EQ(static_cast<int>(BarWidth("mode")), r.width);
    EXPECT_NEAR(stopped, r.stops, 3 * kFrame);
    EXPECT_TRUE(On("btn/Button_RePlay"));
    screen->OnClickClose();
  }
}

TEST_F(GameClearTest, BestScoresChangeOnlyWhenBeaten) {
  struct Case {
    int mode, best, score, best_after;
  };
  for (const Case& c : {Case{2, 40, 40, 40}, Case{2, 40, 41, 41}, Case{1, 9000, 8999, 9000},
                        Case{1, 9000, 9001, 9001}}) {
    SCOPED_TRACE(std::to_string(c.mode) + ": " + std::to_string(c.score));
    int& best = c.mode == 2 ? account().m_classicbestscore : account()._100ballbestscore;
    best = c.best;
    SaveDataUtility::Save();
    ASSERT_NE(OpenScreen(0, 0, true, c.mode, c.score, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(best, c.best_after);
    const auto saved = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(c.mode == 2 ? saved->classicbestscore : saved->_100ballbestscore, c.best_after);
    if (c.mode == 2) {
      EXPECT_EQ(Text("mode_top2/mode_classic/Label_bestscore/bestscore"),
                std::to_string(c.best_after));
    }
    screen->OnClickClose();
  }
}

// The leaving buttons answer once; the interstitial rule counts and shows the advert when due,
// unless advertising is removed or a video was started from this screen in this play scene.
TEST_F(GameClearTest, LeavingButtonsAnswerOnceAndApplyTheInterstitialRule) {
  struct Case {
    const char* what;
    const char* button;
    int mode, stage, last_clear, early;
    bool adfree, clear_video;
    int count_before, count_after;
    bool advert;
    RT answer;
  };
  const Case cases[] = {
      {"next, stage 30", "btn/Button_Next", 0, 30, 60, 20, false, false, 0, 1, false,
       RT::ClearNext},
      {"next, stage 30, the second press", "btn/Button_Next", 0, 30, 60, 20, false, false, 1, 0,
       true, RT::ClearNext},
      {"home, stage 50: every press", "bg_win/icon", 0, 50, 60, 20, false, false, 0, 0, true,
       RT::ClearHome},
      {"home, stage 30, ad-free", "bg_win/icon", 0, 30, 60, 20, true, false, 0, 0, false,
       RT::ClearHome},
      {"home, stage 50, ad-free", "bg_win/icon", 0, 50, 60, 20, true, false, 1, 1, false,
       RT::ClearHome},
      {"home after a video", "bg_win/icon", 0, 30, 60, 20, false, true, 1, 1, false, RT::ClearHome},
      {"next, stage 3 of a new player", "btn/Button_Next", 0, 3, 2, 2, false, false, 1, 1, false,
       RT::ClearNext},
      {"replay in the classic mode", "btn/Button_RePlay", 2, 0, 3, 0, false, false, 0, 1, false,
       RT::ClearReplay},
      {"replay in the classic mode, the third", "btn/Button_RePlay", 2, 0, 3, 0, false, false, 2, 0,
       true, RT::ClearReplay},
      {"home in the hundred-ball mode: every press from stage 15", "bg_win/icon", 1, 0, 20, 0,
       false, false, 0, 0, true, RT::ClearHome},
  };
  AdMgr& ads = StartAds();
  bool load = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (load) {  // a fresh interstitial for each one shown
      account().m_adfreebuy = false;
      ads.StartAdsLoad();
      h.Step();
      load = false;
    }
    ASSERT_TRUE(
        h.WaitFor([&] { return ads.has_interstitial() && !ads.m_is_interstitial_loading; }, 240));
    answers.clear();
    account().m_adfreebuy = c.adfree;
    account().m_clear_video = c.clear_video;
    account().lastclearstage = c.last_clear;
    account().m_earlystagecount = c.early;
    int& count = c.mode == 0 ? account().m_adcount_new : account().m_adcount_new_mode;
    count = c.count_before;
    ASSERT_NE(OpenScreen(3, 0, true, c.mode, 10, c.stage, 0, 3, 0), nullptr);
    EXPECT_FALSE(screen->ClearClose());  // the back key does nothing before 0.7 s
    EXPECT_FALSE(h.Press(Path(c.button)) && !answers.empty());
    Seconds(0.75f);
    ASSERT_TRUE(h.Press(Path(c.button)));
    EXPECT_EQ(answers, std::vector<RT>{c.answer});
    EXPECT_EQ(count, c.count_after);
    EXPECT_EQ(ads.service()->showing(), c.advert);
    if (ads.service()->showing()) {
      ads.service()->Dismiss();
      load = true;
    }
    h.Step();
    screen->OnClickClose();  // closed already: nothing more
    EXPECT_EQ(answers.size(), 1u);
  }
  account().m_adfreebuy = false;
  account().m_clear_video = false;
}

TEST_F(GameClearTest, TheBackKeyActsAsHomeOnceTheOpeningIsOver) {
  ASSERT_NE(OpenScreen(1, 1, true, 0, 0, 3, 0, 0, 0), nullptr);
  EXPECT_FALSE(screen->ClearClose());
  Seconds(0.75f);
  EXPECT_TRUE(screen->ClearClose());
  EXPECT_EQ(answers, std::vector<RT>{RT::ClearHome});
}

// The 30-carat video pays once and saves; a raised gauge reward pays 80 more once.
TEST_F(GameClearTest, VideoRewardsPayOnceAndAreSaved) {
  StartAds();
  StartAnalytics();
  account().m_myjewel = 100;
  ASSERT_NE(OpenScreen(1, 1, true, 0, 0, 3, 0, 0, 0), nullptr);
  Seconds(1.7f);
  ASSERT_TRUE(On("btn/Button_AD"));
  ASSERT_TRUE(h.Press(Path("btn/Button_AD")));
  EXPECT_TRUE(account().m_clear_video);
  ASSERT_TRUE(h.WaitFor([&] { return account().m_myjewel != 100; }, 240));
  EXPECT_EQ(account().m_myjewel, 130);
  EXPECT_FALSE(account().m_videoview_clear);
  EXPECT_EQ(Text("carat/Label"), "130");
  EXPECT_EQ(SaveDataUtility::Load(SaveDataUtility::kSaveDataKey)->jewelCounts, 130);
  EXPECT_TRUE(screen->rewardpanelopen());
  h.Step(30);
  EXPECT_EQ(account().m_myjewel, 130);

  account().m_videoviewmore_clear = true;
  h.Step(3);
  EXPECT_EQ(account().m_myjewel, 210);
  EXPECT_FALSE(account().m_videoviewmore_clear);
  EXPECT_EQ(SaveDataUtility::Load(SaveDataUtility::kSaveDataKey)->jewelCounts, 210);
  h.Step(10);
  EXPECT_EQ(account().m_myjewel, 210);
  const std::vector<std::string> events = Events();
  auto count = [&](const char* e) { return std::count(events.begin(), events.end(), e); };
  EXPECT_EQ(count("ad_clear_carat30_click"), 1);
  EXPECT_EQ(count("ad_clear_carat30_get"), 1);
  EXPECT_EQ(count("ad_clear_stage_GaugeReward_x2_get"), 1);
}

// The shop stays marked open until its own answer: the back key then closes it on top.
TEST_F(GameClearTest, ShopQueryLeavesTheShopToItsOwnAnswer) {
  PanelCallback shop_done;
  zv::Ref<Panel> shop;
  CurrentPlayScreens().open_shop = [&](Panel*, int, PanelCallback done) -> Panel* {
    shop_done = std::move(done);
    zv::Node* n = h.engine().scenes().active().CreateRoot("Shop");
    shop = zv::Ref<Panel>(n->AddComponent<Panel>());
    return shop.get();
  };
  ASSERT_NE(OpenScreen(1, 1, true, 0, 0, 3, 0, 0, 0), nullptr);
  Seconds(0.75f);
  ASSERT_TRUE(h.Press(Path("carat")));
  EXPECT_TRUE(screen->shopopen);
  EXPECT_TRUE(screen->IsShopClose());
  EXPECT_TRUE(screen->shopopen);
  account().m_myjewel = 777;
  shop_done(RT::Yes);
  EXPECT_FALSE(screen->shopopen);
  EXPECT_FALSE(screen->IsShopClose());
  EXPECT_EQ(Text("carat/Label"), "777");
  EXPECT_TRUE(answers.empty());
}

// The nickname popup and the rank list each hold their own open flag while up, for the back
// key; a popup that does not open holds none.
TEST_F(GameClearTest, RankingChildrenHoldTheirFlagWhileOpen) {
  PanelCallback done;
  bool opens = true;
  auto opener = [&](PanelCallback d) -> Panel* {
    if (!opens) return nullptr;
    done = std::move(d);
    zv::Node* n = h.engine().scenes().active().CreateRoot("RankingChild");
    return n->AddComponent<Panel>();
  };
  CurrentPlayScreens().open_nickname_popup = opener;
  CurrentPlayScreens().open_rank_list = opener;
  ASSERT_NE(OpenScreen(1, 1, true, 0, 0, 3, 0, 0, 0), nullptr);
  struct Case {
    void (GameClearPanel::*open)();
    bool (GameClearPanel::*query)();
    bool (GameClearPanel::*other)();
  };
  for (const Case c : {Case{&GameClearPanel::Open_CreateNickname,
                            &GameClearPanel::IsRankCreateClose, &GameClearPanel::IsRankListClose},
                       Case{&GameClearPanel::Open_RankList, &GameClearPanel::IsRankListClose,
                            &GameClearPanel::IsRankCreateClose}}) {
    opens = true;
    (screen->*c.open)();
    EXPECT_TRUE((screen->*c.query)());
    EXPECT_FALSE((screen->*c.other)());
    done(RT::Yes);
    EXPECT_FALSE((screen->*c.query)());
    opens = false;
    (screen->*c.open)();
    EXPECT_FALSE((screen->*c.query)());
  }
  EXPECT_TRUE(answers.empty());
}

}  // namespace
