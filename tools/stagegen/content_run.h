#pragma once
// One run of the content generator: every stage map 1 to 12000 and the ten hundred-ball maps,
// from the parameter file and the hand-drawn maps, plus the score file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/map_xml.h"

struct ContentOptions {
  std::filesystem::path params;    // map.xml
  std::filesystem::path hand_dir;  // hand-drawn maps: <stage>.txt, ball100_<n>.txt
  uint64_t seed = 0;
  int threads = 1;
  int first = 1;
  int last = 12000;
};

struct Content {
  MapXmlParams params;
  std::map<std::string, std::string> hand;  // map id -> text
  std::vector<std::string> stages;          // index stage - first
  std::vector<std::string> errors;
};

// Reads the inputs and makes every stage of [first, last]; errors name the file or stage.
Content MakeContent(const ContentOptions& options);

// FNV-1a over the stages' texts in order, each preceded by its number.
uint64_t HashStages(const std::vector<std::string>& texts, int first);

// Runs body(i) for i in [0, count) on `threads` threads.
void ParallelFor(int threads, int count, const std::function<void(int)>& body);
