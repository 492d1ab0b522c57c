/*
 * Times two engine operations: building and destroying a small node tree from a template, and
 * stepping a frame in which many routines wait. Each benchmark sets up its own engine before the
 * timed loop, so registration, parsing and routine creation are not measured.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"

namespace {

struct Tagged : zv::Component {
  int value = 0;
  void Deserialize(zv::FieldReader& f) override { f.Read("value", value); }
};

// A brick-like template: a root with a few children and components.
zv::Json BrickTemplate() {
  // Four nodes and three components in all, with one child inactive. The type "Tagged" must match
  // the name the benchmark registers.
  return zv::Json::parse(R"({
    "name": "Brick", "tag": "Brick", "position": [0, 0],
    "components": [{"type": "Tagged", "value": 3}],
    "children": [
      {"name": "Sprite", "components": [{"type": "Tagged", "value": 1}]},
      {"name": "Label", "components": [{"type": "Tagged", "value": 2}]},
      {"name": "Shadow", "active": false}
    ]})");
}

void BM_InstantiateTemplate(benchmark::State& state) {
  zv::Engine engine;
  engine.component_types().Register<Tagged>("Tagged");
  engine.templates().Define("Brick", BrickTemplate());
  zv::Node* parent = engine.scenes().active().CreateRoot("Board");
  for (auto _ : state) {
    zv::Node* n = engine.templates().Instantiate("Brick", parent);
    benchmark::DoNotOptimize(n);
    // Destroying is part of the measured time. Without it the parent would gain a child on each
    // pass and the tree would keep growing.
    zv::Node::DestroyImmediate(n);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate);

struct Host : zv::Component {};

// One frame in which `count` routines each resume once from NextFrame.
void BM_ResumeRoutinesPerFrame(benchmark::State& state) {
  zv::Engine engine;
  Host* host = engine.scenes().active().CreateRoot("host")->AddComponent<Host>();
  const int count = static_cast<int>(state.range(0));
  long long resumed = 0;
  for (int i = 0; i < count; ++i) {
    // The counter is a parameter, not a capture: a coroutine keeps its parameters in its own
    // frame, while captures stay in this temporary lambda, which is gone when the statement ends.
    host->StartRoutine([](long long& resumed) -> zv::Routine {
      for (;;) {
        co_await zv::NextFrame();
        ++resumed;
      }
    }(resumed));
  }
  for (auto _ : state) engine.Step();
  benchmark::DoNotOptimize(resumed);
  // Items are resumes, not frames: with 1000 routines, 50 frames count as about 50,000 items.
  state.SetItemsProcessed(resumed);
}
BENCHMARK(BM_ResumeRoutinesPerFrame)->Arg(1000);

}  // namespace
