#include "platform/engine/live_set.h"

#include <algorithm>

namespace zv {

namespace {
template <class List>
auto FindSlot(List& list, uint64_t sequence) {
  return std::lower_bound(list.begin(), list.end(), sequence,
                          [](const auto& slot, uint64_t value) { return slot.sequence < value; });
}
}  // namespace

LiveSet::Order* LiveSet::FindOrder(int order, bool make) {
  if (found_ != nullptr && found_order_ == order) return found_;
  auto it = lists_.find(order);
  if (it == lists_.end()) {
    if (!make) return nullptr;
    it = lists_.emplace(order, Order{}).first;
  }
  found_order_ = order;
  found_ = &it->second;
  return found_;
}

void LiveSet::Add(Component* component, int order) {
  Order& entry = *FindOrder(order, true);
  List& list = entry.slots;
  auto it = FindSlot(list, component->sequence_);
  if (it != list.end() && it->sequence == component->sequence_) {
    if (it->component == nullptr) --entry.holes;
    it->component = component;  // its old slot is still there
    return;
  }
  const size_t at = static_cast<size_t>(it - list.begin());
  if (&list == walking_ && at <= walking_index_) {
    joining_.emplace_back(component, order);  // inserting here would shift the visited slot
    return;
  }
  list.insert(it, Slot{component->sequence_, component});
}

void LiveSet::Remove(Component* component, int order) {
  if (!joining_.empty()) {
    std::erase_if(joining_, [component](const auto& j) { return j.first == component; });
  }
  Order* found = FindOrder(order, false);
  if (found == nullptr) return;
  List& list = found->slots;
  auto it = FindSlot(list, component->sequence_);
  if (it != list.end() && it->component == component) {
    it->component = nullptr;
    ++found->holes;
    needs_compact_ = true;
  }
}

void LiveSet::Compact() {
  if (!needs_compact_) return;
  needs_compact_ = false;
  for (auto& [order, entry] : lists_) {
    if (entry.holes == 0 || entry.holes * 4 < entry.slots.size()) {
      needs_compact_ |= entry.holes != 0;
      continue;
    }
    entry.holes = 0;
    std::erase_if(entry.slots, [](const Slot& slot) { return slot.component == nullptr; });
  }
}

}  // namespace zv
