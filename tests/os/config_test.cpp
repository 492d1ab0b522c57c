/*
 * Checks how a Config combines defaults, a JSON file and environment variables, and how it reports
 * input it refuses. The fixture defines five settings with their defaults. Each test that loads
 * something passes the shared error list to LoadFile or LoadEnvironment, then looks at both the
 * messages and the values left in the config. Later sources override earlier ones, while a refused
 * value leaves the one before it in place. The list is not emptied between loads here, so tests
 * that load repeatedly clear it themselves.
 */
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/config.h"

namespace zv {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config.DefineString("ranking_host", "localhost", "server");
    // The last two arguments are the lowest and highest accepted value, both inclusive, as the
    // message "between 1 and 65535" shows.
    config.DefineInt("ranking_port", 5600, "port", 1, 65535);
    config.DefineFloat("drag", 1.0, "drag");
    config.DefineBool("fullscreen", false, "full screen");
    config.DefineString("ranking_key", "built-in-default", "connection key", true);
  }
  std::filesystem::path Write(const std::string& text) {
    // The name depends only on the process id, so a second call in the same process overwrites the
    // first file and returns the same path.
    auto path = std::filesystem::temp_directory_path() /
                ("zv-config-" + std::to_string(::getpid()) + ".json");
    std::ofstream(path) << text;
    return path;
  }
  Config config;
  std::vector<std::string> errors;
};

TEST_F(ConfigTest, FileThenEnvironmentOverrideDefaults) {
  auto file = Write(R"({"ranking_host": "example.test", "ranking_port": 7000, "nonsense": 1})");
  config.LoadFile(file, errors);
  // Environment entries are plain char pointers, so they come from writable arrays, and the list
  // ends with a null pointer as environ does.
  char a[] = "ZENTROVALLE_RANKING_PORT=7100";
  char b[] = "ZENTROVALLE_FULLSCREEN=true";
  char* env[] = {a, b, nullptr};
  config.LoadEnvironment(errors, env);
  // The unknown key "nonsense" in the file is not an error.
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(config.GetString("ranking_host"), "example.test");
  // The port goes from 5600 to 7000 by the file, then to 7100 by the environment, which is loaded
  // last.
  EXPECT_EQ(config.GetInt("ranking_port"), 7100);
  EXPECT_TRUE(config.GetBool("fullscreen"));
  EXPECT_EQ(config.GetFloat("drag"), 1.0);
  std::filesystem::remove(file);
}

TEST_F(ConfigTest, BadValuesAreErrorsNamingTheKeyAndKeepThePreviousValue) {
  auto file = Write(R"({"ranking_port": "many", "drag": true})");
  config.LoadFile(file, errors);
  char a[] = "ZENTROVALLE_DRAG=1.5x";
  char* env[] = {a, nullptr};
  config.LoadEnvironment(errors, env);
  // One error for text where a number belongs, one for a boolean given to a float, and one for
  // "1.5x", where a number is followed by a stray letter.
  ASSERT_EQ(errors.size(), 3u);
  auto mentions = [&](const char* word) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(word) != e.npos; });
  };
  EXPECT_TRUE(mentions("\"ranking_port\""));
  EXPECT_TRUE(mentions("\"drag\""));
  EXPECT_TRUE(mentions("ZENTROVALLE_DRAG"));
  EXPECT_EQ(config.GetInt("ranking_port"), 5600);
  EXPECT_EQ(config.GetFloat("drag"), 1.0);

  // This reuses the path held in "file", so the single remove at the end deletes both.
  auto broken = Write("{not json");
  errors.clear();
  config.LoadFile(broken, errors);
  EXPECT_EQ(errors.size(), 1u);
  std::filesystem::remove(file);
}

// Every refused file names itself and what is wrong, and never claims to go on with defaults.
TEST_F(ConfigTest, UnusableFilesAreErrorsNamingTheFile) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("zv-config-dir-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto fifo = dir / "fifo.json";
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto syntax = dir / "syntax.json";
  // The stray word stands on the third line after two blanks, which gives position 3:3. The valid
  // port before it must not be applied either, as the check after the loop shows.
  std::ofstream(syntax) << "{\n  \"ranking_port\": 7000,\n  oops\n}";
  const auto list = dir / "list.json";
  std::ofstream(list) << "[1, 2]";
  const auto big = dir / "big.json";
  // One byte over the limit, the smallest size that must be refused.
  std::ofstream(big) << std::string(Config::kMaxFileBytes + 1, ' ');
  struct Case {
    std::filesystem::path file;
    bool required;
    std::string error_part;  // empty: no error
  };
  const Case cases[] = {
      {dir / "absent.json", false, ""},
      {dir / "absent.json", true, "no such file"},
      {dir, false, "not a regular file"},
      {fifo, false, "not a regular file"},
      {"/dev/zero", true, "not a regular file"},
      {big, false, "larger than the limit of 1 MiB"},
      {syntax, false, syntax.string() + ":3:3: not valid JSON"},
      {list, false, "must be a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    errors.clear();
    config.LoadFile(c.file, errors, c.required);
    if (c.error_part.empty()) {
      EXPECT_TRUE(errors.empty());
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.error_part), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("default"), std::string::npos) << errors[0];
  }
  EXPECT_EQ(config.GetInt("ranking_port"), 5600);
  std::filesystem::remove_all(dir);
}

// Out of range is refused alike from the file and the environment, each naming its source.
TEST_F(ConfigTest, OutOfRangeValuesAreRefusedFromEverySource) {
  // 0 and 65536 sit just outside the range. The last value is the largest unsigned 64-bit number,
  // which would turn into -1 if forced into a signed one.
  for (const char* value : {"0", "65536", "99999999", "-1", "18446744073709551615"}) {
    SCOPED_TRACE(value);
    errors.clear();
    auto file = Write(std::string("{\"ranking_port\": ") + value + "}");
    config.LoadFile(file, errors);
    std::string variable = std::string("ZENTROVALLE_RANKING_PORT=") + value;
    // The entry points into "variable", which has to stay alive and unchanged until
    // LoadEnvironment returns.
    char* env[] = {variable.data(), nullptr};
    config.LoadEnvironment(errors, env);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(file.string() + ": \"ranking_port\" must be between 1 and 65535"),
              std::string::npos)
        << errors[0];
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the variable name.
    EXPECT_EQ(errors[1].rfind("ZENTROVALLE_RANKING_PORT must be", 0), 0u) << errors[1];
    EXPECT_EQ(config.GetInt("ranking_port"), 5600);
    std::filesystem::remove(file);
  }
}

TEST_F(ConfigTest, SecretsAreNeverDescribed) {
  for (const auto& line : config.Describe())
    EXPECT_EQ(line.find("built-in-default"), std::string::npos) << line;
  // The dot becomes an underscore and the letters become capitals after the common prefix.
  EXPECT_EQ(Config::EnvironmentName("ranking.key"), "ZENTROVALLE_RANKING_KEY");
}

}  // namespace
}  // namespace zv
