#pragma once
// Registers the component types of the boot scenes, the lobby and the menus that the UI
// templates name.
namespace zv {
class ComponentTypes;
}

void RegisterMenuComponents(zv::ComponentTypes& types);
