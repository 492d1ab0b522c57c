// Generating stage maps from map.xml: one stage, and every generated stage (101..12000) on one
// thread, in memory (the build-time run adds threads and file writes).
#include <benchmark/benchmark.h>

#include "editor/map_xml.h"
#include "editor/stage_content.h"

namespace {

const MapXmlParams& Params() {
  static const MapXmlParams params = [] {
    MapXmlParams p;
    p.XMLLoad(std::string(ZV_SOURCE_DIR) + "/resources/maps/map.xml");
    return p;
  }();
  return params;
}

void BM_GenerateOneStage(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  for (auto _ : state) {
    GeneratedStage s = GenerateStage(Params(), stage, kDefaultContentSeed);
    benchmark::DoNotOptimize(s.text.data());
  }
}
// 101 and 5002 use the fill steps, 102 and 12000 the mirrored model.
BENCHMARK(BM_GenerateOneStage)
    ->Arg(101)
    ->Arg(102)
    ->Arg(5002)
    ->Arg(12000)
    ->Unit(benchmark::kMicrosecond);

void BM_GenerateAllStages(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int stage = 101; stage <= 12000; ++stage) {
      bytes += GenerateStage(Params(), stage, kDefaultContentSeed).text.size();
    }
  }
  state.counters["stages"] = 11900;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_GenerateAllStages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadParameters(benchmark::State& state) {
  for (auto _ : state) {
    MapXmlParams p;
    benchmark::DoNotOptimize(p.XMLLoad(std::string(ZV_SOURCE_DIR) + "/resources/maps/map.xml").ok);
  }
}
BENCHMARK(BM_LoadParameters)->Unit(benchmark::kMillisecond);

}  // namespace
