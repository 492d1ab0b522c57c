/*
 * Owns the root nodes and keeps each root's scene_ in step with the list: AdoptRoot sets it, and
 * ReleaseRoot clears it and hands ownership to the caller. The raw pointers returned by the other
 * methods stay owned by the scene.
 */
#include "platform/engine/scene.h"

namespace zv {

Scene::~Scene() {
  DestroyAll();
}

Node* Scene::CreateRoot(std::string name) {
  return AdoptRoot(std::make_unique<Node>(std::move(name)));
}

Node* Scene::AdoptRoot(std::unique_ptr<Node> node) {
  if (node->parent_ != nullptr) {
    node->parent_ = nullptr;
    node->Moved();
  }
  node->scene_ = this;
  roots_.push_back(std::move(node));
  return roots_.back().get();
}

std::unique_ptr<Node> Scene::ReleaseRoot(Node* node) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() == node) {
      auto owned = std::move(*it);
      roots_.erase(it);
      owned->scene_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

Node* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    // The first live root with this name decides: a later root of the same name is not searched,
    // even if the rest of the path fails here.
    if (root->name() != first || root->is_destroying()) continue;
    if (slash == std::string_view::npos) return root.get();
    return root->Find(path.substr(slash + 1));
  }
  return nullptr;
}

void Scene::DestroyAll() {
  // Tell every node first so OnDestroy hooks still see a whole scene, then free.
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->BeginDestroy();
  // Moved out first, so node destructors that look at the scene find an empty root list, not one
  // being taken apart.
  auto roots = std::move(roots_);
  roots_.clear();
  roots.clear();
}

}  // namespace zv
