#pragma once
// Enabled components by execution order, in creation order: what one walk of a frame visits,
// however many more sit in pools or hidden trees. Removed slots are nulled and compacted
// after the frame; one added while its list is walked joins in place when it comes later in
// the order (and is visited in this walk), else once the walk has passed (as it would have
// been passed already).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"

namespace zv {

class LiveSet {
 public:
  // A component remembers its slot in each of the two sets it can be in (the Update walk and
  // the LateUpdate walk): which one this set is.
  explicit LiveSet(int which) : which_(which) {}
  void Add(Component* component, int order);
  // Nothing when it is not in the set.
  void Remove(Component* component, int order) {
    if (Member(component)) RemoveMember(component, order);
  }
  // Visits each member once; visit may add and remove members, and destroy them. A member
  // still there after its visit leaves the set when keep(member) is false.
  template <class Visit, class Keep>
  void ForEach(Visit&& visit, Keep&& keep);
  template <class Visit>
  void ForEach(Visit&& visit) {
    ForEach(visit, [](Component*) { return true; });
  }
  void Compact();

 private:
  struct Slot {
    uint64_t sequence = 0;
    Component* component = nullptr;
  };
  using List = std::vector<Slot>;
  // One list per execution order. Emptied slots are skipped by the walks and dropped once they
  // are a quarter of their list: compacting every frame a ball is pooled would walk the whole
  // set (it holds every enabled component) for one hole. A pooled copy taken again finds its
  // emptied slot where it left it.
  struct Order {
    int order = 0;
    List slots;
    size_t holes = 0;
  };
  // Sorted by order; an Order stays where it was made, however the vector grows.
  std::vector<std::unique_ptr<Order>> lists_;
  // The list of one order, made when asked to; the last one found is kept, as the members of
  // a pooled copy come and go together and mostly share an order.
  Order* FindOrder(int order, bool make) {
    if (found_ != nullptr && found_->order == order) return found_;
    return LookUpOrder(order, make);
  }
  Order* LookUpOrder(int order, bool make);
  // Where the component's slot was in its list: right unless the list has changed since, which
  // the slot's sequence tells.
  uint32_t& SlotHint(Component* component) const { return component->live_slots_[which_]; }
  // Set from its Add to its removal (Remove, or a walk's keep test), its joining included.
  bool& Member(Component* component) const { return component->in_walk_[which_]; }
  void RemoveMember(Component* component, int order);

  int which_;
  Order* found_ = nullptr;
  static constexpr size_t kNotWalking = ~size_t{0};
  size_t walking_order_ = kNotWalking;  // the index in lists_ of the list a walk is in
  const List* walking_ = nullptr;
  size_t walking_index_ = 0;
  std::vector<std::pair<Component*, int>> joining_;
  bool needs_compact_ = false;
};

template <class Visit, class Keep>
void LiveSet::ForEach(Visit&& visit, Keep&& keep) {
  // Index loops: a visit may make the list of a new order (visited in this walk when it comes
  // later), and members added during the walk may be inserted after the visited slot.
  for (walking_order_ = 0; walking_order_ < lists_.size(); ++walking_order_) {
    Order& entry = *lists_[walking_order_];
    List& list = entry.slots;
    walking_ = &list;
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i].component;
      if (c == nullptr) continue;
      walking_index_ = i;
      visit(c);
      // Still in its slot, so not destroyed: keep may look at it.
      if (list[i].component == c && !keep(c)) {
        Member(c) = false;
        list[i].component = nullptr;
        ++entry.holes;
        needs_compact_ = true;
      }
    }
    walking_ = nullptr;
    if (!joining_.empty()) {
      auto joining = std::move(joining_);
      joining_.clear();
      for (auto [c, at] : joining) Add(c, at);
    }
  }
  walking_order_ = kNotWalking;
}

}  // namespace zv
