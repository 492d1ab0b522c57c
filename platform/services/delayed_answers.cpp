/*
 * Counts down queued answers, moving due ones out before calling them because a delivery may add
 * to the queue.
 */
#include "platform/services/delayed_answers.h"

namespace zv {

void DelayedAnswers::AdvancePending(float seconds) {
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    it->left -= seconds;
    if (it->left <= 0.0f) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) p.deliver();
}

}  // namespace zv
