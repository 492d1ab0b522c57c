/*
 * Tests reading files under a size limit, replacing a file in one step, and choosing the default
 * folders. The file tests work in a fresh temporary folder that the fixture removes afterwards.
 * Two tests change state of the whole process, namely a resource limit with its signal action and
 * two environment variables, and they put it back before checking results.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/os/atomic_file.h"
#include "platform/os/bounded_file.h"
#include "platform/os/paths.h"

namespace zv {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zv-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::filesystem::path dir;
};

TEST_F(FilesTest, BoundedReadsTakeOnlyRegularFilesWithinTheLimit) {
  Write(dir / "small", "hello");
  // 101 bytes against the limit of 100 passed below, so the file is too large by a single byte.
  Write(dir / "big", std::string(101, 'x'));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  struct Case {
    std::filesystem::path path;
    const char* error_part;  // empty: read
  };
  const Case cases[] = {
      {dir / "small", ""},
      {dir / "big", "larger than the limit of 100 bytes"},
      {dir / "fifo", "not a regular file"},  // no writer: must not block
      {dir, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir / "none", "no such file"},
  };
  for (const auto& c : cases) {
    const BoundedRead read = ReadBoundedFile(c.path, 100);
    SCOPED_TRACE(c.path.string());
    if (c.error_part[0] == '\0') {
      EXPECT_TRUE(read.ok()) << read.error;
      EXPECT_EQ(read.text, "hello");
      continue;
    }
    EXPECT_FALSE(read.ok());
    // A failed read hands back no partial text.
    EXPECT_TRUE(read.text.empty());
    EXPECT_NE(read.error.find(c.path.string()), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.error_part), std::string::npos) << read.error;
  }
  // The missing flag separates a file that is not there from one that exists but was refused.
  EXPECT_TRUE(ReadBoundedFile(dir / "none", 100).missing);
  EXPECT_FALSE(ReadBoundedFile(dir / "big", 100).missing);
}

// A write that cannot finish (here: the file size limit, as a full disk would) fails, names
// the file and leaves the old file whole; a missing folder is not created.
TEST_F(FilesTest, AtomicWritesReportFailureAndKeepTheOldFile) {
  const auto target = dir / "shot.png";
  Write(target, "old picture");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an ordinary error that the function can report.
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit drops. The hard limit stays as it was, so the process may raise the soft
  // one again without special rights.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 5000 bytes cannot fit under the limit of 1000. The limit and the signal action are restored
  // right after this call, so the checks and their output run under normal conditions.
  const std::string error = WriteFileAtomically(target, std::string(5000, 'p'), true);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  EXPECT_EQ(Read(target), "old picture");
  // The folder must hold exactly one entry, the target itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temp left

  const auto nested = dir / "no" / "such" / "shot.png";
  EXPECT_FALSE(WriteFileAtomically(nested, "png").empty());
  // Looking at the outermost missing folder shows that not even the first level was made.
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));

  EXPECT_EQ(WriteFileAtomically(target, "new picture"), "");
  EXPECT_EQ(Read(target), "new picture");
}

TEST(Paths, WithoutHomeTheDataDirComesFromThePasswordEntryNeverTmp) {
  const char* was = std::getenv("HOME");
  // The value is copied because the pointer from getenv may not survive later changes to the
  // environment.
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved_xdg = xdg ? std::optional<std::string>(xdg) : std::nullopt;
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  const std::filesystem::path data = DefaultDataDir();
  const std::filesystem::path config = DefaultConfigFile();
  // Restored before the checks, since the ASSERT below can leave the test early. A variable that
  // was unset before stays unset.
  if (saved) ::setenv("HOME", saved->c_str(), 1);
  if (saved_xdg) ::setenv("XDG_DATA_HOME", saved_xdg->c_str(), 1);

  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(data, std::filesystem::path(entry->pw_dir) / ".local/share/zentrovalle");
  EXPECT_EQ(data.string().rfind("/tmp", 0), std::string::npos);
  // The config file is only required to lie somewhere below the home folder from the password
  // entry.
  EXPECT_EQ(config.string().rfind(entry->pw_dir, 0), 0u);
}

}  // namespace
}  // namespace zv
