#include "platform/os/logging.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>

namespace zv {

bool SetupLogging(const std::string& level, const std::filesystem::path& data_dir) {
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  if (!data_dir.empty()) {
    try {
      sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
          (data_dir / "zentrovalle.log").string(), 2 * 1024 * 1024, 2));
    } catch (const spdlog::spdlog_ex& e) {
      spdlog::warn("no log file: {}", e.what());
    }
  }
  auto logger = std::make_shared<spdlog::logger>("zentrovalle", sinks.begin(), sinks.end());
  // A warning or an error is on disk at once, everything else within a second: a crash or a
  // kill loses at most the last second of chatter.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  spdlog::flush_every(std::chrono::seconds(1));
  const auto parsed = spdlog::level::from_str(level);
  const bool known = parsed != spdlog::level::off || level == "off";
  spdlog::set_level(known ? parsed : spdlog::level::info);
  if (!known) spdlog::error("unknown log level \"{}\"; using info", level);
  return known;
}

}  // namespace zv
