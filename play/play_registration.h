#pragma once
// Registers the component types of the play scene "Game" (built from its template) and of
// the interim launcher.
namespace zv {
class Engine;
}

void RegisterPlay(zv::Engine& engine);
