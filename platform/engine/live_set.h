#pragma once
// Enabled components by execution order, in creation order: what one walk of a frame visits,
// however many more sit in pools or hidden trees. Removed slots are nulled and compacted
// after the frame; one added while its list is walked joins in place when it comes later in
// the order (and is visited in this walk), else once the walk has passed (as it would have
// been passed already).
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/component.h"

namespace zv {

class LiveSet {
 public:
  void Add(Component* component, int order);
  // Nothing when it is not in the set.
  void Remove(Component* component, int order);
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
  // set (it holds every enabled component) for one hole.
  struct Order {
    List slots;
    size_t holes = 0;
  };
  std::map<int, Order> lists_;
  // The list of one order, made when asked to; the last one found is kept, as the members of
  // a pooled copy come and go together and mostly share an order. Map entries never move.
  Order* FindOrder(int order, bool make);
  Order* found_ = nullptr;
  int found_order_ = 0;
  const List* walking_ = nullptr;
  size_t walking_index_ = 0;
  std::vector<std::pair<Component*, int>> joining_;
  bool needs_compact_ = false;
};

template <class Visit, class Keep>
void LiveSet::ForEach(Visit&& visit, Keep&& keep) {
  for (auto& [order, entry] : lists_) {
    List& list = entry.slots;
    walking_ = &list;
    // Index loop: members added during the walk may be inserted after this slot.
    for (size_t i = 0; i < list.size(); ++i) {
      walking_index_ = i;
      Component* c = list[i].component;
      if (c == nullptr) continue;
      visit(c);
      // Still in its slot, so not destroyed: keep may look at it.
      if (list[i].component == c && !keep(c)) {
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
}

}  // namespace zv
