#pragma once
// Registers the playfield's units and effects by the type names their templates use.
namespace zv {
class ComponentTypes;
}

void RegisterPlayfieldComponents(zv::ComponentTypes& types);
