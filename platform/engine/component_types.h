#pragma once
// Component types by registered name, so templates can bind behaviour by name.
#include <functional>
#include <map>
#include <string>

namespace zv {

class Component;
class Node;

class ComponentTypes {
 public:
  using Factory = std::function<Component*(Node&)>;

  void Register(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
  template <class T>
  void Register(const std::string& name);
  bool Has(const std::string& name) const { return factories_.count(name) != 0; }
  // Adds a new component of the named type to `node`; null for an unknown name.
  Component* Create(const std::string& name, Node& node) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second(node);
  }

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace zv

#include "platform/engine/node.h"

namespace zv {
template <class T>
void ComponentTypes::Register(const std::string& name) {
  Register(name, [](Node& node) -> Component* { return node.AddComponent<T>(); });
}
}  // namespace zv
