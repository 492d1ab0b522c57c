// Angled includes are checked too.
#include <spdlog/spdlog.h>
#include <menus/lobby.h>
