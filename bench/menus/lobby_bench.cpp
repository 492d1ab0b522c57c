// The lobby's stage map: one UpdateData of all 17 row objects (a redraw after a programmed
// scroll), on a record with thousands of cleared stages, and whole frames of the lobby drawn by
// the offscreen renderer while the map scrolls.
#include <benchmark/benchmark.h>

#include "core/account.h"
#include "menus/stage_wrap_list.h"
#include "menus/title_panel.h"
#include "platform/engine/node.h"
#include "platform/ui/scroll_view.h"
#include "play/interim_launcher.h"
#include "tests/harness/harness.h"

namespace {

constexpr int kCleared = 6000;

void OpenLobby(Harness& h) {
  PrepareInterimRun(InterimLaunch{});
  Account& account = *Account::Instance();
  account.lastclearstage = kCleared;
  std::vector<StageStar> stars;
  for (int s = 1; s <= kCleared; ++s) stars.push_back({s, 1 + s % 3});
  account.MergeMapStars(stars);
  h.engine().scenes().LoadNow("Title");
  h.Step(30);
}

StageWrapList* List(Harness& h) {
  zv::Node* n = h.Find("UI Root/Panel_Stage/Drag contents");
  return n != nullptr ? n->GetComponent<StageWrapList>() : nullptr;
}

void BM_StageRowsUpdateData(benchmark::State& state) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  OpenLobby(h);
  StageWrapList* list = List(h);
  if (list == nullptr) {
    state.SkipWithError("no stage map");
    return;
  }
  int row = 1100;
  for (auto _ : state) {
    list->MemNowIndex = row;
    list->MemStartIdx = row % 17;
    list->UpdateScrollBar();
    row = row == 1300 ? 1100 : row + 1;
  }
}
BENCHMARK(BM_StageRowsUpdateData)->Unit(benchmark::kMicrosecond);

// A frame of the lobby with the map moving 37 units a frame (two or three rows wrap each
// second frame), drawn.
void LobbyFrameScrolling(benchmark::State& state, bool draw, float speed = 37.0f) {
  HarnessOptions o;
  o.draw = draw;
  Harness h(o);
  OpenLobby(h);
  TitlePanel* lobby = TitlePanel::instance.get();
  if (lobby == nullptr || lobby->_scrollview == nullptr) {
    state.SkipWithError("no lobby");
    return;
  }
  float step = speed;
  int frames = 0;
  for (auto _ : state) {
    lobby->_scrollview->MoveRelative({0.0f, step});
    h.Step();
    if (++frames % 120 == 0) step = -step;
  }
}
void BM_LobbyFrameScrolling(benchmark::State& state) {
  LobbyFrameScrolling(state, true);
}
// The same frames without drawing: the lobby's and the list's own work.
void BM_LobbyFrameScrollingLogic(benchmark::State& state) {
  LobbyFrameScrolling(state, false);
}
// A frame of the lobby at rest, for comparison.
void BM_LobbyFrameAtRest(benchmark::State& state) {
  LobbyFrameScrolling(state, true, 0.0f);
}
BENCHMARK(BM_LobbyFrameScrolling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyFrameAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyFrameScrollingLogic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
