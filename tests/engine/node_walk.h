#pragma once
// Reference walks of a node tree for the tests: what a node's pose is by its parents now, with
// nothing kept, and the tree's nodes in order.
#include <vector>

#include "platform/engine/node.h"
#include "platform/engine/scene.h"

namespace zv::test {

// The pose as the parents give it now, nothing kept: the walk a kept pose must match bit for bit.
inline Node::WorldPose WalkedPose(const Node& n) {
  Node::WorldPose pose;
  pose.position =
      n.parent() != nullptr ? n.parent()->TransformPoint(n.local_position()) : n.local_position();
  pose.scale = {1.0f, 1.0f};
  for (const Node* m = &n; m != nullptr; m = m->parent()) {
    pose.rotation += m->local_rotation();
    pose.scale.x *= m->local_scale().x;
    pose.scale.y *= m->local_scale().y;
  }
  return pose;
}

// Whether `n` is `top` or below it: reparenting `top` under `n` would make a cycle.
inline bool IsUnder(const Node* n, const Node* top) {
  for (; n != nullptr; n = n->parent()) {
    if (n == top) return true;
  }
  return false;
}

inline void AddWithNodesBelow(Node* n, std::vector<Node*>& nodes) {
  nodes.push_back(n);
  for (const auto& c : n->children()) AddWithNodesBelow(c.get(), nodes);
}

// Every node of the scene, each root followed by the nodes below it, children in order.
inline std::vector<Node*> AllNodes(const Scene& scene) {
  std::vector<Node*> nodes;
  for (const auto& root : scene.roots()) AddWithNodesBelow(root.get(), nodes);
  return nodes;
}

}  // namespace zv::test
