#include "core/balance_notice.h"

#include <algorithm>

int BalanceNotice::Add(Listener listener) {
  listeners_.push_back({next_handle_, std::move(listener)});
  return next_handle_++;
}

void BalanceNotice::Remove(int handle) {
  std::erase_if(listeners_, [handle](const Entry& e) { return e.handle == handle; });
}

void BalanceNotice::Notify() const {
  // A copy: a listener may remove itself or add another while it runs.
  const std::vector<Entry> now = listeners_;
  for (const Entry& e : now) e.listener();
}
