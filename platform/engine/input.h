#pragma once
// Pointer (mouse or touch) and key input, in UI reference units: origin at the screen
// centre, y up, 720 units wide. Events queue up between frames and are applied when the
// frame begins, so every component sees the same state for the whole frame.
//
// Typing arrives as text events: committed text, the input method's uncommitted composition
// (Korean and Japanese build a character over several keys) and the editing keys. The UI asks
// for text input while a field has focus; the window back end follows that wish.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace zv {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
  PointerPhase phase;
  Vec2 position;
};

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, SelectAll };

struct TextEvent {
  enum class Kind { Commit, Compose, Key };
  Kind kind = Kind::Commit;
  std::string text;  // Commit: the text; Compose: the whole uncommitted text ("" ends it)
  int cursor = 0;    // Compose: the cursor inside the composition, in code points
  EditKey key = EditKey::Backspace;
};

// Wheel turns at the pointer's place; lines > 0 turn away from the user.
struct WheelEvent {
  Vec2 position;
  float lines;
};

class Input {
 public:
  void QueuePointer(PointerPhase phase, Vec2 position) { queued_.push_back({phase, position}); }
  void QueueBackKey() { back_queued_ = true; }
  void QueueText(std::string utf8) {
    text_queued_.push_back({TextEvent::Kind::Commit, std::move(utf8), 0, EditKey::Backspace});
  }
  void QueueComposition(std::string utf8, int cursor) {
    text_queued_.push_back({TextEvent::Kind::Compose, std::move(utf8), cursor, EditKey::Backspace});
  }
  void QueueKey(EditKey key) { text_queued_.push_back({TextEvent::Kind::Key, {}, 0, key}); }
  // At the pointer's latest position, after any pointer events queued before it.
  void QueueWheel(float lines) {
    const Vec2 at = queued_.empty() ? position_ : queued_.back().position;
    wheel_queued_.push_back({at, lines});
  }

  bool pointer_held() const { return held_; }
  bool pointer_pressed() const { return pressed_; }    // went down this frame
  bool pointer_released() const { return released_; }  // went up this frame
  Vec2 pointer_position() const { return position_; }
  bool back_pressed() const { return back_; }
  const std::vector<PointerEvent>& frame_events() const { return frame_; }
  const std::vector<TextEvent>& text_events() const { return text_frame_; }

  // Whether a text field has focus, and where the bottom of its caret is (reference units),
  // so the back end can turn the input method on and put its candidate window there.
  bool text_input_wanted() const { return text_wanted_; }
  Vec2 text_input_spot() const { return text_spot_; }
  void set_text_input_wanted(bool wanted, Vec2 spot = {}) {
    text_wanted_ = wanted;
    text_spot_ = spot;
  }
  const std::vector<WheelEvent>& frame_wheel() const { return wheel_frame_; }

  // Called by the engine at the start of a frame.
  void BeginFrame() {
    frame_.swap(queued_);
    queued_.clear();
    wheel_frame_.swap(wheel_queued_);
    wheel_queued_.clear();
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
    text_frame_.swap(text_queued_);
    text_queued_.clear();
  }

 private:
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> frame_;
  std::vector<WheelEvent> wheel_queued_;
  std::vector<WheelEvent> wheel_frame_;
  bool back_queued_ = false;
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  bool back_ = false;
  Vec2 position_;
  std::vector<TextEvent> text_queued_;
  std::vector<TextEvent> text_frame_;
  bool text_wanted_ = false;
  Vec2 text_spot_;
};

}  // namespace zv
