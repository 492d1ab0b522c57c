#pragma once
// Pointer (mouse or touch) and key input, in UI reference units: origin at the screen
// centre, y up, 720 units wide. Events queue up between frames and are applied when the
// frame begins, so every component sees the same state for the whole frame.
#include <functional>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase;
  Vec2 position;
};

class Input {
 public:
  void QueuePointer(PointerPhase phase, Vec2 position) { queued_.push_back({phase, position}); }
  void QueueBackKey() { back_queued_ = true; }

  bool pointer_held() const { return held_; }
  bool pointer_pressed() const { return pressed_; }    // went down this frame
  bool pointer_released() const { return released_; }  // went up this frame
  Vec2 pointer_position() const { return position_; }
  bool back_pressed() const { return back_; }
  const std::vector<PointerEvent>& frame_events() const { return frame_; }

  // Called by the engine at the start of a frame.
  void BeginFrame() {
    frame_.swap(queued_);
    queued_.clear();
    pressed_ = released_ = false;
    for (const auto& e : frame_) {
      position_ = e.position;
      if (e.phase == PointerPhase::Down) {
        held_ = true;
        pressed_ = true;
      } else if (e.phase == PointerPhase::Up) {
        held_ = false;
        released_ = true;
      }
    }
    back_ = back_queued_;
    back_queued_ = false;
  }

 private:
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> frame_;
  bool back_queued_ = false;
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  bool back_ = false;
  Vec2 position_;
};

}  // namespace zv
