// Stand-alone ranking test server: `ranking_test_server --port 5600 --key abcde`.
#include <csignal>
#include <cstdio>
#include <thread>

#include <CLI/CLI.hpp>

#include "tests/peers/ranking_test_server.h"

// Turns the command line into server options, starts the server, then polls it every 100 ms until
// it stops running. Most options are written straight into opt, while the time limit and the error
// results go through local ints that are copied over after parsing. The exit code is 1 if the
// start fails and 0 once the server has stopped.
int main(int argc, char** argv) {
  ranking_peer::Options opt;
  int limit_s = 600;
  int version_error = 0, nickname_error = 0, rank_list_error = 0;
  CLI::App app{"Ranking test server on 127.0.0.1"};
  app.add_option("--port", opt.port, "UDP port (0: any free port)");
  app.add_option("--key", opt.key, "connection key the clients must send");
  app.add_option("--time-limit", limit_s, "seconds until the server stops by itself");
  app.add_option("--loss", opt.faults.loss, "probability of losing a datagram");
  app.add_option("--duplicate", opt.faults.duplicate, "probability of duplicating a datagram");
  app.add_option("--reorder", opt.faults.reorder, "probability of delaying a datagram");
  app.add_flag("--silent", opt.faults.silent, "ignore every datagram");
  app.add_option("--version-error", version_error, "result of the version check");
  app.add_option("--nickname-error", nickname_error, "result of the nickname creation");
  app.add_option("--rank-list-error", rank_list_error, "result of the rank-list request");
  app.add_option("--global-rows", opt.script.global_rows, "rows of the global list");
  // On a bad option or --help this macro returns from main, so no server is started.
  CLI11_PARSE(app, argc, argv);
  opt.time_limit = std::chrono::seconds(limit_s);
  opt.script.version_error = version_error;
  opt.script.nickname_error = nickname_error;
  opt.script.rank_list_error = rank_list_error;

  ranking_peer::Server server(opt);
  if (!server.Start()) {
    std::fprintf(stderr, "cannot bind 127.0.0.1:%u\n", static_cast<unsigned>(opt.port));
    return 1;
  }
  // With --port 0 the request names no port, so the one printed comes from the started server.
  std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
  // Piped stdout is block-buffered, so without the flush a waiting parent might not see the line
  // until exit.
  std::fflush(stdout);
  while (server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
