// The lobby's children: the bonus box on its one clock, the back key, the ranking button, the
// quit question and the continue offer.
#include <gtest/gtest.h>

#include "core/save_data_utility.h"
#include "menus/game_exit_panel.h"
#include "menus/title_paths.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "screens/game_popup_continue_panel.h"
#include "tests/menus/lobby_fixture.h"

namespace {

using RT = MessageBox::ResultType;
using namespace title_paths;

class LobbyChildren : public LobbyTest {
 protected:
  static std::string At(const char* path) { return std::string("UI Root/") + path; }
  GlobalVariables& globals() { return *GlobalVariables::Instance(); }
  // Three signs must agree, so a false answer does not say which one is off. Tests that expect
  // false while the box is waiting read Countdown as well.
  bool BoxReady() {
    auto* button = h().Find(At(kBonusButton))->GetComponent<zv::PressTarget>();
    return Shown(At(kBonusGet)) && !Shown(At(kBonusTime)) && !button->disabled;
  }
  std::string Countdown() { return h().LabelText(At(kBonusTimeLabel)); }
  // Reads the save back from storage instead of trusting the account in memory, so it shows that a
  // payment was written. With no save to load it gives -1, which no balance used here can match.
  int StoredCarat() {
    auto saved = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
    return saved ? saved->jewelCounts : -1;
  }
  GameExitPanel* Quit() { return lobby().gameExitPanel.get(); }
};

TEST_F(LobbyChildren, TheBonusBoxPaysThirtyAndComesBackADayLater) {
  globals().nextBonusItemDate = DateTime::Now().AddHours(-1);
  account().m_myjewel = 5;
  OpenLobby();
  ASSERT_TRUE(BoxReady());
  ASSERT_TRUE(h().Press(At(kBonusButton)));
  EXPECT_EQ(account().m_myjewel, 35);
  EXPECT_EQ(StoredCarat(), 35);
  // An exact comparison: it holds only while the clock behind DateTime::Now stands still between
  // the payment and this line.
  EXPECT_EQ(globals().GetNextBonusDate(), DateTime::Now().AddHours(24));
  EXPECT_FALSE(BoxReady());
  EXPECT_EQ(Countdown(), "24:00:00");
  EXPECT_TRUE(lobby().rewardon);
  ASSERT_NE(lobby().RewardObj.popup(), nullptr);
  EXPECT_EQ(lobby().RewardObj.popup()->m_icon_label_ad, "150");
  // Declined: closing the popup pays nothing more.
  lobby().RewardObj.popup()->Close();
  h().Step();
  EXPECT_FALSE(lobby().rewardon);
  EXPECT_EQ(account().m_myjewel, 35);
  EXPECT_EQ(h().LabelText(At(kCaratLabel)), "35");
}

TEST_F(LobbyChildren, TheBonusVideoRaisesTheBoxToOneHundredFifty) {
  globals().nextBonusItemDate = DateTime::Now().AddHours(-1);
  account().m_myjewel = 0;
  OpenLobby().GetRandomItem();
  account().m_videoviewmore_title = true;  // the popup's video raised the reward
  h().Step();
  EXPECT_EQ(account().m_myjewel, 150);
  // The total is 150, not 30 + 150 = 180: the video raises the box's reward instead of paying a
  // second one on top.
  EXPECT_EQ(StoredCarat(), 150);
  EXPECT_FALSE(account().m_videoviewmore_title);
  EXPECT_EQ(h().LabelText(At(kCaratLabel)), "150");
  // The flag has been cleared by the payment; if it were still set, these extra frames would pay
  // again.
  h().Step(10);
  EXPECT_EQ(account().m_myjewel, 150);  // once
}

// One clock (the estimated server time) for readiness, the countdown and the re-enable; the
// countdown counts whole hours past a day.
TEST_F(LobbyChildren, TheBonusBoxReadsOneClockAndCountsAllTheHours) {
  globals().localToServerTimeSpan = DateTime::kTicksPerHour;  // the server is an hour ahead
  // The date is 31 hours ahead of the local clock and the server is 1 hour ahead, which leaves 31
  // - 1 = 30 hours. A countdown that dropped whole days would show 06:00:00.
  globals().nextBonusItemDate = DateTime::Now().AddHours(30 + 1);
  OpenLobby();
  EXPECT_FALSE(BoxReady());
  EXPECT_EQ(Countdown(), "30:00:00");

  // 30 minutes ahead locally, but the server's clock is 60 minutes ahead, so the date is already
  // 30 minutes past.
  globals().nextBonusItemDate = DateTime::Now().AddSeconds(1800);  // past by the server's clock
  OpenLobby();
  EXPECT_TRUE(BoxReady());

  // Counted from the server's estimate, so the hour's offset cancels out and exactly 10 seconds
  // remain.
  globals().nextBonusItemDate = globals().GetEstimatedServerTime().AddSeconds(10);
  OpenLobby();
  EXPECT_EQ(Countdown(), "00:00:10");
  clock_.Advance(std::chrono::seconds(9));
  h().Step();
  EXPECT_EQ(Countdown(), "00:00:01");
  EXPECT_FALSE(BoxReady());
  // The last second brings the remainder to exactly zero, which already counts as ready. The lobby
  // is not reloaded, so the running scene has to enable the button itself.
  clock_.Advance(std::chrono::seconds(1));
  h().Step();
  EXPECT_TRUE(BoxReady());
}

TEST_F(LobbyChildren, TheBackKeyTogglesTheQuitQuestionOnlyWhenNothingElseIsUp) {
  OpenLobby();
  BackKey();
  ASSERT_NE(Quit(), nullptr);
  EXPECT_TRUE(Quit()->isOpened);
  BackKey();
  EXPECT_FALSE(Quit()->isOpened);

  // The shop is closed by the shared handler; the quit question stays away.
  lobby().OnClickStore();
  ASSERT_TRUE(lobby().shopopen);
  EXPECT_EQ(shop_tabs, std::vector<int>{3});
  BackKey();
  EXPECT_FALSE(lobby().shopopen);
  EXPECT_FALSE(Quit()->isOpened);
  h().Step();
  BackKey();
  EXPECT_TRUE(Quit()->isOpened);
  BackKey();

  // The flag alone is enough to hold the quit question back; no panel has to be on screen.
  account().m_isloadpanelon = true;
  BackKey();
  EXPECT_FALSE(Quit()->isOpened);
  account().m_isloadpanelon = false;

  // The exit button toggles it too (once the closed question has faded); resume answers No.
  h().Step(20);
  ASSERT_TRUE(h().Press(At(kExitButton)));
  ASSERT_TRUE(Quit()->isOpened);
  std::vector<RT> answers;
  // Collecting the answers in a list lets the comparison below catch a second answer as well as a
  // wrong one.
  Quit()->SetCallback([&](RT r) { answers.push_back(r); });
  h().Step(20);
  ASSERT_TRUE(h().Press("UI Root/Panel_GameExit/" + std::string(GameExitPanel::kResumePath)));
  EXPECT_EQ(answers, std::vector<RT>{RT::No});
  EXPECT_FALSE(Quit()->isOpened);
  EXPECT_FALSE(h().engine().quit_requested());
  lobby().OnClickExitGame();
  h().Step(20);
  ASSERT_TRUE(h().Press("UI Root/Panel_GameExit/" + std::string(GameExitPanel::kExitPath)));
  EXPECT_TRUE(h().engine().quit_requested());
}

TEST_F(LobbyChildren, AChildThatCannotBeBuiltLeavesNoFlagSet) {
  OpenLobby();
  // One opener runs and gives no panel, the other is missing altogether. In both cases the child's
  // flag must stay clear: with no panel to close, nothing would reset it, and the back key would
  // no longer reach the quit question.
  CurrentPlayScreens().open_shop = [](Panel*, int, PanelCallback) -> Panel* { return nullptr; };
  CurrentPlayScreens().open_nickname_popup = nullptr;
  lobby().OnClickStore();
  lobby().Open_CreateNickname();
  EXPECT_FALSE(lobby().AnyChildOpen());
  BackKey();  // still reaches the quit question
  EXPECT_TRUE(Quit()->isOpened);
}

TEST_F(LobbyChildren, TheRankingButton) {
  zv::OsSettings online;
  online.network = "on";
  os_.Configure(online);
  account().RankingNickname = "nick";
  account().lastclearstage = 12;
  // With the network on and a nickname set, 2 stands for a refused connection, and the press ends
  // in warning 15.
  account().Connected_Server = 2;
  OpenLobby();
  ASSERT_TRUE(h().Press(At(kRankingButton)));
  account().RankingNickname.clear();
  account().lastclearstage = 9;
  lobby().ShowRanking();
  EXPECT_EQ(warnings, (std::vector<int>{15, 1}));
  // Ten cleared stages is the lowest count that opens nickname creation; nine has just given
  // warning 1.
  account().lastclearstage = 10;
  lobby().ShowRanking();
  EXPECT_TRUE(lobby().rankcreateon);
  BackKey();
  EXPECT_FALSE(lobby().rankcreateon);

  zv::OsSettings offline;
  offline.network = "off";
  os_.Configure(offline);
  // The nickname is still empty and ten stages are cleared, so warning 18 shows that the network
  // is checked before the nickname.
  lobby().ShowRanking();
  EXPECT_EQ(warnings.back(), 18);
}

// ---- the continue offer

class LobbyContinue : public LobbyChildren {
 protected:
  // Puts the record both in storage and in the account, the places that Erased later checks.
  // ASSERT_TRUE returns from this helper only: after a failed save the account fields stay unset
  // and the calling test runs on.
  void SaveUnfinished(int stage) {
    Save_Stage record;
    record.stagenum = stage;
    ASSERT_TRUE(SaveDataUtility::Save_Stage(SaveDataUtility::kStageKey, &record));
    account().m_loadstage_data = record;
    account().m_loadstage_success = true;
  }
  GamePopupContinuePanel* Offer() { return lobby().m_PopupContinuePanel.get(); }
  std::string OfferPath(const char* below) {
    return "UI Root/Panel_popup_Continue/" + std::string(below);
  }
  // The record has to be gone from memory and from storage, because a stored one left behind would
  // be offered again at the next start.
  bool Erased() {
    return !account().m_loadstage_success && !account().m_loadstage_data &&
           !SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey);
  }
};

TEST_F(LobbyContinue, ExactlyOneHundredCaratResumesTheStage) {
  SaveUnfinished(7);
  // Exactly the price, so the offer must accept an equal balance and leave 100 - 100 = 0.
  account().m_myjewel = 100;
  OpenLobby();
  ASSERT_NE(Offer(), nullptr);
  ASSERT_TRUE(Offer()->isOpened);
  EXPECT_TRUE(lobby().lobbycontinue);
  EXPECT_EQ(h().LabelText(OfferPath(GamePopupContinuePanel::kBalancePath)), "100");
  ASSERT_TRUE(h().Press(OfferPath(GamePopupContinuePanel::kCaratPath)));
  EXPECT_EQ(account().m_myjewel, 0);
  EXPECT_EQ(StoredCarat(), 0);
  EXPECT_FALSE(Offer()->isOpened);
  EXPECT_FALSE(lobby().lobbycontinue);
  EXPECT_EQ(account().select_stagenum, 7);
  EXPECT_EQ(account()._gamemode, 0);
  EXPECT_TRUE(lobby().m_stagestart);
  EXPECT_TRUE(account().m_loadstage_success);  // play resumes from it
}

TEST_F(LobbyContinue, TooLittleCaratOpensTheShopOverTheOffer) {
  SaveUnfinished(7);
  // One short of the price: the press must open the shop and take nothing.
  account().m_myjewel = 99;
  OpenLobby();
  ASSERT_TRUE(h().Press(OfferPath(GamePopupContinuePanel::kCaratPath)));
  EXPECT_EQ(shop_tabs, std::vector<int>{1});
  EXPECT_TRUE(Offer()->isOpened);
  EXPECT_EQ(account().m_myjewel, 99);
  account().m_myjewel = 600;  // bought in the shop
  shop->Close();
  EXPECT_EQ(h().LabelText(OfferPath(GamePopupContinuePanel::kBalancePath)), "600");
  EXPECT_TRUE(Offer()->isOpened);
}

TEST_F(LobbyContinue, DeclineAndTheBackKeyEraseTheSavedStage) {
  for (const bool back_key : {false, true}) {
    SCOPED_TRACE(back_key ? "back key" : "decline button");
    // Saved anew on each pass, because the pass before has erased the record.
    SaveUnfinished(7);
    OpenLobby();
    ASSERT_TRUE(Offer()->isOpened);
    if (back_key) {
      BackKey();
    } else {
      ASSERT_TRUE(h().Press(OfferPath(GamePopupContinuePanel::kDeclinePath)));
    }
    EXPECT_FALSE(Offer()->isOpened);
    EXPECT_TRUE(Erased());
    EXPECT_FALSE(lobby().m_stagestart);
    BackKey();  // the lobby has the back key again
    EXPECT_TRUE(Quit() != nullptr && Quit()->isOpened);
  }
}

TEST_F(LobbyContinue, AVideoResumesOnlyOnceItEarnedItsReward) {
  SaveUnfinished(7);
  // With nothing to spend, the stage can be resumed only through the video, and the balance must
  // still be 0 at the end.
  account().m_myjewel = 0;
  OpenLobby();
  // The reference is read again after the offer closes, so closing must leave the panel object
  // alive.
  GamePopupContinuePanel& offer = *Offer();
  offer.OnClickVideo();  // no video can be shown: the offer stays and works again
  EXPECT_FALSE(offer.R_btn_click);
  EXPECT_TRUE(offer.isOpened);
  // A video closed without its reward.
  offer.m_viewvideo_end = true;
  h().Step(2);
  EXPECT_TRUE(offer.isOpened);
  // An earned one closes the offer with Ok a short wait after the close.
  account().m_videoview_startstagecontinue = true;
  offer.m_viewvideo_end = true;
  offer.m_viewvideo_cooltime = 0.0f;
  h().Step(2);
  EXPECT_FALSE(offer.isOpened);
  EXPECT_FALSE(account().m_videoview_startstagecontinue);
  EXPECT_EQ(account().select_stagenum, 7);
  EXPECT_TRUE(lobby().m_stagestart);
  EXPECT_EQ(account().m_myjewel, 0);
}

TEST_F(LobbyContinue, NoBannerWithAdvertisementsRemoved) {
  AdMgr& ads = StartAds();
  ads.StartAdsLoad();
  // Waiting for the banner request first keeps the ad-free pass meaningful: a missing banner then
  // cannot be put down to advertisements that had not started.
  ASSERT_TRUE(h().WaitFor([&] { return ads.banners_requested(); }, 300));
  for (const bool ad_free : {true, false}) {
    SCOPED_TRACE(ad_free);
    account().m_adfreebuy = ad_free;
    SaveUnfinished(7);
    OpenLobby();
    ASSERT_TRUE(Offer()->isOpened);
    EXPECT_EQ(ads.m_banner_ison, !ad_free);
    Offer()->OnClickExit();
  }
}

}  // namespace
