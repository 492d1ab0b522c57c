#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct GameRun {
  int status = -1;  // exit code; -1 when killed
  std::string output;
  double cpu_seconds = 0;
  double wall_seconds = 0;
};

struct RunOptions {
  std::map<std::string, std::optional<std::string>> env;  // nullopt removes the variable
  double stop_after = 0;                                  // > 0: SIGTERM after this many seconds
  double kill_after = 30;                                 // a run still going then is a hang
  rlim_t file_size_limit = RLIM_INFINITY;
};

// Runs the game with an argument vector, stdout and stderr together.
GameRun RunGame(const std::vector<std::string>& args, const RunOptions& o = {}) {
  std::vector<std::string> env_text;
  for (char** p = environ; *p != nullptr; ++p) {
    const std::string entry = *p;
    if (!o.env.count(entry.substr(0, entry.find('=')))) env_text.push_back(entry);
  }
  for (const auto& [name, value] : o.env)
    if (value) env_text.push_back(name + "=" + *value);
  std::vector<std::string> argv_text{ZV_GAME};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> out;
    for (auto& s : v) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
  };
  auto argv = pointers(argv_text);
  auto envp = pointers(env_text);

  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    if (o.file_size_limit != RLIM_INFINITY) {
      ::signal(SIGXFSZ, SIG_IGN);  // a full disk fails the write instead of killing
      struct rlimit limit {
        o.file_size_limit, o.file_size_limit
      };
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  GameRun run;
  bool stopped = false;
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (;;) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      run.output.append(buffer, static_cast<size_t>(n));
    }
    if (o.stop_after > 0 && !stopped && elapsed() > o.stop_after) {
      ::kill(pid, SIGTERM);
      stopped = true;
    }
    if (elapsed() > o.kill_after) {
      ::kill(pid, SIGKILL);
      break;
    }
  }
  ::close(pipe_fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.wall_seconds = elapsed();
  run.cpu_seconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-cli-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    data = dir / "data";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path File(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  // Quiet, offscreen, and with no settings file unless a case gives one.
  RunOptions Quiet() const {
    RunOptions o;
    o.env["SDL_VIDEODRIVER"] = "offscreen";
    o.env["SDL_AUDIODRIVER"] = "dummy";
    o.env["XDG_CONFIG_HOME"] = (dir / "no-config").string();
    return o;
  }
  std::filesystem::path dir, data;
};

// Every refused argument or setting exits 2 before anything runs (no data folder is made),
// with a message that names its source and never says the run goes on.
TEST_F(CommandLine, RefusedArgumentsAndSettingsExitTwoNamingTheirSource) {
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  const auto far_port = File("port.json", "{\"ranking_port\": 99999999}");
  const auto syntax = File("syntax.json", "{\n  \"fullscreen\" true\n}");
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::optional<std::string>> env;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {{"--frames", "0"}, {}, {"0 frames would end the game before its first frame"}},
      {{"--frames", "-3"}, {}, {"--frames", "from 1 to"}},
      {{"--seed", "-1"}, {}, {"--seed", "from 0 to 18446744073709551615"}},
      {{"--seed", "18446744073709551616"}, {}, {"--seed", "from 0 to"}},
      {{"--stage", "0"}, {}, {"--stage"}},
      {{"--stage", "12001"}, {}, {"--stage"}},
      {{"--scene", "Nonsense"}, {}, {"--scene", "Nonsense", "Title"}},
      {{"--config", dir.string()}, {}, {dir.string() + ": not a regular file"}},
      {{"--config", (dir / "absent.json").string()}, {}, {"absent.json: no such file"}},
      {{"--config", "/dev/zero"}, {}, {"/dev/zero: not a regular file"}},
      {{"--config", (dir / "fifo.json").string()}, {}, {"fifo.json: not a regular file"}},
      {{"--config", far_port.string()},
       {},
       {far_port.string() + ": \"ranking_port\" must be between 1 and 65535"}},
      {{}, {{"ZENTROVALLE_RANKING_PORT", "99999999"}}, {"ZENTROVALLE_RANKING_PORT must be"}},
      {{"--config", syntax.string()}, {}, {syntax.string() + ":2:19: not valid JSON"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"--headless", "--frames", "1", "--data-dir", data.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunOptions o = Quiet();
    for (const auto& [k, v] : c.env) o.env[k] = v;
    const GameRun run = RunGame(args, o);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 2);
    for (const auto& part : c.says) EXPECT_NE(run.output.find(part), std::string::npos) << part;
    EXPECT_EQ(run.output.find("using defaults"), std::string::npos);
    EXPECT_EQ(run.output.find("config.json"), std::string::npos);  // no file it did not read
    EXPECT_FALSE(std::filesystem::exists(data));
  }
}

// A screenshot that cannot be written fails the run and leaves no partial file; its folder is
// never made.
TEST_F(CommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
  const std::vector<std::string> base{"--headless", "--frames", "120", "--data-dir", data.string()};
  auto with = [&](const std::filesystem::path& png) {
    auto args = base;
    args.insert(args.end(), {"--screenshot", png.string()});
    return args;
  };
  const auto nested = dir / "no" / "such" / "shot.png";
  GameRun run = RunGame(with(nested), Quiet());
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(nested.string()), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));

  // A disk that fills up under the picture: the file size limit stands in for it.
  RunOptions full = Quiet();
  full.file_size_limit = 20000;
  full.env["ZENTROVALLE_LOG_LEVEL"] = "error";
  const auto shot = dir / "shot.png";
  run = RunGame(with(shot), full);
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_FALSE(std::filesystem::exists(shot)) << run.output;

  run = RunGame(with(shot), Quiet());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_GT(std::filesystem::file_size(shot), 20000u);
}

// Without --frames a headless run keeps real time (it is stopped by a signal) instead of
// spinning a core: the loop waits out each frame, so it makes no more passes than the frame
// rate allows, however slow or loaded the machine is.
TEST_F(CommandLine, AHeadlessRunWithoutAFrameCountIsPaced) {
  RunOptions o = Quiet();
  o.stop_after = 3.0;
  o.env["ZENTROVALLE_LOG_LEVEL"] = "info";
  const GameRun run = RunGame({"--headless", "--data-dir", data.string()}, o);
  EXPECT_EQ(run.status, 0) << run.output;
  const auto at = run.output.find("main loop: ");
  ASSERT_NE(at, std::string::npos) << run.output;
  long passes = 0;
  double seconds = 0;
  ASSERT_EQ(
      std::sscanf(run.output.c_str() + at, "main loop: %ld passes in %lf s", &passes, &seconds), 2)
      << run.output;
  EXPECT_GT(passes, 0);
  EXPECT_LE(passes, 65 * seconds + 5) << passes << " passes in " << seconds << " s";
}

// The lobby and play asked for by name on a new profile: the record is made first, play
// enters stage 1 (the stage of a new profile is not yet chosen) and the lobby is the lobby.
TEST_F(CommandLine, TheLobbyAndPlayByNameStartFromTheRecord) {
  RunOptions o = Quiet();
  o.env["ZENTROVALLE_LOG_LEVEL"] = "info";
  o.env["ZENTROVALLE_CONSENT_PRESET"] = "accept";
  for (const std::string scene : {"Game", "Title"}) {
    std::filesystem::remove_all(data);
    const GameRun run = RunGame(
        {"--headless", "--scene", scene, "--frames", "120", "--data-dir", data.string()}, o);
    SCOPED_TRACE(run.output);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("loading scene \"" + scene + "\""), std::string::npos);
    EXPECT_EQ(run.output.find("refusing"), std::string::npos);
    EXPECT_EQ(run.output.find("not loaded yet"), std::string::npos);
  }
}

// A run into play loads the sounds; the run must still end with everything freed (the
// sanitizer pass checks it at exit) and exit 0.
TEST_F(CommandLine, ARunIntoPlayEndsCleanly) {
  const GameRun run = RunGame(
      {"--headless", "--stage", "1", "--frames", "60", "--data-dir", data.string()}, Quiet());
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
