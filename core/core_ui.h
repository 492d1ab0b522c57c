#pragma once
// Registers the core screens, the message box, pools and sound components by their template
// names, and the rule by which localised labels apply their key.
namespace zv {
class ComponentTypes;
}

void RegisterCoreUi(zv::ComponentTypes& types);
