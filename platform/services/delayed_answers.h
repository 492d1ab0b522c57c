#pragma once
// Answers a stand-in gives after a simulated delay: queued with their delay and delivered,
// on the main thread, by the frame that passes it.
#include <functional>
#include <vector>

namespace zv {

class DelayedAnswers {
 public:
  void After(float seconds, std::function<void()> deliver) {
    pending_.push_back({seconds, std::move(deliver)});
    if (on_queued_) on_queued_();
  }
  // Told of each answer queued: an owner that stops calling Advance while nothing is queued
  // starts again.
  void WhenQueued(std::function<void()> on_queued) { on_queued_ = std::move(on_queued); }
  // Delivers every answer whose delay has passed; one may queue more, which wait their turn.
  // Inline for the frames with nothing queued, which are most.
  void Advance(float seconds) {
    if (!pending_.empty()) AdvancePending(seconds);
  }
  bool empty() const { return pending_.empty(); }

 private:
  void AdvancePending(float seconds);

  struct Pending {
    float left;
    std::function<void()> deliver;
  };
  std::vector<Pending> pending_;
  std::function<void()> on_queued_;
};

}  // namespace zv
