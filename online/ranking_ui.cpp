/*
 * Keeps the one hook set of the process, built on first use, and forwards warnings to it.
 */
#include "online/ranking_ui.h"

#include <spdlog/spdlog.h>

RankingUiHooks& CurrentRankingUiHooks() {
  static RankingUiHooks hooks;
  return hooks;
}

void ShowRankingWarning(int number) {
  spdlog::info("ranking: warning {}", number);
  if (CurrentRankingUiHooks().show_warning) CurrentRankingUiHooks().show_warning(number);
}
