// The lobby's side of the stage map: the list's start position, the one scroll to the
// player's progress in the first frame, and the finger hint for a new player.
#include "core/account.h"
#include "core/sound_manager.h"
#include "menus/stage_map_scroll.h"
#include "menus/stage_wrap_list.h"
#include "menus/title_panel.h"
#include "menus/title_paths.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/node.h"
#include "platform/render/renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_root.h"

using namespace title_paths;

namespace {
constexpr float kNineBySixteen = 1.7777778f;
constexpr float kMomentum = 80.0f;
constexpr float kRopeStep = 0.2f;
constexpr float kScrollStrength = 1000.0f;
}  // namespace

// Chooses the list's start height and its momentum from the renderer's reference size, not from
// the device's screen.
void TitlePanel::PlaceStageMapStart() {
  const float H = static_cast<float>(zv::Renderer::kReferenceHeight);
  const float W = static_cast<float>(zv::Renderer::kReferenceWidth);
  float momentum = kMomentum;
  // A reference taller than 16:9 starts the list 200 units higher and damps its momentum in
  // proportion. A ratio of 2.0 is 1.125 times 16:9, so the momentum becomes 80 / 1.125, about 71.
  if (H / W > kNineBySixteen) {
    panelpos = {0.0f, -3233.0f, 0.0f};
    momentum = kMomentum / ((H / W) / kNineBySixteen);
  }
  if (_scrollview != nullptr) _scrollview->momentum_amount = momentum;
  if (m_Panel != nullptr) m_Panel->set_local_position(panelpos);
}

// Does nothing until isrope is set. It then lets 0.2 seconds build up and clears oneUpdate, waits
// another 0.2 seconds and clears it again, and stops itself. If isrope is set once more, the next
// call only ends it, because ropetime is not reset after the second pass.
void TitlePanel::StepStageMapTimer(float dt) {
  if (!isrope) return;
  if (ropetime < kRopeStep) {
    ropetime += dt;
    return;
  }
  if (ropecount == 0) {
    oneUpdate = false;
    ropetime = 0.0f;
    ropecount = 1;
  } else if (ropecount == 1) {
    oneUpdate = false;
    isrope = false;
    ropecount = 2;
  } else if (ropecount == 2) {
    isrope = false;
    ropecount = 3;
  }
}

void TitlePanel::ScrollToProgress() {
  zv::UiRoot* clip = m_Panel != nullptr ? m_Panel->GetComponent<zv::UiRoot>() : nullptr;
  if (clip == nullptr || wrap_list == nullptr) return;
  StageMapScrollInput in;
  in.last_clear = Account::Instance()->Last_ClearStageNum();
  in.fY = fY;
  in.fY_Reverse = fY_Reverse;
  in.view_height = clip->view_size().y;
  in.clip_height = clip->clip_size.y;
  in.clip_center_y = clip->clip_center.y;
  const StageMapScrollTarget t = StageMapScrollTargetFor(in);
  // The clip offset is put at the computed place first and the spring then pulls the panel to its
  // target.
  clip->clip_offset = {0.0f, t.clip_offset_y};
  zv::SpringPanel::Begin(m_Panel, {0.0f, t.target_y, 0.0f}, kScrollStrength);
  // The list's two indexes must match the new position before the scroll bar is refreshed from
  // them.
  wrap_list->MemNowIndex = t.MemNowIndex;
  wrap_list->MemStartIdx = t.MemStartIdx;
  wrap_list->UpdateScrollBar();
}

// Shown only while no stage has been cleared. The slot for stage 1 is looked up step by step, and
// a missing node simply means no hint.
void TitlePanel::ShowFingerHint() {
  if (Account::Instance()->Last_ClearStageNum() != 0 || m_Panel == nullptr || m_toppanel == nullptr)
    return;
  zv::Node* drag = m_Panel->Find("Drag contents");
  zv::Node* row = drag != nullptr ? drag->Find("1") : nullptr;
  zv::Node* slot = row != nullptr ? row->Find("Stage-1") : nullptr;
  if (slot == nullptr) return;
  _fingeron = true;
  const float a = drag->local_position().y;
  const float b = row->local_position().y;
  const float c = m_Panel->local_position().y;
  const float x = slot->local_position().x;
  const float t = m_topanchor != nullptr ? m_topanchor->local_position().y : 0.0f;
  zv::Node* finger = zv::Engine::current().templates().Instantiate(kFingerTemplate, m_toppanel);
  if (finger == nullptr) {
    _fingeron = false;
    return;
  }
  _fingerobj = zv::Ref<zv::Node>(finger);
  const float sum = a + b + c;
  // The finger hangs under the top panel, so the heights of the nested nodes are summed, scaled by
  // fY_Reverse, and lowered by the top anchor's height. With a sum of 1000, fY_Reverse 0.9 and an
  // anchor at 50 this gives 1000 - 100 - 50 = 850.
  finger->set_local_position({x, sum - sum * (1.0f - fY_Reverse) - t, 0.0f});
  finger->set_local_scale(_objscale != nullptr ? _objscale->local_scale() : zv::Vec3{1, 1, 1});
  ChangeSoundFinger();
}
