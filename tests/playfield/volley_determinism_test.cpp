// The same volley gives the same hash in one process and in another.
#include <cstdio>
#include <filesystem>
#include <string>

#include "board_fixture.h"
#include "tools/volleysim/volley_sim.h"

namespace {

VolleyResult RunOnce(const std::string& map, float angle, float x, int balls) {
  BoardRigOptions options;
  options.resource_roots = BoardTestRoots();
  BoardRig rig(options);
  EXPECT_TRUE(rig.BuildStage(map));
  VolleyOptions volley;
  volley.angle_degrees = angle;
  volley.launch_x = x;
  volley.ball_count = balls;
  return FireVolley(rig, volley);
}

std::string HashText(uint64_t h) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

TEST(VolleyDeterminism, SameVolleyTwiceInOneProcessGivesOneHash) {
  const VolleyResult a = RunOnce("25", 17.5f, -0.12f, 100);
  const VolleyResult b = RunOnce("25", 17.5f, -0.12f, 100);
  ASSERT_TRUE(a.finished);
  EXPECT_GT(a.contacts.size(), 100u);
  EXPECT_GT(a.score, 0);
  EXPECT_EQ(a.hash, b.hash);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.first_landing_x, b.first_landing_x);
  // A different shot is a different volley.
  EXPECT_NE(RunOnce("25", 17.6f, -0.12f, 100).hash, a.hash);
}

TEST(VolleyDeterminism, SimulatorInAnotherProcessGivesTheSameHash) {
  const std::filesystem::path sim =
      std::filesystem::path(ZV_BINARY_DIR) / "tools" / "volleysim" / "volleysim";
  if (!std::filesystem::exists(sim)) GTEST_SKIP() << "no simulator at " << sim;
  const VolleyResult here = RunOnce("25", 17.5f, -0.12f, 100);
  const std::string command = sim.string() + " --map 25 --angle 17.5 --x=-0.12 --balls 100";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  EXPECT_EQ(::pclose(pipe), 0) << out;
  EXPECT_NE(out.find("\"hash\": \"" + HashText(here.hash) + "\""), std::string::npos) << out;
}

}  // namespace
