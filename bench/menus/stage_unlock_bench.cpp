// The customer-service stage unlock: every stage (12,000) cleared with three stars, the
// achievement steps caught up and the record stored in one write, on a new player and on one
// who has played half the stages.
#include <benchmark/benchmark.h>

#include "core/account.h"
#include "core/db_mgr.h"
#include "menus/game_setting_panel.h"
#include "tests/harness/harness.h"

namespace {

void BM_StageUnlock(benchmark::State& state) {
  HarnessOptions options;
  options.draw = false;
  Harness harness(options);
  DBMgr::Instance()->Initialize();
  DBMgr::Instance()->LoadDataBase();
  Account& account = *Account::Instance();
  account.MarkRecordReady();
  const int played = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    account.mapstars.reset();
    account.m_allstarcount = 0;
    account.lastclearstage = 0;
    for (int s = 1; s <= played; ++s) account.SetMapStarData({s, 1 + s % 3}, false);
    account.lastclearstage = played;
    state.ResumeTiming();
    if (!GameSettingPanel::CS_StageChange(account.GetMaxState())) state.SkipWithError("refused");
  }
  state.counters["stars"] = account.m_allstarcount;
}
BENCHMARK(BM_StageUnlock)->Arg(0)->Arg(6000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
