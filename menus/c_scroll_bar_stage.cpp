/*
 * Fills a reusable row of stage buttons from a row index. Awake looks up the child nodes once and
 * hooks the presses; UpdateData then redraws the row for each index it is given, and DrawSlot
 * compares each stage number with the last cleared one. Slot::stage links drawing and tapping:
 * drawing writes it, the press handler reads it at the moment of the tap, and 0 turns the tap off.
 */
#include "menus/c_scroll_bar_stage.h"

#include <string>

#include "core/account.h"
#include "core/panel_parts.h"
#include "menus/stage_map_layout.h"
#include "menus/title_panel.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"

namespace {

using panel_parts::Under;

constexpr zv::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void Show(zv::Node* n, bool on) {
  if (n != nullptr) n->SetActive(on);
}

void Pulse(CScrollBar_Stage::Slot& s, bool on) {
  if (s.pulse != nullptr) {
    if (on) {
      s.pulse->ResetToBeginning();
      s.pulse->PlayForward();
    }
    s.pulse->set_enabled(on);
  }
  // A tween stopped midway would leave the node at an odd size, so the scale is put back to 1.
  if (!on && s.node != nullptr) s.node->set_local_scale({1.0f, 1.0f, 1.0f});
}

void ScaleEffect(CScrollBar_Stage::Slot& s, bool on) {
  if (s.press != nullptr) s.press->pressed_scale = on ? s.pressed_scale : 1.0f;
}

}  // namespace

void CScrollBar_Stage::Awake() {
  zv::Node* row = node();
  decoration_ = row->Find("Stage-0");
  lines_ = {row->Find("line_1"), row->Find("line_2"), row->Find("line_3")};
  for (int a = 0; a < kStagesPerRow; ++a) {
    Slot& s = slots_[a];
    const std::string name = "Stage-" + std::to_string(a + 1);
    s.node = row->Find(name);
    if (s.node == nullptr) continue;
    s.pulse = s.node->GetComponent<zv::TweenScale>();
    s.press = s.node->GetComponent<zv::Button>();
    // Remembers the scene's own value, because ScaleEffect overwrites it with 1 and later has to
    // bring it back.
    if (s.press != nullptr) s.pressed_scale = s.press->pressed_scale;
    s.stage_btn = s.node->Find("StageBtn");
    s.stage_btn_sprite = Under<zv::Sprite>(s.node, "StageBtn");
    s.star = s.node->Find("StageBtn/Star");
    for (int k = 0; k < 3; ++k) s.stars[k] = s.node->Find("StageBtn/Star/" + std::to_string(k + 1));
    s.lock = s.node->Find("stage_lock");
    s.label = Under<zv::Label>(s.node, "Name/Label");
    if (s.press != nullptr) {
      zv::Ref<CScrollBar_Stage> self(this);
      zv::Node* slot_node = s.node;
      // Captures the slot's index and not its stage, since the same button stands for other stages
      // once the row is redrawn.
      s.press->on_click.push_back([self, a, slot_node] {
        CScrollBar_Stage* me = self.get();
        if (me == nullptr || me->slots_[a].stage <= 0) return;
        if (TitlePanel* lobby = TitlePanel::instance.get())
          lobby->OnMoveStage(slot_node, me->slots_[a].stage);
      });
    }
  }
}

void CScrollBar_Stage::UpdateData(int idx_) {
  IScrollBar::UpdateData(idx_);
  // The first and last indexes carry only the decoration; clearing each stage also stops taps left
  // from an earlier drawing.
  if (idx_ == 0 || idx_ == kStageRows - 1) {
    Show(decoration_, true);
    for (Slot& s : slots_) {
      s.stage = 0;
      Show(s.node, false);
    }
    for (zv::Node* line : lines_) Show(line, false);
    return;
  }
  if (idx_ == -1) {
    node()->SetActive(false);
    return;
  }
  node()->SetActive(true);
  Show(decoration_, false);
  // Any other index below 1 draws the stages of row 1.
  const int row = idx_ < 1 ? 1 : idx_;
  const bool odd = row % 2 != 0;
  const int last_clear = Account::Instance()->Last_ClearStageNum();
  for (int a = 0; a < kStagesPerRow; ++a) DrawSlot(slots_[a], StageOfSlot(row, a), last_clear, odd);
  if (row == kStageRows - 2) {  // the path ends at the last stage
    Show(lines_[1], false);
    Show(lines_[2], false);
  }
}

// Resets what an earlier drawing left, then picks the state from N, the slot's stage, and C, the
// last cleared one. With C = 7 and 8 still on the map, stages 1 to 7 show their stars, 8 pulses
// and 9 onward are locked.
void CScrollBar_Stage::DrawSlot(Slot& s, int N, int C, bool odd_row) {
  Show(s.lock, false);
  Show(lines_[0], true);
  Pulse(s, false);
  if (s.label != nullptr) s.label->text = std::to_string(N);
  Show(lines_[1], odd_row);
  Show(lines_[2], !odd_row);
  for (zv::Node* star : s.stars) Show(star, false);
  if (N <= 0 || N > C) {
    Show(s.star, false);
  } else {
    Show(s.star, true);
    // A cleared stage without a record shows the star group with none lit; a clearstar of 2 lights
    // the first two.
    const StageStar* record = Account::Instance()->GetMapStarData(N);
    const int k = record != nullptr ? record->clearstar : 0;
    for (int i = 0; i < 3; ++i) Show(s.stars[i], i < k);
  }
  Show(s.node, true);
  Show(s.stage_btn, true);
  if (N > C + 1) {
    // A stage that exists but is not yet reached keeps a white number; one past the end of the map
    // gets the lock colour.
    if (s.label != nullptr) s.label->color = N > kHighestMapStage ? _colos_lock : kWhite;
    Lock(s);
    return;
  }
  // Catches the stage after the last one: once the whole map is cleared, C + 1 must show a lock
  // and not pulse as the next stage.
  if (N > kHighestMapStage) {
    if (s.label != nullptr) s.label->color = _colos_lock;
    Lock(s);
    return;
  }
  s.stage = N;
  if (s.label != nullptr) s.label->color = kWhite;
  if (N == C + 1) {
    ScaleEffect(s, false);
    if (s.stage_btn_sprite != nullptr) s.stage_btn_sprite->color = _colos_play;
    Pulse(s, true);
  } else {
    ScaleEffect(s, true);
    if (s.stage_btn_sprite != nullptr) s.stage_btn_sprite->color = _colos_clear;
  }
}

void CScrollBar_Stage::Lock(Slot& s) {
  ScaleEffect(s, false);
  s.stage = 0;
  Show(s.stage_btn, false);
  Show(s.lock, true);
}
