#pragma once
// Everything the game registers with the engine: component types by name and scenes by
// name. The app and the test harness both start the game through this.
#include <filesystem>
#include <vector>

namespace zv {
class Engine;
}

// The first scene of the run.
inline constexpr const char* kFirstScene = "Boot";

void RegisterGame(zv::Engine& engine);

// The resource roots of a build: the authored resources/ and the generated ones.
std::vector<std::filesystem::path> DefaultResourceRoots();
