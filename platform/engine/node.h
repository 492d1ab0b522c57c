#pragma once
// A scene node: name, active flag, local transform, layer, tag, ordered children and
// components. Nodes own their children and components; roots are owned by a Scene.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object_ref.h"

namespace zv {

class Component;
class Scene;

// Told at each change of a node's pose_version(), as it happens: a reader that keeps something
// worked out from the pose learns that it is stale without looking at every node it keeps.
class PoseWatcher {
 public:
  virtual void PoseChanged() = 0;

 protected:
  ~PoseWatcher() = default;
};

class Node : public LiveObject {
 public:
  explicit Node(std::string name);
  ~Node() override;

  const std::string& name() const { return name_; }
  void set_name(std::string name) {
    name_ = std::move(name);
    if (parent_ != nullptr) parent_->TreeChanged();
  }

  // Active flag of this node alone, and whether it and all its parents are active.
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void SetActive(bool active);

  // The local transform: position, scale, and rotation in degrees about z, counter-clockwise.
  // Every change goes through a setter or a mutable_ accessor, so that the node knows when its
  // world pose (and those of its descendants) must be worked out again. A mutable_ accessor
  // counts as a change when it is called: write through the reference at once, never keep it.
  const Vec3& local_position() const { return local_position_; }
  const Vec3& local_scale() const { return local_scale_; }
  float local_rotation() const { return local_rotation_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    Moved();
  }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    Moved();
  }
  void set_local_rotation(float degrees) {
    local_rotation_ = degrees;
    Moved();
  }
  Vec3& mutable_local_position() {
    Moved();
    return local_position_;
  }
  Vec3& mutable_local_scale() {
    Moved();
    return local_scale_;
  }
  float& mutable_local_rotation() {
    Moved();
    return local_rotation_;
  }
  int layer = 0;
  std::string tag;

  // World transform, composed through the parents.
  Vec3 position() const { return world_pose().position; }
  void set_position(Vec3 world);
  Vec2 lossy_scale() const { return world_pose().scale; }
  float rotation() const { return world_pose().rotation; }
  // position(), rotation() and lossy_scale() in one walk up the parents, bit for bit the same.
  // Kept until this node or a parent moves, so reading it again costs nothing.
  struct WorldPose {
    Vec3 position;
    float rotation = 0.0f;
    Vec2 scale;
  };
  const WorldPose& world_pose() const {
    if (!pose_valid_) ComputeWorldPose();
    return pose_;
  }
  // set_position(world) followed by world_pose(), bit for bit the same, in one pass down the
  // parents and one back up: for a node placed in the world and read again every frame.
  // Inline: a landed ball is placed with it every frame.
  const WorldPose& PlaceAt(Vec3 world) {
    // The usual placement: a kept pose, whose turn and scale come from the parents and the
    // node's own turn and scale, none of which a placement changes; the parents' chain
    // current; no child to tell of the move.
    if (parent_ == nullptr || !pose_valid_ || !children_.empty() ||
        parent_->chain_version_ != parent_->pose_version_)
      return PlaceTheLongWay(world);
    const ChainStep* steps = parent_->chain_.data();
    const ChainStep* up_end = steps + parent_->up_steps_;
    local_position_ = GoDown(StepRange{up_end, steps + parent_->chain_.size()}, world);
    pose_.position = GoUp(StepRange{steps, up_end}, local_position_);
    if (pose_watcher_ == nullptr) {
      // A kept pose has nothing stale below it and there is no child: the move is only its
      // new version.
      ++pose_version_;
    } else {
      TellPlacement();
    }
    return pose_;
  }
  // Changes whenever the world pose may have changed: a reader that kept the pose along with
  // this number knows that the pose still holds while the number stays the same.
  const uint64_t& pose_version() const { return pose_version_; }
  // One watcher a node (null for none); it must stop watching before it goes away.
  PoseWatcher* pose_watcher() const { return pose_watcher_; }
  void set_pose_watcher(PoseWatcher* watcher) { pose_watcher_ = watcher; }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  Node* parent() const { return parent_; }
  Scene* scene() const;
  const std::vector<std::unique_ptr<Node>>& children() const {
    if (vacant_ != 0) CloseGaps();
    return children_;
  }
  size_t child_count() const { return children_.size() - vacant_; }
  Node* child(size_t i) const { return i < child_count() ? children()[i].get() : nullptr; }
  int sibling_index() const;
  void SetSiblingIndex(int index);

  Node* CreateChild(std::string name);
  // Moves this node under new_parent (or to the root of its scene when null). With
  // keep_world the world position is kept, otherwise the local one.
  void SetParent(Node* new_parent, bool keep_world = false);

  // Resolves "a/b/c" under this node: each step is a direct child's name, first match.
  Node* Find(std::string_view path) const;
  // Changes whenever what Find answers under this node may have changed: a child of it or of a
  // node below it came, went, moved among its siblings, was renamed or began to be destroyed.
  // A reader that kept an answer along with this number knows that it holds (and that the
  // node it found is alive) while the number stays the same.
  uint64_t tree_version() const { return tree_version_; }
  // Depth-first search for a descendant with the given name.
  Node* FindDeep(std::string_view name) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads (moves the node's root to the persistent scene).
  void MarkPersistent();
  bool is_destroying() const { return destroying_; }

  // Destroyed at the end of the frame; DestroyImmediate destroys at once.
  static void Destroy(Node* node);
  static void DestroyImmediate(Node* node);

 private:
  friend class Scene;
  friend class Component;
  friend class Engine;

  Component* AttachComponent(std::unique_ptr<Component> component);
  void PropagateActivation(bool now_active);
  std::unique_ptr<Node> DetachFromParent();
  // A child left its slot. The slot stays empty until the children are read in order, so that
  // taking one of a pool's thousands of parked copies costs no shift of those after it.
  void Vacate(size_t slot);
  void CloseGaps() const;
  // This node's children changed: it and every node above it get a new tree_version().
  void TreeChanged();
  void BeginDestroy();
  // The local transform or the parent changed: this node's and every descendant's kept pose
  // is stale. A stale node's descendants are stale already, and nobody has read them since.
  void Moved() {
    if (subtree_stale_) return;
    subtree_stale_ = true;
    pose_valid_ = false;
    ++pose_version_;
    if (pose_watcher_ != nullptr || !children_.empty()) PassMoveOn();
  }
  // Tells the watcher and moves the children. Out of line, so that a move of a node with
  // neither costs nothing beyond the test.
  [[gnu::noinline]] void PassMoveOn();
  void ComputeWorldPose() const;

  // One node's local transform as a point passes through it on its way to the world, its turn
  // worked out once. A node's chain is its own step and those of all its parents, nearest
  // first, kept while its pose is: a child's pose and a world placement then read one small
  // array in place of a walk over the parents, doing the same float operations in the same
  // order.
  struct ChainStep {
    Vec3 position;
    Vec3 scale;
    Vec3 divisor;  // the scale a point is divided by on its way back (0 counts as 1)
    float rotation = 0.0f;
    float cos = 1.0f, sin = 0.0f;            // of the rotation
    float cos_back = 1.0f, sin_back = 0.0f;  // of its opposite
    bool turned = false;
    bool plain = false;  // unit scale and no turn: a move alone
  };
  // The chain is kept as the two passes a point makes through it: up to the world, nearest
  // step first, and down from it, farthest first. Each pass leaves out the steps that change no
  // bit of any point that reaches them, such as the zero moves of the empty nodes that group
  // others. Both passes share one array made to their size, the up pass first: every node
  // pays for one vector, and a node whose chain is read for one allocation.
  std::span<const ChainStep> UpPass() const {
    if (chain_version_ != pose_version_) BuildChain();
    return {chain_.data(), up_steps_};
  }
  std::span<const ChainStep> DownPass() const {
    if (chain_version_ != pose_version_) BuildChain();
    return {chain_.data() + up_steps_, chain_.size() - up_steps_};
  }
  void BuildChain() const;
  // The two passes a point makes through a chain. Each step does the general operations with
  // those that change no bit left out: a plain step (a scale of exactly 1, no turn) only
  // moves; in any other step an axis of unit scale is multiplied or divided by 1 all the same,
  // which changes no bit either and costs less than telling it apart. On the way up, `also`
  // sees every step that is not plain. Inlined into every use: called, a placement spent as
  // much on handing the point over as on the steps.
  template <class Pass, class Also>
  [[gnu::always_inline]] static Vec3 GoUp(const Pass& pass, Vec3 p, Also&& also);
  template <class Pass>
  [[gnu::always_inline]] static Vec3 GoUp(const Pass& pass, Vec3 p) {
    return GoUp(pass, p, [](const ChainStep&) {});
  }
  template <class Pass>
  [[gnu::always_inline]] static Vec3 GoDown(const Pass& pass, Vec3 p);
  // Each step of a pass in order. A pass of the length most have on the board (its nodes sit
  // three deep) is walked without a loop, each step's test for a plain one kept.
  template <class Pass, class Step>
  [[gnu::always_inline]] static void EachStep(const Pass& pass, Step&& step);
  static constexpr std::ptrdiff_t kUsualPass = 3;
  // A pass as the pointers that bound it: a placement walks it without working out its length.
  struct StepRange {
    const ChainStep* first;
    const ChainStep* last;
    const ChainStep* begin() const { return first; }
    const ChainStep* end() const { return last; }
  };
  // A placement the long way (set_position and world_pose), and the telling of a watched
  // node's placement: out of line, so that the usual placement calls nothing.
  const WorldPose& PlaceTheLongWay(Vec3 world);
  void TellPlacement();

  Vec3 local_position_;
  Vec3 local_scale_{1.0f, 1.0f, 1.0f};
  float local_rotation_ = 0.0f;
  mutable WorldPose pose_;
  mutable bool pose_valid_ = false;
  // Set when this node's and every descendant's kept pose is stale and each has a new
  // pose_version_ since it was last read: a move then needs to look no further.
  mutable bool subtree_stale_ = true;
  uint64_t pose_version_ = 0;
  PoseWatcher* pose_watcher_ = nullptr;
  mutable std::vector<ChainStep> chain_;
  // The pose_version_ the passes were made at; none yet at first (a version never reached).
  mutable uint64_t chain_version_ = ~uint64_t{0};
  std::string name_;
  bool active_ = true;
  bool destroying_ = false;
  mutable uint32_t up_steps_ = 0;  // of chain_; here, it fills the gap after the flags
  Node* parent_ = nullptr;
  // This node's slot in its parent's children_ (empty slots counted).
  mutable size_t slot_ = 0;
  Scene* scene_ = nullptr;  // set on roots only
  // In sibling order, with the empty slots that children who left have not closed yet: walks
  // inside the node skip them, and children() closes them first.
  mutable std::vector<std::unique_ptr<Node>> children_;
  mutable size_t vacant_ = 0;        // empty slots in children_
  mutable size_t first_vacant_ = 0;  // the lowest of them, while there are any
  uint64_t tree_version_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace zv

#include "platform/engine/component.h"

namespace zv {

template <class Pass, class Step>
inline void Node::EachStep(const Pass& pass, Step&& step) {
  const auto first = pass.begin();
  if (pass.end() - first == kUsualPass) {
    step(first[0]);
    step(first[1]);
    step(first[2]);
  } else {
    for (const ChainStep& each : pass) step(each);
  }
}

template <class Pass, class Also>
inline Vec3 Node::GoUp(const Pass& pass, Vec3 p, Also&& also) {
  float x = p.x, y = p.y, z = p.z;
  auto up = [&](const ChainStep& step) {
    if (!step.plain) {
      x *= step.scale.x;
      y *= step.scale.y;
      z *= step.scale.z;
      if (step.turned) {
        const float turned_x = x * step.cos - y * step.sin;
        y = x * step.sin + y * step.cos;
        x = turned_x;
      }
      also(step);
    }
    x += step.position.x;
    y += step.position.y;
    z += step.position.z;
  };
  EachStep(pass, up);
  return {x, y, z};
}

template <class Pass>
inline Vec3 Node::GoDown(const Pass& pass, Vec3 p) {
  float x = p.x, y = p.y, z = p.z;
  auto down = [&](const ChainStep& step) {
    x -= step.position.x;
    y -= step.position.y;
    z -= step.position.z;
    if (step.plain) return;
    if (step.turned) {
      const float turned_x = x * step.cos_back - y * step.sin_back;
      y = x * step.sin_back + y * step.cos_back;
      x = turned_x;
    }
    x /= step.divisor.x;
    y /= step.divisor.y;
    z /= step.divisor.z;
  };
  EachStep(pass, down);
  return {x, y, z};
}

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  made->template KnowHooks<T>();
  return static_cast<T*>(AttachComponent(std::move(made)));
}

// A component class that owns a kind bit (a `static constexpr uint32_t kKind` set in its
// constructor, and `using KindClass` naming the class itself, so that a subclass does not pass
// for it) is told by that bit: the lookups below run many times a frame, and a cast searches
// the class tree of every component it passes.
template <class T>
concept OwnsKindBit = requires {
  { T::kKind } -> std::convertible_to<uint32_t>;
  typename T::KindClass;
}
&&std::is_same_v<typename T::KindClass, T>;

template <class T>
T* AsComponent(Component* c) {
  if constexpr (OwnsKindBit<T>) {
    return (c->kind_bits() & T::kKind) != 0 ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = AsComponent<T>(c.get()); t != nullptr && c->alive()) return t;
  }
  return nullptr;
}

template <class T>
T* Node::GetComponentInChildren(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (child == nullptr || (!include_inactive && !child->active_self())) continue;
    if (T* found = child->GetComponentInChildren<T>(include_inactive)) return found;
  }
  return nullptr;
}

template <class T>
void Node::GetComponentsInChildren(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_self()) return;
  for (const auto& c : components_) {
    if (auto* t = AsComponent<T>(c.get()); t != nullptr && c->alive()) out.push_back(t);
  }
  for (const auto& child : children_) {
    if (child != nullptr) child->GetComponentsInChildren(out, include_inactive);
  }
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n != nullptr; n = n->parent_) {
    if (T* t = n->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace zv
