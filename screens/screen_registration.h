#pragma once
// Registers the screen component types the UI templates name.
namespace zv {
class ComponentTypes;
}

void RegisterScreenComponents(zv::ComponentTypes& types);
