#pragma once
// The start-up of a run, in one written order, before the first scene:
//   1. store    the preference store (opened by the caller, which made the AppContext)
//   2. config   the settings handed to the core records
//   3. globals and Account, with the time and panel managers
//   4. sound
//   5. pools    the object pools (empty; the boot fills them)
//   6. tables   string and player tables, the record database, the stage scores
//   7. service stand-ins and every hook registry (app/hook_registries.h)
//   8. ranking  the ranking manager
// The managers' own Initialize calls are the boot scene's steps; a manager used before its
// Initialize logs an error and answers safely. The app and the test harness both start here.
#include <string>
#include <vector>

// Makes every manager and service of the run in the order above, in the current engine (whose
// component types are registered) with the run's AppContext.
void StartUp();

// The names of the steps in the order StartUp runs them (for the log and the tests).
const std::vector<std::string>& StartUpOrder();
