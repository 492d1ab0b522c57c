#pragma once
// Everything the game registers with the engine: component types by name and scenes by
// name. The app and the test harness both start the game through this.
#include <filesystem>
#include <vector>

namespace zv {
class Engine;
}

// The first scene of the boot road: version check, consent, boot scene, then the lobby.
inline constexpr const char* kBootRoadFirstScene = "First";
// The first scene of a run.
inline constexpr const char* kFirstScene = kBootRoadFirstScene;
// The scene that goes straight into play (a stage, mode or seed on the command line).
inline constexpr const char* kInterimPlayScene = "Boot";

void RegisterGame(zv::Engine& engine);

// The resource roots of a build: the authored resources/ and the generated ones.
std::vector<std::filesystem::path> DefaultResourceRoots();
