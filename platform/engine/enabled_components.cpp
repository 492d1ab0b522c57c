/*
 * Keeps a set of components in a vector where each member stores its own slot, so joining and
 * leaving need no search; the order is worked out only when a walk asks for it.
 */
#include "platform/engine/enabled_components.h"

#include <algorithm>

namespace zv {

void EnabledComponents::Add(Component* component) {
  const size_t at = component->enabled_slot_;
  if (at < members_.size() && members_[at] == component) return;
  component->enabled_slot_ = members_.size();
  members_.push_back(component);
  ++changes_;
}

void EnabledComponents::Remove(Component* component) {
  // The slot is stale after a removal, and 0 before the first Add, so only the pointer found there
  // proves membership.
  const size_t at = component->enabled_slot_;
  if (at >= members_.size() || members_[at] != component) return;
  Component* last = members_.back();
  members_[at] = last;
  last->enabled_slot_ = at;
  members_.pop_back();
  ++changes_;
}

void EnabledComponents::SortedAfter(int order, uint64_t sequence, bool from_start,
                                    std::vector<Entry>& out) const {
  out.clear();
  for (Component* c : members_) {
    const Entry entry{c->execution_order(), c->sequence_, c};
    // Strictly past the given place, so a resumed walk does not visit the same member twice.
    if (from_start || entry.order > order || (entry.order == order && entry.sequence > sequence))
      out.push_back(entry);
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
}

}  // namespace zv
