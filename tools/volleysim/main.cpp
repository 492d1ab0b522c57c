// Fires volleys on a stage without the play controller and reports each as a JSON line:
//   volleysim --map 12 --angle 20 --x 0 --balls 100 [--turns 3] [--trace out.csv]
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "playfield/stage/map_id.h"
#include "tools/volleysim/board_rig.h"
#include "tools/volleysim/volley_sim.h"

// Exit status 0 means every volley finished, 1 that a stage build or board step failed, 2 a wrong
// map or an output file that cannot be opened, and 3 that some volley did not finish.
int main(int argc, char** argv) {
  CLI::App app{"Fire volleys on a stage headless and report them"};
  std::string map = "1";
  float angle = 0.0f;
  float x = 0.0f;
  int balls = 0;
  int turns = 1;
  int ball_code = 1;
  uint64_t seed = 1;
  // 36000 frames, ten minutes of game time at 60 frames a second.
  int frame_cap = 60 * 600;
  std::string trace_path;
  std::string contacts_path;
  std::string pictures_dir;
  std::vector<int> picture_frames;
  app.add_option("--map", map, "stage number or hundred-ball map (ball100_1 .. ball100_10)");
  app.add_option("--angle", angle, "degrees from straight up, positive to the right")
      ->check(CLI::Range(-83.0f, 83.0f));
  app.add_option("--x", x, "world x of the first launch point")->check(CLI::Range(-0.5f, 0.5f));
  app.add_option("--balls", balls, "ball count of each volley (0: the stage's starting count)")
      ->check(CLI::Range(0, 100000));
  app.add_option("--turns", turns, "volleys, each followed by the board's step")
      ->check(CLI::Range(1, 1000));
  app.add_option("--ball-code", ball_code, "ball skin x 10 + size class")->check(CLI::Range(1, 54));
  app.add_option("--seed", seed, "seed of the play scene's random source");
  app.add_option("--frame-cap", frame_cap, "frames a volley may take")
      ->check(CLI::Range(1, 10000000));
  app.add_option("--trace", trace_path,
                 "write every ball step as CSV (volley,frame,ball,x,y,state)");
  app.add_option("--contacts", contacts_path,
                 "write every contact as CSV (volley,frame,ball,x,y,with)");
  app.add_option("--pictures", pictures_dir, "save PNG pictures of the first volley here");
  app.add_option("--picture-frames", picture_frames, "frames of the first volley to picture")
      ->delimiter(',');
  // The macro returns from main by itself on a bad option or a request for help.
  CLI11_PARSE(app, argc, argv);

  if (!IsKnownMapId(map)) {
    std::cerr << "volleysim: \"" << map << "\" is not a stage (1 to " << kHighestStage
              << ") or a hundred-ball map\n";
    return 2;
  }
  // Both files are opened before the board is built, so a bad path ends the run before any work is
  // done.
  std::ofstream trace, contacts;
  if (!trace_path.empty()) {
    trace.open(trace_path);
    if (!trace) {
      std::cerr << "volleysim: cannot write " << trace_path << "\n";
      return 2;
    }
    trace << "volley,frame,ball,x,y,state\n";
  }
  if (!contacts_path.empty()) {
    contacts.open(contacts_path);
    if (!contacts) {
      std::cerr << "volleysim: cannot write " << contacts_path << "\n";
      return 2;
    }
    contacts << "volley,frame,ball,x,y,with\n";
  }

  BoardRigOptions options;
  options.ball_code = ball_code;
  options.seed = seed;
  // rfind with start 0 can match only at the very beginning, which makes it a prefix test:
  // "ball100_3" gives mode 1, "12" gives mode 0.
  options.game_mode = map.rfind("ball100_", 0) == 0 ? 1 : 0;
  options.draw = !pictures_dir.empty();
  BoardRig rig(options);
  if (!rig.BuildStage(map)) {
    std::cerr << "volleysim: stage " << map << " could not be built\n";
    return 1;
  }
  rig.game().ChangeBasicBallCount(1);
  // Copied out once, because FireVolley overwrites basicBallCount with the count it is given. All
  // turns therefore fire the same number of balls.
  const int count = balls > 0 ? balls : rig.game().basicBallCount;
  float launch_x = x;
  int exit_code = 0;
  for (int turn = 0; turn < turns; ++turn) {
    // The board step runs before each volley except the first, so nothing moves after the last
    // one.
    if (turn > 0 && !rig.StepStage(map)) {
      std::cerr << "volleysim: the board step after volley " << turn << " did not finish\n";
      return 1;
    }
    VolleyOptions volley;
    volley.angle_degrees = angle;
    volley.launch_x = launch_x;
    volley.ball_count = count;
    volley.frame_cap = frame_cap;
    volley.record_trace = trace.is_open();
    // Only the first volley gets the callback. Without --picture-frames the list is empty and no
    // picture is saved, though the board is still drawn.
    if (turn == 0 && !pictures_dir.empty()) {
      volley.on_frame = [&](int frame) {
        if (std::find(picture_frames.begin(), picture_frames.end(), frame) == picture_frames.end())
          return;
        const auto png = std::filesystem::path(pictures_dir) /
                         ("volley_" + map + "_frame_" + std::to_string(frame) + ".png");
        // A picture that cannot be saved is reported but neither stops the run nor changes the
        // exit status. Frame 30 of map 12 is named volley_12_frame_30.png.
        if (!rig.SavePng(png)) std::cerr << "volleysim: cannot write " << png << "\n";
      };
    }
    const VolleyResult result = FireVolley(rig, volley);
    std::cout << VolleyResultJson(result) << "\n";
    for (const VolleyTraceRow& row : result.trace)
      trace << turn << ',' << row.frame << ',' << row.ball << ',' << row.at.x << ',' << row.at.y
            << ',' << row.state << '\n';
    // Contacts are recorded in any case, as the JSON line counts them. Without --contacts the
    // stream was never opened and these writes go nowhere.
    for (const VolleyContact& c : result.contacts)
      contacts << turn << ',' << c.frame << ',' << c.ball << ',' << c.at.x << ',' << c.at.y << ','
               << c.with << '\n';
    // Later volleys are still fired, and the status is kept for the end.
    if (!result.finished) exit_code = 3;
    // The next volley starts where the first ball of this one came down, so --x applies to the
    // first volley only.
    launch_x = result.first_landing_x;
  }
  return exit_code;
}
