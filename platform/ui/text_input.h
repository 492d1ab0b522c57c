#pragma once
// A one-line text field. A press focuses it (a press anywhere else, the back key or hiding it
// takes the focus away); while focused it takes committed text, the input method's composition
// and the editing keys. The composition is shown at the caret but is not part of the value
// until the input method commits it. Ctrl+A selects the whole value. Every change of the value, by
// typing or by code, calls on_change; every change of what the field shows (the composition too)
// calls on_display; Enter calls on_submit.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/input.h"
#include "platform/ui/button.h"
#include "platform/ui/widget.h"

namespace zv {

class Label;

class TextInput : public PressTarget {
 public:
  std::string label = "Label";  // child path of the label that shows the text
  int character_limit = 0;      // in code points; 0: no limit
  Color caret_color{1, 1, 1, 1};
  std::vector<std::function<void(const std::string& value)>> on_change;
  std::vector<std::function<void(const std::string& value)>> on_submit;
  std::vector<std::function<void(const std::string& shown)>> on_display;

  void Deserialize(FieldReader& f) override;
  void Awake() override;
  void OnDisable() override;

  const std::string& value() const { return value_; }
  // Replaces the value (cut to the limit) and puts the caret at its end.
  void SetText(const std::string& text, bool notify = true);
  void Clear(bool notify = true) { SetText("", notify); }

  bool focused() const { return focused_; }
  void Focus();
  void Blur();
  // Applies one typing event (the UI system calls this for the focused field).
  void Apply(const TextEvent& event);

  // After SelectAll the whole value is selected: typed or composed text replaces it, Backspace
  // and Delete clear it, a caret key or any change by code ends the selection.
  bool all_selected() const { return all_selected_; }
  const std::string& composition() const { return composition_; }
  size_t caret() const { return caret_; }  // byte offset into the value
  // What the label shows: the value with the composition at the caret.
  std::string display_text() const;
  // Byte offset of the caret in display_text() (inside the composition while composing).
  size_t display_caret() const;
  Label* text_label() const;
  // The caret blinks while focused and shows steadily for a moment after each edit.
  bool caret_visible() const;

 protected:
  void OnPressed(bool pressed) override;

 private:
  void Insert(const std::string& text);
  void ChangeValue(std::string value, size_t caret);
  void ShowText();

  std::string value_;
  size_t caret_ = 0;
  std::string composition_;
  int composition_cursor_ = 0;  // code points
  std::string shown_;           // what the label was last given
  bool focused_ = false;
  bool all_selected_ = false;
  double focus_time_ = 0.0;
};

// The caret and the composition's underline of a focused field; added by TextInput on a child
// of its label.
class TextCaret : public Widget {
 public:
  void Draw(DrawContext& ctx, const UiRoot& root) override;
  // Where the caret stands, in reference units (bottom of the bar), as last drawn or estimated.
  Vec2 spot() const { return spot_; }

 private:
  Vec2 spot_;
};

}  // namespace zv
