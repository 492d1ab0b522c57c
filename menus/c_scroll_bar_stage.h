#pragma once
// One row of the lobby's stage map: five stage slots between path lines, or the decoration of
// the rows above the first and below the last. The wrapping list asks it to draw a row index;
// it shows stars for cleared stages, the next stage to play pulsing, and locks beyond.
#include <array>

#include "core/i_scroll_bar.h"
#include "platform/engine/math.h"

namespace zv {
class Button;
class Label;
class Node;
class Sprite;
class TweenScale;
}  // namespace zv

class CScrollBar_Stage : public IScrollBar {
 public:
  struct Slot {
    zv::Node* node = nullptr;
    zv::TweenScale* pulse = nullptr;
    zv::Button* press = nullptr;  // its pressed scale is the button-scale effect
    zv::Node* stage_btn = nullptr;
    zv::Sprite* stage_btn_sprite = nullptr;
    zv::Node* star = nullptr;
    std::array<zv::Node*, 3> stars{};
    zv::Node* lock = nullptr;
    zv::Label* label = nullptr;
    int stage = 0;  // the stage a tap starts; 0 while the slot takes no tap
    float pressed_scale = 1.0f;
  };

  zv::Color _colos_lock{171 / 255.0f, 185 / 255.0f, 223 / 255.0f, 1.0f};
  zv::Color _colos_clear{217 / 255.0f, 160 / 255.0f, 255 / 255.0f, 1.0f};
  zv::Color _colos_play{255 / 255.0f, 156 / 255.0f, 177 / 255.0f, 1.0f};

  void Awake() override;
  void UpdateData(int idx_) override;

  const Slot& slot(int a) const { return slots_[a]; }

 private:
  void DrawSlot(Slot& s, int stage, int last_clear, bool odd_row);
  static void Lock(Slot& s);

  zv::Node* decoration_ = nullptr;
  std::array<zv::Node*, 3> lines_{};
  std::array<Slot, 5> slots_{};
};
