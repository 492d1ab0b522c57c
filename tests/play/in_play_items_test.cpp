// The in-play items in a real play scene: prices in carat and stock, when a charge is booked,
// and the faults around pending charges.
#include <gtest/gtest.h>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "platform/ui/label.h"
#include "play/game.h"
#include "tests/play/stage_end_fixture.h"

namespace {

// Adds nothing to StageEndTest; the stage start, the account access, the carat label and the shop
// counters used below come from there.
class ItemTest : public StageEndTest {};

// A purchase has two steps: the press changes what is shown, and the routine later changes the
// account. The checks right after the press therefore expect the label and the account to differ,
// and the checks at the end of each case expect them to agree.
TEST_F(ItemTest, BallPlusPricesInCaratAndStock) {
  struct Case {
    int carat, stock;
    bool bought;
    int carat_after, stock_after;
  };
  const Case cases[] = {
      {99, 0, false, 99, 0},  // too little: the shop opens, nothing is charged
      {100, 0, true, 0, 0},   // exactly the price
      {200, 0, true, 100, 0},
      {50, 1, true, 50, 0},  // the stock is used before carat
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carat << " carat, stock " << c.stock);
    Start(1);
    account().m_myjewel = c.carat;
    account().m_myplusballcount = c.stock;
    // The account was written directly, so the label has to be refreshed before its text can be
    // compared.
    game().ShowCaratLabel();
    const int balls = game().basicBallCount;
    // Taken before the press, so a case counts its own shop opening whatever earlier cases left in
    // the counter.
    const int opens = shop_opens_;
    game().BallBuy();
    if (!c.bought) {
      EXPECT_EQ(shop_opens_, opens + 1);
      EXPECT_EQ(shop_tab_, 1);
      EXPECT_FALSE(game().isballplus);
    } else {
      // Shown at once, booked when the routine gets there.
      if (c.stock > 0) {
        EXPECT_TRUE(game().ballplus_ruby->active_self());
        EXPECT_EQ(game().ballplustext->text, "");
        EXPECT_EQ(account().m_myplusballcount, c.stock);
      } else {
        EXPECT_EQ(Carat(), std::to_string(c.carat - 100));
        EXPECT_EQ(account().m_myjewel, c.carat);
      }
      ASSERT_TRUE(WaitFor([&] { return !game().isitem; }, 300));
      // The purchase adds three times the turn's balls, so the total becomes four times: 10 balls
      // would give 30 bought and 40 in all.
      EXPECT_EQ(game().m_buyball_count, 3 * balls);
      EXPECT_EQ(game().basicBallCount, 4 * balls);
    }
    EXPECT_EQ(account().m_myjewel, c.carat_after);
    EXPECT_EQ(account().m_myplusballcount, c.stock_after);
    EXPECT_EQ(Carat(), std::to_string(c.carat_after));
  }
}

TEST_F(ItemTest, WholeBoardAttackPricesInCaratAndStock) {
  struct Case {
    int carat, stock;
    bool bought;
    int carat_after, stock_after;
  };
  const Case cases[] = {
      {99, 0, false, 99, 0}, {100, 0, true, 0, 0}, {200, 0, true, 100, 0}, {50, 1, true, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.carat << " carat, stock " << c.stock);
    Start(3);
    account().m_myjewel = c.carat;
    account().m_mythunderballcount = c.stock;
    game().ShowCaratLabel();
    const int opens = shop_opens_;
    game().BallThunder();
    EXPECT_EQ(game().isthunder, c.bought);
    EXPECT_EQ(shop_opens_, opens + (c.bought ? 0 : 1));
    // In the refused case neither flag was raised, so this wait ends without a routine having run
    // and the account must be unchanged.
    ASSERT_TRUE(WaitFor([&] { return !game().isitem && !game().isthunder; }, 300));
    EXPECT_EQ(account().m_myjewel, c.carat_after);
    EXPECT_EQ(account().m_mythunderballcount, c.stock_after);
    EXPECT_EQ(Carat(), std::to_string(c.carat_after));
  }
  // A ball plus from the stock earlier in the turn does not make a carat attack use a stock.
  Start(3);
  account().m_myjewel = 100;
  account().m_myplusballcount = 1;
  account().m_mythunderballcount = 0;
  game().BallBuy();
  ASSERT_TRUE(WaitFor([&] { return !game().isitem; }, 300));
  game().BallThunder();
  ASSERT_TRUE(game().isthunder);
  ASSERT_TRUE(WaitFor([&] { return !game().isthunder; }, 300));
  // The ball plus took the one stock and left the 100 carat alone; the attack must then pay its
  // 100 in carat, leaving 0, and not push its own stock to -1.
  EXPECT_EQ(account().m_myjewel, 0);
  EXPECT_EQ(account().m_myplusballcount, 0);
  EXPECT_EQ(account().m_mythunderballcount, 0);
}

TEST_F(ItemTest, LineRemovalPricesByTurn) {
  // Set before Start, so the answer that a reward video is available is in place while the stage
  // is set up.
  CurrentPlayHooks().check_reward_ad = [] { return true; };
  // The turn index is 0 at the first aim, 1 at the second and 2 (nothing offered) at the third.
  struct Case {
    int turn, carat;
    bool bought, shop;
    int carat_after;
  };
  // The price is 100 at turn 0 and 200 at turn 1, each tried at one carat too few and at the exact
  // amount. At turn 2 even 500 carat buys nothing, and the shop stays closed because money is not
  // what is lacking.
  const Case cases[] = {{0, 99, false, true, 99},   {0, 100, true, false, 0},
                        {0, 200, true, false, 100}, {1, 199, false, true, 199},
                        {1, 200, true, false, 0},   {2, 500, false, false, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turn << ", " << c.carat << " carat");
    Start(41);
    for (int t = 0; t < c.turn; ++t) {
      // Each volley has to come back to an aim; one that ended the stage would leave the turn
      // index short of the case's turn.
      ASSERT_EQ(d_.PlayTurn(d_.BotAngle(t)), PlayOutcome::Aim);
    }
    ASSERT_EQ(game().start_plusballcount, c.turn);
    account().m_myjewel = c.carat;
    game().ShowCaratLabel();
    const int opens = shop_opens_;
    game().Item_LineDestroy();
    EXPECT_EQ(game().islinedestroy_aniplay, c.bought);
    EXPECT_EQ(shop_opens_, opens + (c.shop ? 1 : 0));
    ASSERT_TRUE(WaitFor([&] { return !game().islinedestroy_aniplay; }, 1200));
    EXPECT_EQ(account().m_myjewel, c.carat_after);
    EXPECT_EQ(Carat(), std::to_string(c.carat_after));
  }
}

TEST_F(ItemTest, LeavingThroughThePauseMenuChargesEachItemOnce) {
  // Leaving before the booking takes the price then; leaving in the tail after the booking
  // takes nothing more, and the stopped routine books nothing later.
  struct Item {
    const char* name;
    int stage;
    bool stock;
    int price;
    // Pointers to members let one loop drive the different items: the press, the charge it leaves
    // pending, and the flag that stays up while its routine runs. Ball plus and whole-board attack
    // share isitem, while line removal has a flag of its own.
    void (Game::*press)();
    Game::ItemCharge Game::*charge;
    bool Game::*running;
  };
  const Item items[] = {
      {"ball plus", 3, false, 100, &Game::BallBuy, &Game::m_charge_ballplus, &Game::isitem},
      {"ball plus from stock", 3, true, 0, &Game::BallBuy, &Game::m_charge_ballplus, &Game::isitem},
      {"whole-board attack", 3, false, 100, &Game::BallThunder, &Game::m_charge_thunder,
       &Game::isitem},
      {"whole-board attack from stock", 3, true, 0, &Game::BallThunder, &Game::m_charge_thunder,
       &Game::isitem},
      {"line removal", 41, false, 100, &Game::Item_LineDestroy, &Game::m_charge_linedestroy,
       &Game::islinedestroy_aniplay},
  };
  CurrentPlayHooks().check_reward_ad = [] { return true; };
  for (const Item& item : items) {
    for (const bool in_tail : {false, true}) {
      SCOPED_TRACE(testing::Message() << item.name << (in_tail ? ", in the tail" : ", before"));
      Start(item.stage);
      Game* g = &game();
      account().m_myjewel = 300;
      account().m_myplusballcount = item.stock ? 1 : 0;
      account().m_mythunderballcount = item.stock ? 1 : 0;
      g->ShowCaratLabel();
      (g->*item.press)();
      // The press only marks the charge as pending: the label already shows 300 less the price,
      // while the account still holds 300.
      ASSERT_TRUE((g->*item.charge).pending);
      EXPECT_EQ(Carat(), std::to_string(300 - item.price));
      EXPECT_EQ(account().m_myjewel, 300);
      if (in_tail) {
        ASSERT_TRUE(WaitFor([&] { return !(g->*item.charge).pending; }, 900));
        // The charge is booked but the routine must still be running here, otherwise the case
        // would no longer test leaving in the tail.
        ASSERT_TRUE(g->*item.running);
        EXPECT_EQ(account().m_myjewel, 300 - item.price);
      }
      // The id is kept from before leaving, so the engine can be asked afterwards whether that
      // very routine was stopped.
      const zv::RoutineId routine = g->m_item_routine;
      g->OpenPauseMenu();
      // The two exits share the work: leaving before the booking goes home, leaving in the tail
      // takes the menu's other way out.
      ASSERT_TRUE(pause_menu::Leave(h_, /*home=*/!in_tail));
      ASSERT_TRUE(g->m_leaving);
      EXPECT_FALSE(h_.engine().routines().IsRunning(routine));
      EXPECT_EQ(account().m_myjewel, 300 - item.price);
      ASSERT_NE(WaitForSceneChange(g), "");
      // Checked again once the scene has changed: a second booking during the exit would show as
      // 100 instead of 200 for an item bought with carat.
      EXPECT_EQ(account().m_myjewel, 300 - item.price);
      // Both stocks start at 1 in the stock cases, so using one item leaves a sum of 1; in the
      // carat cases both start and stay at 0.
      EXPECT_EQ(account().m_myplusballcount + account().m_mythunderballcount, item.stock ? 1 : 0);
    }
  }
}

TEST_F(ItemTest, NoItemWhileAnotherRunsAndNoShopWithAChargePending) {
  Start(1);
  account().m_myjewel = 250;
  account().m_myplusballcount = 0;
  account().m_mythunderballcount = 0;
  game().BallBuy();
  ASSERT_TRUE(game().isitem);
  // The wait must end after the blocker goes down and before the charge is booked. The two asserts
  // below stop the test if a change in timing moves either event, since the refusals would then
  // prove nothing.
  StepSeconds(0.6f);  // the blocker is down, the charge still pending
  ASSERT_FALSE(game().noclickobj->active_self());
  ASSERT_TRUE(game().m_charge_ballplus.pending);

  game().BallThunder();
  EXPECT_FALSE(game().isthunder);
  game().OnClickShop2(true);
  game().OnClickShop(true);
  EXPECT_EQ(shop_opens_, 0);
  // 250 carat less the pending 100 do not cover a turn cancel.
  game().BallReturn();
  EXPECT_FALSE(game().isballreturn);
  EXPECT_TRUE(game().WarnNeedRuby_playon);

  ASSERT_TRUE(WaitFor([&] { return !game().isitem; }, 300));
  // Just the ball plus was paid for, 250 - 100; the refused attack and turn cancel cost nothing.
  EXPECT_EQ(account().m_myjewel, 150);
  EXPECT_GE(account().m_myjewel, 0);
}

TEST_F(ItemTest, LineRemovalRefusesOtherItemsWhileItRuns) {
  CurrentPlayHooks().check_reward_ad = [] { return true; };
  Start(41);
  ASSERT_TRUE(game().m_thisstage_adload);
  ASSERT_LE(game().start_plusballcount, 1);
  // The price follows the turn index, as in LineRemovalPricesByTurn; the assert above rules out
  // the turns at which nothing is offered.
  const int price = game().start_plusballcount == 0 ? 100 : 200;
  account().m_myjewel = 500;
  account().m_myplusballcount = 0;
  account().m_mythunderballcount = 0;
  game().Item_LineDestroy();
  ASSERT_TRUE(game().islinedestroy_aniplay);
  EXPECT_EQ(Carat(), std::to_string(500 - price));
  // The blocker is down once the first row is destroyed; the other items still wait.
  game().noclickobj->SetActive(false);
  game().BallBuy();
  game().BallThunder();
  game().BallBuy_AD();
  EXPECT_FALSE(game().isballplus);
  EXPECT_FALSE(game().isthunder);
  EXPECT_FALSE(game().isadplayend_start_plusball);
  ASSERT_TRUE(WaitFor([&] { return !game().islinedestroy_aniplay; }, 1200));
  EXPECT_EQ(account().m_myjewel, 500 - price);
}

TEST_F(ItemTest, LineRemovalThatLosesTheStageLeavesNothingStuck) {
  CurrentPlayHooks().check_reward_ad = [] { return true; };
  Start(41);
  account().m_myjewel = 300;
  Game& g = game();
  // Bring the lowest brick one step above the loss line: the refill's step loses the stage.
  zv::Node* lowest = g.GetBlockChildFirst();
  ASSERT_NE(lowest, nullptr);
  // The distance between two neighbouring rows, measured in world positions like the height above
  // the loss line.
  const float cell = (g.Get_Y_Value(0) - g.Get_Y_Value(1));
  ASSERT_GT(cell, 0.0f);
  const float above = lowest->position().y - g.lastline_tf->position().y;
  // The cast drops the fraction, so a brick 5.5 cells up moves down 5 and stays half a cell above
  // the line, where one more step takes it across. The move itself is in the board's local units,
  // 64 to a cell.
  const int cells = static_cast<int>(above / cell);
  g.brickBoard->mutable_local_position().y -= 64.0f * static_cast<float>(cells);
  // An empty grid: no row to destroy, so the first pass refills and steps the board down.
  g.m_screen_brick_array = {};
  g.Item_LineDestroy();
  ASSERT_TRUE(g.islinedestroy_aniplay);
  ASSERT_TRUE(WaitFor([&] { return g.state == Game::State::GameOver; }, 1200));
  // Losing in the middle of the routine must still undo what the press set up: the running flag,
  // the blocker and the pending charge are cleared, and the label goes back to the full 300
  // because nothing was booked.
  EXPECT_FALSE(g.islinedestroy_aniplay);
  EXPECT_FALSE(g.noclickobj->active_self());
  EXPECT_FALSE(g.m_charge_linedestroy.pending);
  EXPECT_EQ(account().m_myjewel, 300);
  EXPECT_EQ(Carat(), "300");
  // The stage end goes on: the continue offer opens.
  EXPECT_TRUE(WaitFor([&] { return g.isgameResultPanelOn; }, 60));
}

}  // namespace

namespace {

TEST_F(ItemTest, VideoBallPlusAddsTheTurnsCountForNothing) {
  CurrentPlayHooks().check_reward_ad = [] { return true; };
  for (const bool earned : {true, false}) {
    SCOPED_TRACE(earned ? "earned" : "closed early");
    // Plays the video's part and answers within the call. Both cases answer Close, so only
    // m_videoview_game_startball tells an earned reward from a video closed early.
    PlayRewardAd::Hook() = [earned](PlayRewardAd::Callback done, int spot) {
      EXPECT_EQ(spot, 7);
      if (earned) Account::Instance()->m_videoview_game_startball = true;
      done(ADRewardType::Close);
    };
    Start(2);
    account().m_myjewel = 100;
    const int balls = game().basicBallCount;
    game().BallBuy_AD();
    if (earned) {
      ASSERT_TRUE(WaitFor([&] { return game().isitem; }, 30));
      ASSERT_TRUE(WaitFor([&] { return !game().isadplayend_start_plusball; }, 300));
      // The video adds the turn's count once, not three times as the paid item does, so the total
      // doubles.
      EXPECT_EQ(game().m_buyball_count, balls);
      EXPECT_EQ(game().basicBallCount, 2 * balls);
      EXPECT_EQ(account().m_myjewel, 100);
    } else {
      // Nothing runs, so the other items are free again.
      StepSeconds(0.2f);
      EXPECT_FALSE(game().isadplayend_start_plusball);
      EXPECT_FALSE(game().isitem);
      EXPECT_EQ(game().basicBallCount, balls);
      // Starting another item shows that the unrewarded video left no flag behind that would block
      // it.
      game().BallThunder();
      EXPECT_TRUE(game().isthunder);
    }
    ASSERT_TRUE(WaitFor([&] { return !game().isitem; }, 300));
  }
}

}  // namespace

namespace {

TEST_F(ItemTest, AVideoThatEndsAfterLeavingStartsNothing) {
  CurrentPlayHooks().check_reward_ad = [] { return true; };
  // Holds the video's answer so that the test can deliver it after the player has begun to leave.
  PlayRewardAd::Callback pending;
  PlayRewardAd::Hook() = [&pending](PlayRewardAd::Callback done, int) {
    pending = std::move(done);
  };
  Start(2);
  Game* old = &game();
  old->BallBuy_AD();
  ASSERT_TRUE(old->isadplayend_start_plusball);
  ASSERT_TRUE(pending);
  // Read after the press, so the later comparison shows just what the late answer added to the
  // counter.
  const int views = account().useBallADCounter;
  old->StartLeaving(old->PauseClick_Home(2));
  // The video ends with its reward while the cover is up.
  account().m_videoview_game_startball = true;
  pending(ADRewardType::Close);
  // The late reward must not raise the flag that starts the free balls. After the scene change the
  // view counter has to be unchanged and no stage may be saved under kStageKey.
  EXPECT_FALSE(old->m_viewvideo_end_startad);
  ASSERT_NE(WaitForSceneChange(old), "");
  EXPECT_EQ(account().useBallADCounter, views);
  EXPECT_FALSE(SaveDataUtility::Load_Stage(SaveDataUtility::kStageKey).has_value());
}

}  // namespace
