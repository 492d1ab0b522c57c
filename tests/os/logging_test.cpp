// The log reaches its file without waiting for the run to end, and an exit signal becomes a
// request the main loop picks up.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "platform/os/exit_signals.h"
#include "platform/os/logging.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Logging, AWarningIsInTheFileAtOnce) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zv-log-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(zv::SetupLogging("info", dir));
  spdlog::info("an ordinary line");
  spdlog::warn("a warning line");
  // The warning flushes everything before it too.
  const std::string text = ReadAll(dir / "zentrovalle.log");
  EXPECT_NE(text.find("an ordinary line"), std::string::npos);
  EXPECT_NE(text.find("a warning line"), std::string::npos);
  spdlog::set_default_logger(spdlog::stderr_color_mt("after"));
  std::filesystem::remove_all(dir);
}

TEST(ExitSignals, ATerminateSignalBecomesAStopRequestTakenOnce) {
  zv::CatchExitSignals();
  EXPECT_EQ(zv::TakeExitSignal(), 0);
  std::raise(SIGTERM);  // the process lives on: the handler only notes it
  EXPECT_EQ(zv::TakeExitSignal(), SIGTERM);
  EXPECT_EQ(zv::TakeExitSignal(), 0);
}

}  // namespace
