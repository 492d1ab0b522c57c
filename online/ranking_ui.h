#pragma once
// What the ranking exchanges ask of the screens: the loading cover, the warning banner, the
// nickname popup and the rank list, and the audio switch while in the background. The screens
// that own these register them; until they do, each request is only logged, so the exchanges
// run (and are tested) without any screen.
#include <functional>

struct RankingUiHooks {
  // The warning banner with the text of key "rank" + number.
  std::function<void(int number)> show_warning;
  // Build the loading cover when missing and open it; opening an open one does nothing.
  std::function<void()> open_loading;
  // Close the loading cover when there is one.
  std::function<void()> close_loading;
  // Close the nickname popup when it exists.
  std::function<void()> close_nickname_popup;
  // The lobby's and the end-of-play screen's ways to the nickname popup and the rank list.
  std::function<void()> title_open_create_nickname;
  std::function<void()> title_open_rank_list;
  std::function<void()> game_open_create_nickname;
  std::function<void()> game_open_rank_list;
  // The device's audio output off (true) or on again (false).
  std::function<void(bool paused)> pause_audio_output;
};

// The hooks of this run; assign members to register, assign {} to clear.
RankingUiHooks& CurrentRankingUiHooks();

// Shows ranking warning `number` through the banner hook, logging it either way.
void ShowRankingWarning(int number);
