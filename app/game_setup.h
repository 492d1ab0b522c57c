#pragma once
// Everything the game registers with the engine: component types by name and scenes by
// name. The app and the test harness both start the game through this.
#include <array>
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
// The scenes a run may start in (--scene). The lobby and play are entered through the scene
// above, which loads the player record first.
inline constexpr const char* kLobbyScene = "Title";
inline constexpr const char* kPlayScene = "Game";
inline constexpr std::array<const char*, 8> kStartScenes{
    kBootRoadFirstScene, "Start_VersionCheck", "Start_gdpr", "Start",
    kInterimPlayScene,   kLobbyScene,          kPlayScene,   "MapTool"};

void RegisterGame(zv::Engine& engine);

// The resource roots of a build: the authored resources/ and the generated ones.
std::vector<std::filesystem::path> DefaultResourceRoots();
