// The same volley gives the same hash in one process, in another, and in every build type.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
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

// A board written here, so that a change to the stage generator cannot move the hashes:
// squares, triangles, bombs, a turn-change brick and every item, spread items among them
// (they draw from the seeded random source). Rows top first; rows 0 and 1 left open.
void WriteHashBoard(MapFolder& maps, const std::string& id) {
  maps.Write(id,
             {"1,1,2,0,9,1,3,0,1,1,4,", "0,5,1,101,1,10,1,104,1,2,0,", "1,0,3,1,8,0,1,1,105,1,1,",
              "4,1,0,1,1,102,1,6,1,0,5,", "0,1,1,7,0,1,103,1,1,1,0,", "0,0,0,0,0,0,0,0,0,0,0,",
              "0,0,0,0,0,0,0,0,0,0,0,"},
             {"54,84,36,0,18,126,48,0,240,12,42,", "0,30,72,0,54,24,180,0,36,66,0,",
              "18,0,108,42,12,0,150,24,0,54,78,", "36,60,0,12,210,0,30,18,48,0,96,",
              "0,24,132,6,0,42,0,72,18,30,0,", "0,0,0,0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,0,"});
}

// Volleys (one board, a board step between them) whose hashes were taken from a Release
// build. Debug, RelWithDebInfo and sanitizer builds must give the same: geometry is float32
// without contraction, so optimisation must not change a single bit of any ball's path.
TEST(VolleyDeterminism, EveryBuildTypeGivesTheHashesOfTheReleaseBuild) {
  struct Shot {
    float angle, x;
    int balls;
    uint64_t hash;
  };
  const Shot shots[] = {
      {-30.0f, 0.4f, 30, 0x3a1f018d03e76785ull},
      {17.5f, -0.12f, 40, 0x29f3bd41daae7c6cull},
      {-52.0f, 0.3f, 150, 0x8fad3bac6ff280baull},  // 50 balls of power 2 among them
  };
  MapFolder maps;
  WriteHashBoard(maps, "11995");
  BoardRigOptions options;
  options.resource_roots = BoardTestRoots(maps.root());
  options.seed = 20261226;
  BoardRig rig(options);
  ASSERT_TRUE(rig.BuildStage("11995"));
  for (size_t i = 0; i < std::size(shots); ++i) {
    const Shot& s = shots[i];
    if (i > 0) {
      ASSERT_TRUE(rig.StepStage("11995"));
    }
    VolleyOptions volley;
    volley.angle_degrees = s.angle;
    volley.launch_x = s.x;
    volley.ball_count = s.balls;
    const VolleyResult r = FireVolley(rig, volley);
    ASSERT_TRUE(r.finished) << "volley " << i;
    EXPECT_EQ(HashText(r.hash), HashText(s.hash))
        << "volley " << i << " in a " << ZV_BUILD_TYPE << " build: " << VolleyResultJson(r)
        << "\n(a deliberate change to the flight or the board templates: take the new values "
           "from a Release build)";
  }
}

}  // namespace
