/*
 * Keeps components in one list per execution order, each sorted by creation sequence. Add and
 * RemoveMember try the component's remembered slot first and fall back to a binary search. Removal
 * only empties a slot, which keeps indices steady during a walk; Compact later squeezes the holes
 * out, so it must not run inside a walk.
 */
#include "platform/engine/live_set.h"

#include <algorithm>

namespace zv {

namespace {
template <class List>
size_t FindSlot(const List& list, uint64_t sequence) {
  return static_cast<size_t>(
      std::lower_bound(list.begin(), list.end(), sequence,
                       [](const auto& slot, uint64_t value) { return slot.sequence < value; }) -
      list.begin());
}
}  // namespace

LiveSet::Order* LiveSet::LookUpOrder(int order, bool make) {
  auto it = std::lower_bound(lists_.begin(), lists_.end(), order,
                             [](const auto& entry, int value) { return entry->order < value; });
  if (it == lists_.end() || (*it)->order != order) {
    if (!make) return nullptr;
    const size_t at = static_cast<size_t>(it - lists_.begin());
    // A list made ahead of the one being walked shifts it.
    if (walking_order_ != kNotWalking && at <= walking_order_) ++walking_order_;
    // Held by pointer, so found_ and a walk's reference to its Order survive the insertion into
    // lists_.
    auto made = std::make_unique<Order>();
    made->order = order;
    it = lists_.insert(it, std::move(made));
  }
  found_ = it->get();
  return found_;
}

void LiveSet::Add(Component* component, int order) {
  Member(component) = true;
  Order& entry = *FindOrder(order, true);
  List& list = entry.slots;
  uint32_t& hint = SlotHint(component);
  size_t at = hint;
  // The sequence is compared, not the pointer, because a removed component's slot is empty but
  // keeps its sequence.
  if (at >= list.size() || list[at].sequence != component->sequence_) {
    at = FindSlot(list, component->sequence_);
    if (at == list.size() || list[at].sequence != component->sequence_) {
      // With slot 5 being visited, an insertion at 5 or below waits in joining_, while one at 6
      // goes in now and is reached by this walk.
      if (&list == walking_ && at <= walking_index_) {
        joining_.emplace_back(component, order);  // inserting here would shift the visited slot
        return;
      }
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                  Slot{component->sequence_, component});
      hint = static_cast<uint32_t>(at);
      return;
    }
    hint = static_cast<uint32_t>(at);
  }
  // Its old slot is still there.
  if (list[at].component == nullptr) --entry.holes;
  list[at].component = component;
}

void LiveSet::RemoveMember(Component* component, int order) {
  Member(component) = false;
  // A component removed while still waiting to join must be forgotten, or the end of the walk
  // would add it back.
  if (!joining_.empty()) {
    std::erase_if(joining_, [component](const auto& j) { return j.first == component; });
  }
  Order* found = FindOrder(order, false);
  if (found == nullptr) return;
  List& list = found->slots;
  uint32_t& hint = SlotHint(component);
  size_t at = hint;
  if (at >= list.size() || list[at].component != component) {
    at = FindSlot(list, component->sequence_);
    if (at == list.size() || list[at].component != component) return;
    hint = static_cast<uint32_t>(at);
  }
  list[at].component = nullptr;
  // Only a removal brings a list to its share of holes; until one does, Compact has nothing to do.
  if (++found->holes * 4 >= list.size()) needs_compact_ = true;
}

void LiveSet::Compact() {
  if (!needs_compact_) return;
  needs_compact_ = false;
  for (auto& entry : lists_) {
    if (entry->holes == 0 || entry->holes * 4 < entry->slots.size()) continue;
    entry->holes = 0;
    List& slots = entry->slots;
    size_t to = 0;
    for (const Slot& slot : slots) {
      if (slot.component == nullptr) continue;
      // Survivors move down in order, so the list stays sorted for FindSlot; their hints must
      // follow them.
      SlotHint(slot.component) = static_cast<uint32_t>(to);
      slots[to++] = slot;
    }
    slots.resize(to);
  }
}

}  // namespace zv
