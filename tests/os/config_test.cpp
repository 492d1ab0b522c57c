#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/os/config.h"

namespace zv {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config.DefineString("ranking_host", "localhost", "server");
    config.DefineInt("ranking_port", 5600, "port");
    config.DefineFloat("drag", 1.0, "drag");
    config.DefineBool("fullscreen", false, "full screen");
    config.DefineString("ranking_key", "built-in-default", "connection key", true);
  }
  std::filesystem::path Write(const std::string& text) {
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
  char a[] = "ZENTROVALLE_RANKING_PORT=7100";
  char b[] = "ZENTROVALLE_FULLSCREEN=true";
  char* env[] = {a, b, nullptr};
  config.LoadEnvironment(errors, env);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(config.GetString("ranking_host"), "example.test");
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

  auto broken = Write("{not json");
  errors.clear();
  config.LoadFile(broken, errors);
  EXPECT_EQ(errors.size(), 1u);
  std::filesystem::remove(file);
}

TEST_F(ConfigTest, SecretsAreNeverDescribed) {
  for (const auto& line : config.Describe())
    EXPECT_EQ(line.find("built-in-default"), std::string::npos) << line;
  EXPECT_EQ(Config::EnvironmentName("ranking.key"), "ZENTROVALLE_RANKING_KEY");
}

}  // namespace
}  // namespace zv
