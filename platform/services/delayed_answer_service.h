#pragma once
// Base of the stand-ins whose every answer comes after a simulated delay: their owner calls
// Update each frame while one is queued, rests while none is, and is told when one is queued.
#include <functional>
#include <utility>

#include "platform/services/delayed_answers.h"

namespace zv {

class DelayedAnswerService {
 public:
  // Delivers the answers whose delay has passed (real time).
  void Update(float unscaled_delta) { answers_.Advance(unscaled_delta); }
  // Nothing queued: Update has nothing to do until an answer is queued, which `on_queued` is
  // told of.
  bool idle() const { return answers_.empty(); }
  void WhenAnswerQueued(std::function<void()> on_queued) {
    answers_.WhenQueued(std::move(on_queued));
  }

 protected:
  DelayedAnswerService() = default;
  ~DelayedAnswerService() = default;

  DelayedAnswers answers_;
};

}  // namespace zv
