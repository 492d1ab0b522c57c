#pragma once
// Node trees described in JSON under resources/templates/, instantiated by name
// ("Prefab/UI/GameClearPanel" → templates/Prefab/UI/GameClearPanel.json).
//
// A node: {"name", "active", "position": [x,y(,z)], "scale": s | [x,y(,z)], "rotation",
//          "layer": "UI" | 5, "tag", "components": [{"type": "Label", <fields>...}],
//          "children": [...], "template": "Other/Name" (instantiate another template here;
//          this node's own keys then override its root)}
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/json.h"

namespace zv {

class Engine;
class Node;

class Templates {
 public:
  explicit Templates(Engine& engine) : engine_(engine) {}

  bool Exists(std::string_view name);
  // A new copy under `parent` (or a root of the active scene); null when the template is
  // missing or malformed (logged).
  Node* Instantiate(std::string_view name, Node* parent = nullptr);
  // Builds from an already parsed description (tests, scenes made in code).
  Node* InstantiateJson(const Json& description, Node* parent, std::string_view context);
  // Adds a parsed description under a name, as if it were a file.
  void Define(const std::string& name, Json description);

 private:
  const Json* Load(std::string_view name);
  Node* Build(const Json& desc, Node* parent, std::string_view context, int depth);
  void ApplyNodeFields(const Json& desc, Node& node, std::string_view context);

  Engine& engine_;
  std::map<std::string, std::shared_ptr<Json>, std::less<>> cache_;
};

}  // namespace zv
