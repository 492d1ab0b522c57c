#pragma once
// Enabled components (OnEnable delivered, no OnDisable since), in no order; the engine keeps
// here those whose class hears of window pause or focus. A pooled copy taken and parked
// enables and disables its components thousands of times a volley, and here each costs a push
// or a swap. The rare walk over all of them (window pause and focus) sorts
// them into execution order first, then keeps the frame walks' rules: a member added during
// the walk is visited when it comes later in the order, one removed before its turn is not.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/component.h"

namespace zv {

class EnabledComponents {
 public:
  void Add(Component* component);
  // Nothing when it is not a member.
  void Remove(Component* component);
  size_t size() const { return members_.size(); }

  template <class Visit>
  void ForEachInOrder(Visit&& visit);

 private:
  struct Entry {
    int order = 0;
    uint64_t sequence = 0;
    Component* component = nullptr;
  };
  // The members whose place in the order is past (order, sequence), sorted.
  void SortedAfter(int order, uint64_t sequence, bool from_start, std::vector<Entry>& out) const;

  std::vector<Component*> members_;
  uint64_t changes_ = 0;
};

template <class Visit>
void EnabledComponents::ForEachInOrder(Visit&& visit) {
  std::vector<Entry> due;
  SortedAfter(0, 0, true, due);
  uint64_t seen = changes_;
  size_t next = 0;
  while (next < due.size()) {
    const Entry entry = due[next++];
    visit(entry.component);
    if (changes_ != seen) {
      // Members came or went (or were destroyed): what is left is taken anew from the set,
      // whose members are all alive.
      seen = changes_;
      SortedAfter(entry.order, entry.sequence, false, due);
      next = 0;
    }
  }
}

}  // namespace zv
