#include "platform/os/exit_signals.h"

#include <csignal>
#include <initializer_list>

namespace zv {

namespace {

// A signal handler can only leave a flag behind.
volatile std::sig_atomic_t caught_signal = 0;

extern "C" void OnExitSignal(int signal) {
  caught_signal = signal;
}

}  // namespace

void CatchExitSignals() {
  struct sigaction action {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the next one takes the default action
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

int TakeExitSignal() {
  const int s = caught_signal;
  caught_signal = 0;
  return s;
}

}  // namespace zv
