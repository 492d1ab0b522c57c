// zv_stagegen: makes the game's stage content at build time.
//   generate      every stage map 1..12000, the hundred-ball maps and the score file "map/maps"
//   hash          a hash of the generated maps of a stage range (determinism checks)
//   write-params  remakes map.xml from the parameter formula
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "editor/stage_content.h"
#include "editor/stage_params_formula.h"
#include "editor/stage_score_count.h"
#include "platform/os/atomic_file.h"
#include "playfield/stage/map_id.h"
#include "tools/stagegen/content_run.h"

namespace {

int Fail(const std::vector<std::string>& errors) {
  const size_t shown = std::min<size_t>(errors.size(), 20);
  for (size_t i = 0; i < shown; ++i) spdlog::error("{}", errors[i]);
  if (errors.size() > shown) spdlog::error("... and {} more", errors.size() - shown);
  return 1;
}

int Generate(const ContentOptions& options, const std::filesystem::path& out_dir,
             const std::filesystem::path& stamp) {
  const auto start = std::chrono::steady_clock::now();
  Content content = MakeContent(options);
  if (!content.errors.empty()) return Fail(content.errors);
  for (int index = 1; index <= kHundredBallMapCount; ++index) {
    const std::string id = *HundredBallMapId(index);
    if (!content.hand.count(id)) content.errors.push_back("hundred-ball map " + id + " is missing");
  }
  if (!content.errors.empty()) return Fail(content.errors);
  const auto generated = std::chrono::steady_clock::now();

  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (ec) return Fail({out_dir.string() + ": " + ec.message()});

  // Every map text, the hand-drawn ones included, goes into one folder the game reads.
  std::vector<std::pair<std::string, const std::string*>> files;
  for (int i = 0; i < static_cast<int>(content.stages.size()); ++i) {
    files.emplace_back(std::to_string(options.first + i), &content.stages[i]);
  }
  for (const auto& [id, text] : content.hand) {
    if (id.rfind("ball100_", 0) == 0) files.emplace_back(id, &text);
  }
  std::vector<std::string> write_errors(files.size());
  ParallelFor(options.threads, static_cast<int>(files.size()), [&](int i) {
    write_errors[i] =
        zv::WriteFileAtomically(out_dir / (files[i].first + ".txt"), *files[i].second);
  });
  std::vector<std::string> errors;
  for (auto& e : write_errors) {
    if (!e.empty()) errors.push_back(std::move(e));
  }
  if (!errors.empty()) return Fail(errors);

  const StageScoreExport scores = ExportStageScores(
      [&](int stage) -> std::optional<std::string_view> {
        if (stage < options.first || stage > options.last) return std::nullopt;
        return content.stages[stage - options.first];
      },
      options.last);
  if (!scores.ok()) return Fail({scores.error});
  if (scores.maps_counted != options.last - options.first + 1) {
    return Fail({"score file counts " + std::to_string(scores.maps_counted) + " maps, expected " +
                 std::to_string(options.last - options.first + 1)});
  }
  if (auto e = zv::WriteFileAtomically(out_dir / "maps.txt", scores.text); !e.empty()) {
    return Fail({e});
  }
  if (!stamp.empty()) {
    if (auto e = zv::WriteFileAtomically(stamp, "done\n"); !e.empty()) return Fail({e});
  }
  const auto done = std::chrono::steady_clock::now();
  using ms = std::chrono::milliseconds;
  spdlog::info(
      "stage content: {} stages ({} hand-drawn maps) made in {} ms, written in {} ms, {} threads",
      content.stages.size(), content.hand.size(),
      std::chrono::duration_cast<ms>(generated - start).count(),
      std::chrono::duration_cast<ms>(done - generated).count(), options.threads);
  return 0;
}

int Hash(const ContentOptions& options, const std::filesystem::path& dir,
         const std::filesystem::path& write_dir) {
  std::vector<std::string> texts;
  if (!dir.empty()) {
    for (int stage = options.first; stage <= options.last; ++stage) {
      std::ifstream in(dir / (std::to_string(stage) + ".txt"), std::ios::binary);
      if (!in) return Fail({(dir / (std::to_string(stage) + ".txt")).string() + ": cannot read"});
      std::ostringstream buffer;
      buffer << in.rdbuf();
      texts.push_back(buffer.str());
    }
  } else {
    Content content = MakeContent(options);
    if (!content.errors.empty()) return Fail(content.errors);
    texts = std::move(content.stages);
    if (!write_dir.empty()) {
      std::filesystem::create_directories(write_dir);
      for (size_t i = 0; i < texts.size(); ++i) {
        const auto path =
            write_dir / (std::to_string(options.first + static_cast<int>(i)) + ".txt");
        if (auto e = zv::WriteFileAtomically(path, texts[i]); !e.empty()) return Fail({e});
      }
    }
  }
  std::printf("%016" PRIx64 "\n", HashStages(texts, options.first));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("stagegen"));
  spdlog::set_pattern("zv_stagegen: %^%l%$: %v");

  CLI::App app{"Makes the stage maps and the stage score file"};
  app.require_subcommand(1);
  ContentOptions options;
  options.seed = kDefaultContentSeed;
  options.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  options.last = kHighestStage;
  std::filesystem::path out_dir;
  std::filesystem::path stamp;
  std::filesystem::path hash_dir;
  std::filesystem::path params_out;

  auto add_inputs = [&](CLI::App* cmd) {
    cmd->add_option("--params", options.params, "generator parameter file (map.xml)")->required();
    cmd->add_option("--hand-dir", options.hand_dir, "folder of the hand-drawn maps");
    cmd->add_option("--seed", options.seed, "content seed");
    cmd->add_option("--threads", options.threads, "worker threads")->check(CLI::Range(1, 64));
  };
  CLI::App* generate = app.add_subcommand("generate", "write every map and the score file");
  add_inputs(generate);
  generate->add_option("--out-dir", out_dir, "output folder (the resources' map/)")->required();
  generate->add_option("--stamp", stamp, "file written last, when everything succeeded");

  CLI::App* hash = app.add_subcommand("hash", "print a hash of the maps of a stage range");
  add_inputs(hash);
  hash->add_option("--first", options.first)->check(CLI::Range(1, kHighestStage));
  hash->add_option("--last", options.last)->check(CLI::Range(1, kHighestStage));
  hash->add_option("--dir", hash_dir, "hash the map files in this folder instead");
  std::filesystem::path write_dir;
  hash->add_option("--write-dir", write_dir, "also write the generated maps here");

  CLI::App* write_params = app.add_subcommand("write-params", "remake map.xml");
  write_params->add_option("--out", params_out, "output file")->required();

  CLI11_PARSE(app, argc, argv);
  if (options.first > options.last) {
    spdlog::error("--first is above --last");
    return 2;
  }
  if (*generate) return Generate(options, out_dir, stamp);
  if (*hash) return Hash(options, hash_dir, write_dir);
  if (*write_params) {
    const std::string e = zv::WriteFileAtomically(params_out, WriteMapXml(101, kHighestStage));
    if (!e.empty()) return Fail({e});
    return 0;
  }
  return 2;
}
