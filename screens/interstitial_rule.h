#pragma once
// When leaving play through the end-of-play screen or the pause menu shows an interstitial:
// every leaving press counts, the first stages of a new player are spared, and the count that
// triggers it depends on how far the player is.
class Account;

enum class ClearLeave { Next, Replay, Home, PauseHome, PauseRestart };

// Counts the press in `account` and answers whether an interstitial is due now (the count
// then starts again and the record is saved). `gamemode` 0 is the stage view.
bool CountTowardInterstitial(Account& account, ClearLeave leave, int gamemode, int current_stage);
