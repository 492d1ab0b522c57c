#include "platform/engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace zv {

namespace {
void Turn(float degrees, float& c, float& s) {
  const float r = degrees * (std::numbers::pi_v<float> / 180.0f);
  c = std::cos(r);
  s = std::sin(r);
}
bool IsPlusZero(float v) {
  return v == 0.0f && !std::signbit(v);
}
bool IsZeroMove(Vec3 p) {
  return IsPlusZero(p.x) && IsPlusZero(p.y) && IsPlusZero(p.z);
}
bool HasMinusZero(Vec3 p) {
  return (p.x == 0.0f && std::signbit(p.x)) || (p.y == 0.0f && std::signbit(p.y)) ||
         (p.z == 0.0f && std::signbit(p.z));
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children first, then own components, each told once.
  BeginDestroy();
  children_.clear();
  components_.clear();
}

void Node::BeginDestroy() {
  if (destroying_) return;
  destroying_ = true;
  // Find passes over a node being destroyed. Its parent's chain is told once, at the top of
  // the destroyed tree; the nodes below are going anyway.
  if (parent_ != nullptr && !parent_->destroying_) parent_->TreeChanged();
  Engine* engine = Engine::current_or_null();
  // Closed first: a hook below that reads the children would close them mid-walk.
  if (vacant_ != 0) CloseGaps();
  for (auto& child : children_) {
    if (child != nullptr) child->BeginDestroy();
  }
  for (auto& c : components_) {
    if (!c->alive()) continue;
    if (engine != nullptr) {
      if (c->enabled_called_) engine->DeactivateComponent(c.get());
      engine->routines().StopAllOf(c.get());
      if (c->awoken_) c->OnDestroy();
      engine->OnComponentDetached(c.get());
    }
    c->MarkDead();
  }
  MarkDead();
}

bool Node::active_in_hierarchy() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (!n->active_) return false;
  }
  return true;
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  const bool parent_active = parent_ == nullptr || parent_->active_in_hierarchy();
  active_ = active;
  if (parent_active && !destroying_) PropagateActivation(active);
}

void Node::PropagateActivation(bool now_active) {
  Engine* engine = Engine::current_or_null();
  if (engine == nullptr) return;
  // Index loops: a hook may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->alive() || !c->enabled_) continue;
    if (now_active) {
      engine->ActivateComponent(c);
    } else {
      engine->DeactivateComponent(c);
    }
  }
  // Closed first: a hook below that reads the children would close them mid-walk.
  if (vacant_ != 0) CloseGaps();
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* child = children_[i].get();
    if (child != nullptr && child->active_) child->PropagateActivation(now_active);
  }
}

// x, y and z are worked on one at a time from here to the end of ComputeWorldPose: paired up
// as a packed x and y, a point went through the passes twice, as the pair and axis by axis.
#pragma GCC push_options
#pragma GCC optimize("no-tree-slp-vectorize")

Vec3 Node::TransformPoint(Vec3 local) const {
  return GoUp(UpPass(), local);
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  // From the root down to this node.
  return GoDown(DownPass(), world);
}

void Node::set_position(Vec3 world) {
  set_local_position(parent_ != nullptr ? parent_->InverseTransformPoint(world) : world);
}

// A placement the long way, by its definition. Out of line, so that the usual placement calls
// nothing and keeps no registers.
[[gnu::noinline]] const Node::WorldPose& Node::PlaceTheLongWay(Vec3 world) {
  set_position(world);
  return world_pose();
}

[[gnu::noinline]] void Node::TellPlacement() {
  Moved();
  subtree_stale_ = false;
  pose_valid_ = true;
}

// Out of line: inlined a few levels deep into a placement, the walk over the children left
// no registers for its point.
[[gnu::noinline]] void Node::PassMoveOn() {
  if (pose_watcher_ != nullptr) pose_watcher_->PoseChanged();
  for (auto& child : children_) {
    if (child != nullptr) child->Moved();
  }
}

void Node::ComputeWorldPose() const {
  // Each parent's transform is applied in turn, from the nearest: the order of the roundings
  // of position() = parent->TransformPoint(local_position()), which this must match bit for
  // bit. Hence no parent's pose is reused, only its chain. Working the chain out makes the
  // parents' poses current, so a move above must reach this node's pose again.
  WorldPose pose;
  pose.position = local_position_;
  pose.rotation = 0.0f + local_rotation_;
  pose.scale = {1.0f * local_scale_.x, 1.0f * local_scale_.y};
  subtree_stale_ = false;
  if (parent_ != nullptr) {
    // The sum of the turns starts as 0 + a turn, so it is never -0, and adding the zero turn
    // or multiplying by the unit scale of a plain step changes no bit.
    pose.position = GoUp(parent_->UpPass(), pose.position, [&](const ChainStep& step) {
      pose.rotation += step.rotation;
      pose.scale.x *= step.scale.x;
      pose.scale.y *= step.scale.y;
    });
  }
  pose_ = pose;
  pose_valid_ = true;
}

#pragma GCC pop_options

void Node::BuildChain() const {
  // Kept with the pose: a move of this node or of one above it changes pose_version_.
  world_pose();
  ChainStep own;
  own.position = local_position_;
  own.scale = local_scale_;
  own.divisor = {local_scale_.x != 0.0f ? local_scale_.x : 1.0f,
                 local_scale_.y != 0.0f ? local_scale_.y : 1.0f,
                 local_scale_.z != 0.0f ? local_scale_.z : 1.0f};
  own.rotation = local_rotation_;
  own.turned = local_rotation_ != 0.0f;
  own.plain =
      !own.turned && local_scale_.x == 1.0f && local_scale_.y == 1.0f && local_scale_.z == 1.0f;
  if (own.turned) {
    Turn(local_rotation_, own.cos, own.sin);
    Turn(-local_rotation_, own.cos_back, own.sin_back);
  }
  // Going down, taking away +0 changes no bit, -0 included. Going up, adding +0 only turns a
  // -0 into +0, and a sum is -0 only when both its terms are: a zero move right after a step
  // with no -0 in its move changes nothing. The first step up takes any point, so it stays.
  std::span<const ChainStep> up, down;
  if (parent_ != nullptr) {
    up = parent_->UpPass();
    down = parent_->DownPass();
    const bool skip_next =
        up.front().plain && IsZeroMove(up.front().position) && !HasMinusZero(own.position);
    if (skip_next) up = up.subspan(1);
  }
  const bool own_down = !own.plain || !IsZeroMove(own.position);
  // Made to size: grown by doubling, a quarter of the lobby's chain arrays went unused.
  chain_.clear();
  chain_.reserve(1 + up.size() + down.size() + (own_down ? 1 : 0));
  chain_.push_back(own);
  chain_.insert(chain_.end(), up.begin(), up.end());
  up_steps_ = static_cast<uint32_t>(chain_.size());
  chain_.insert(chain_.end(), down.begin(), down.end());
  if (own_down) chain_.push_back(own);
  chain_version_ = pose_version_;
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_ != nullptr) n = n->parent_;
  return n->scene_;
}

int Node::sibling_index() const {
  if (parent_ == nullptr) return 0;
  parent_->children();  // closes the gaps, so that the slot is the index
  return static_cast<int>(slot_);
}

void Node::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  const int from = sibling_index();
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  auto moved = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(moved));
  for (int i = std::min(from, index); i <= std::max(from, index); ++i)
    siblings[i]->slot_ = static_cast<size_t>(i);
  parent_->TreeChanged();
}

Node* Node::CreateChild(std::string name) {
  children_.push_back(std::make_unique<Node>(std::move(name)));
  Node* child = children_.back().get();
  child->parent_ = this;
  child->slot_ = children_.size() - 1;
  TreeChanged();
  return child;
}

void Node::TreeChanged() {
  for (Node* n = this; n != nullptr; n = n->parent_) ++n->tree_version_;
}

void Node::Vacate(size_t slot) {
  if (slot + 1 < children_.size()) {
    if (vacant_ == 0 || slot < first_vacant_) first_vacant_ = slot;
    ++vacant_;
    return;
  }
  // The last one leaves no gap, nor do the empty slots just before it.
  children_.pop_back();
  while (vacant_ != 0 && children_.back() == nullptr) {
    children_.pop_back();
    --vacant_;
  }
}

void Node::CloseGaps() const {
  size_t to = first_vacant_;
  for (size_t from = first_vacant_; from < children_.size(); ++from) {
    if (children_[from] == nullptr) continue;
    children_[from]->slot_ = to;
    if (to != from) children_[to] = std::move(children_[from]);
    ++to;
  }
  children_.resize(to);
  vacant_ = 0;
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    if (slot_ >= siblings.size() || siblings[slot_].get() != this) return nullptr;
    auto owned = std::move(siblings[slot_]);
    parent_->Vacate(slot_);
    parent_->TreeChanged();
    parent_ = nullptr;
    Moved();
    return owned;
  }
  return scene_ != nullptr ? scene_->ReleaseRoot(this) : nullptr;
}

void Node::SetParent(Node* new_parent, bool keep_world) {
  if (new_parent == parent_ && (new_parent != nullptr || scene_ != nullptr)) return;
  for (Node* n = new_parent; n != nullptr; n = n->parent_) {
    if (n == this) return;  // would make a cycle
  }
  // Read only when kept: working the pose out costs a walk up the parents, and a move drops it.
  const Vec3 world = keep_world ? position() : Vec3{};
  const bool was_active = active_in_hierarchy();
  Scene* old_scene = scene();
  auto owned = DetachFromParent();
  if (!owned) return;
  if (new_parent != nullptr) {
    scene_ = nullptr;
    parent_ = new_parent;
    Moved();
    new_parent->children_.push_back(std::move(owned));
    slot_ = new_parent->children_.size() - 1;
    new_parent->TreeChanged();
  } else {
    Scene* target = old_scene;
    if (target == nullptr && Engine::current_or_null() != nullptr) {
      target = &Engine::current().scenes().active();
    }
    if (target == nullptr) return;  // nowhere to live: dropped
    target->AdoptRoot(std::move(owned));
  }
  if (keep_world) set_position(world);
  const bool now_active = active_in_hierarchy();
  if (was_active != now_active && active_) PropagateActivation(now_active);
}

Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& child : n->children_) {
      if (child != nullptr && child->name_ == step && !child->destroying_) {
        next = child.get();
        break;
      }
    }
    n = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name) const {
  for (const auto& child : children_) {
    if (child == nullptr) continue;
    if (child->name_ == name && !child->destroying_) return child.get();
    if (Node* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

Component* Node::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->node_ = this;
  components_.push_back(std::move(component));
  if (Engine* engine = Engine::current_or_null()) {
    engine->OnComponentAttached(c);
    if (active_in_hierarchy() && !destroying_) engine->ActivateComponent(c);
  }
  return c;
}

void Node::MarkPersistent() {
  Node* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  Engine* engine = Engine::current_or_null();
  if (engine == nullptr) return;
  Scene& persistent = engine->scenes().persistent();
  if (root->scene_ == &persistent || root->scene_ == nullptr) return;
  persistent.AdoptRoot(root->scene_->ReleaseRoot(root));
}

void Node::Destroy(Node* node) {
  if (node == nullptr || node->destroying_) return;
  if (Engine* engine = Engine::current_or_null()) {
    engine->QueueDestroy(node);
  } else {
    DestroyImmediate(node);
  }
}

void Node::DestroyImmediate(Node* node) {
  if (node == nullptr) return;
  node->BeginDestroy();
  auto owned = node->DetachFromParent();
  owned.reset();
}

}  // namespace zv
