#include "online/ranking_ui.h"

#include <spdlog/spdlog.h>

RankingUiHooks& RankingUi() {
  static RankingUiHooks hooks;
  return hooks;
}

void ShowRankingWarning(int number) {
  spdlog::info("ranking: warning {}", number);
  if (RankingUi().show_warning) RankingUi().show_warning(number);
}
