// Saving the player record: snapshot and pack alone, and the whole Save (pack plus one store
// transaction on disk), for a new player, a mid-game player and one with every stage cleared.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "platform/store/preference_store.h"

namespace {

void Fill(Account& account, int stages) {
  account.ApplyNewProfile(DateTime::Now());
  account.m_LastLanguage = "KR";
  account.RankingNickname = "별빛 러너";
  // The stage count sets how much star data the record holds. Stars cycle through 2, 3, 1: stage 1
  // gets 1 + 1 % 3 = 2, stage 2 gets 3 and stage 3 gets 1. With 0 stages the loop adds nothing.
  for (int s = 1; s <= stages; ++s) account.SetMapStarData({s, 1 + s % 3}, false);
  account.purchasingList = {1, 9, 11};
}

void BM_SnapshotAndPack(benchmark::State& state) {
  Account account;
  Fill(account, static_cast<int>(state.range(0)));
  size_t bytes = 0;
  // The account is filled before the loop, so the time covers taking the snapshot, packing it and
  // freeing the result.
  for (auto _ : state) {
    auto packed = SaveDataUtility::Pack(SaveDataUtility::Snapshot(account));
    bytes = packed.size();
    benchmark::DoNotOptimize(packed.data());
  }
  state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SnapshotAndPack)->Arg(0)->Arg(500)->Arg(12000)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
  // The process id in the name keeps two benchmark processes running at once out of each other's
  // folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("zv_save_bench_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  {
    // Lives in the inner block so that the store is destroyed before its folder is removed at the
    // end.
    auto store = zv::PreferenceStore::Open(dir);
    if (!store) {
      state.SkipWithError("no store");
      return;
    }
    Account account;
    Fill(account, static_cast<int>(state.range(0)));
    for (auto _ : state) {
      // Changes the account on each pass, so consecutive saves do not start from identical data.
      ++account.m_myjewel;
      if (!SaveDataUtility::Save(account, *store)) state.SkipWithError("save failed");
    }
  }
  std::filesystem::remove_all(dir);
}
// Disk times scatter, so five repetitions are run and only their aggregates, such as mean and
// median, are printed.
BENCHMARK(BM_Save)
    ->Arg(0)
    ->Arg(500)
    ->Arg(12000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
