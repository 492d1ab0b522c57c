/*
 * Checks the rule that decides whether leaving a stage brings up an interstitial, as a table of
 * single presses. Each row sets up an account with its progress and one counter, makes one call,
 * and compares both the answer and the counter afterwards. In the table a due advert puts the
 * counter back to 0, while any other press adds one or leaves it alone.
 */
#include <gtest/gtest.h>

#include "core/account.h"
#include "screens/interstitial_rule.h"

namespace {

TEST(InterstitialRule, CountsPressesSparesNewPlayersAndTriggersByProgress) {
  struct Case {
    const char* name;
    int mode, stage, last_clear, early, count_before;
    ClearLeave leave;
    bool due;
    int count_after;
  };
  const Case cases[] = {
      {"early stage, new player", 0, 3, 2, 2, 1, ClearLeave::Next, false, 1},
      {"early stage, replay ignores the early count", 0, 3, 2, 20, 1, ClearLeave::Replay, false, 1},
      {"early stage, many early clears", 0, 3, 2, 15, 1, ClearLeave::Home, true, 0},
      {"first press below stage 50", 0, 30, 29, 15, 0, ClearLeave::Next, false, 1},
      {"second press below stage 50", 0, 30, 29, 15, 1, ClearLeave::Home, true, 0},
      {"stage 50 and on: every press", 0, 50, 49, 15, 0, ClearLeave::Replay, true, 0},
      {"modes, new player: the third", 1, 0, 3, 0, 1, ClearLeave::Replay, false, 2},
      {"modes, new player: the third", 2, 0, 3, 0, 2, ClearLeave::Home, true, 0},
      {"modes from stage 15: every press", 1, 0, 15, 0, 0, ClearLeave::Home, true, 0},
      {"modes: Next does not count", 1, 0, 15, 0, 0, ClearLeave::Next, false, 0},
      {"pause home counts like home", 0, 30, 29, 15, 1, ClearLeave::PauseHome, true, 0},
      {"pause restart: the third below stage 50", 0, 30, 29, 15, 1, ClearLeave::PauseRestart, false,
       2},
      {"pause restart: the second from stage 50", 0, 60, 59, 15, 1, ClearLeave::PauseRestart, true,
       0},
      {"pause restart, new player", 0, 3, 2, 2, 2, ClearLeave::PauseRestart, false, 2},
      {"pause restart in a mode", 2, 0, 20, 0, 0, ClearLeave::PauseRestart, true, 0},
      {"pause home in a mode, new player: the third", 1, 0, 3, 0, 2, ClearLeave::PauseHome, true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new account for each row, so no count runs over from the row before.
    Account a;
    a.lastclearstage = c.last_clear;
    a.m_earlystagecount = c.early;
    // The mode is looked at first: a restart from the pause menu in mode 2 goes to the mode
    // counter, not to m_adcount_pretry. Being a reference, count both sets the field before the
    // call and reads it after.
    int& count = c.mode != 0                           ? a.m_adcount_new_mode
                 : c.leave == ClearLeave::PauseRestart ? a.m_adcount_pretry
                                                       : a.m_adcount_new;
    count = c.count_before;
    // For example, Home on stage 30 with a count of 1 is the second press: due, and the count
    // returns to 0.
    EXPECT_EQ(CountTowardInterstitial(a, c.leave, c.mode, c.stage), c.due);
    EXPECT_EQ(count, c.count_after);
  }
}

}  // namespace
