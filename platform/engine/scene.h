#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/node.h"

namespace zv {

// A set of root nodes. The active scene is replaced on load; the persistent scene holds the
// nodes that survive loads (singletons, pools).
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }

  Node* CreateRoot(std::string name);
  Node* AdoptRoot(std::unique_ptr<Node> node);
  std::unique_ptr<Node> ReleaseRoot(Node* node);
  // "Root/child/..." where the first step names a root node.
  Node* Find(std::string_view path) const;
  void DestroyAll();

 private:
  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace zv
