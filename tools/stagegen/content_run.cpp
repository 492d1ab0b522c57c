#include "tools/stagegen/content_run.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "editor/stage_content.h"
#include "playfield/stage/map_id.h"

namespace {

std::string ReadWhole(const std::filesystem::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace

void ParallelFor(int threads, int count, const std::function<void(int)>& body) {
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int i = next++; i < count; i = next++) body(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (auto& thread : pool) thread.join();
}

uint64_t HashStages(const std::vector<std::string>& texts, int first) {
  uint64_t h = 0xcbf29ce484222325ull;
  auto feed = [&](std::string_view bytes) {
    for (const unsigned char c : bytes) {
      h ^= c;
      h *= 0x100000001b3ull;
    }
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    feed(std::to_string(first + static_cast<int>(i)));
    feed("\n");
    feed(texts[i]);
  }
  return h;
}

Content MakeContent(const ContentOptions& options) {
  Content content;
  const MapXmlLoadResult loaded = content.params.XMLLoad(options.params);
  if (!loaded.ok) {
    content.errors.push_back(loaded.error);
    return content;
  }

  if (!options.hand_dir.empty()) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(options.hand_dir, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
      const std::string id = entry.path().stem().string();
      if (!IsKnownMapId(id)) {
        spdlog::warn("{}: not a stage or hundred-ball map name; skipped", entry.path().string());
        continue;
      }
      bool ok = false;
      std::string text = ReadWhole(entry.path(), ok);
      if (!ok) {
        content.errors.push_back(entry.path().string() + ": cannot read");
        continue;
      }
      const std::string problem = CheckPlayableMap(text, "map/" + id);
      if (!problem.empty()) {
        content.errors.push_back(entry.path().string() + ": " + problem);
        continue;
      }
      content.hand.emplace(id, std::move(text));
    }
    if (ec) content.errors.push_back(options.hand_dir.string() + ": " + ec.message());
    if (!content.errors.empty()) return content;
  }

  const int count = options.last - options.first + 1;
  content.stages.assign(static_cast<size_t>(std::max(count, 0)), std::string());
  std::mutex errors_mutex;
  ParallelFor(options.threads, count, [&](int i) {
    const int stage = options.first + i;
    const auto hand = content.hand.find(std::to_string(stage));
    if (hand != content.hand.end()) {
      content.stages[i] = hand->second;
      return;
    }
    if (content.params.Find(stage) == nullptr) {
      std::lock_guard lock(errors_mutex);
      content.errors.push_back("stage " + std::to_string(stage) +
                               " has neither a hand-drawn map nor a parameter record");
      return;
    }
    GeneratedStage generated = GenerateStage(content.params, stage, options.seed);
    if (!generated.error.empty()) {
      std::lock_guard lock(errors_mutex);
      content.errors.push_back(generated.error);
      return;
    }
    content.stages[i] = std::move(generated.text);
  });
  return content;
}
