#pragma once
// Interrupt, terminate and hang-up signals ask the main loop to stop, so that a run stopped by a
// signal still saves, flushes its log and closes as a normal quit does. A second such signal
// ends the process at once (for a loop that no longer answers).
namespace zv {

void CatchExitSignals();
// The signal caught since the last call, or 0.
int TakeExitSignal();

}  // namespace zv
