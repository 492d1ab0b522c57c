/*
 * Counts leaving presses and says when an interstitial is due, resetting the count that came due.
 */
#include "screens/interstitial_rule.h"

#include "core/account.h"
#include "core/save_data_utility.h"

bool CountTowardInterstitial(Account& account, ClearLeave leave, int gamemode, int current_stage) {
  if (gamemode == 0) {
    // Restarts from the pause menu have a count of their own.
    const bool restart = leave == ClearLeave::PauseRestart;
    int& count = restart ? account.m_adcount_pretry : account.m_adcount_new;
    ++count;
    const bool early = current_stage <= 15 && account.Last_ClearStageNum() <= 14 &&
                       (leave == ClearLeave::Replay || account.m_earlystagecount <= 14);
    // The press is taken back, so spared presses do not build up toward a later interstitial.
    if (early) {
      --count;
      return false;
    }
    // Up to stage 49 the third restart or the second other leave is due; from stage 50, the second
    // and the first.
    const int due_at = restart ? (current_stage <= 49 ? 3 : 2) : (current_stage <= 49 ? 2 : 1);
    if (count < due_at) return false;
    count = 0;
  } else {
    if (leave == ClearLeave::Next) return false;
    ++account.m_adcount_new_mode;
    // With Last_ClearStageNum() below 15 the third leave is due; from 15 on, each one.
    if (account.m_adcount_new_mode < (account.Last_ClearStageNum() < 15 ? 3 : 1)) return false;
    account.m_adcount_new_mode = 0;
  }
  // Reached when one is due; a press that merely counts returns earlier without saving.
  SaveDataUtility::Save();
  return true;
}
