/*
 * Runs a pooled item from placement to release. Awake finds the child nodes once per copy, and
 * Initialize must run on each reuse to clear what the last use left. Three flags, _aniplay,
 * _aniplay_itemdestroy and _aniplay_waitoneframe, choose the way out; Update watches them and
 * calls Destroy when the chosen one is due. Update rests while none is set, so each method that
 * sets one also calls WakeUpdate.
 */
#include "playfield/units/item.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/sprite.h"
#include "playfield/units/brick_colors.h"
#include "playfield/units/unit_animation.h"
#include "playfield/units/unit_hooks.h"
#include "playfield/units/unit_name.h"
#include "playfield/units/unit_pools.h"

namespace {
constexpr const char* kAppearClip = "itemappear2";
constexpr float kBackwardClipEnd = 0.05f;
constexpr float kPickUpVolume = 0.5f;
}  // namespace

void Item::Awake() {
  zv::Node* n = node();
  _animator = n->Find("Item_Ball");
  if (zv::Node* ball = _animator.get()) itemSprite = ball->GetComponent<zv::Sprite>();
  const std::string_view name = TemplateNameOf(n->name());
  if (name == "Item_Ball" && unit_anim::HasSound(_animator.get())) m_plusballsound = _animator;
  // The cross item passes both tests and gets all six beams; a row or column item gets three, and
  // other items keep every beam reference empty.
  const bool rows = name == "Item_HoriVerticalDamage" || name == "Item_HorizontalDamage";
  const bool columns = name == "Item_HoriVerticalDamage" || name == "Item_VerticalDamage";
  if (rows) {
    effect_ItemX_animation = n->Find("Item_X");
    effect_ItemX_animation_1 = n->Find("Item_X_1");
    effect_ItemX_animation_2 = n->Find("Item_X_2");
  }
  if (columns) {
    effect_ItemY_animation = n->Find("Item_Y");
    effect_ItemY_animation_1 = n->Find("Item_Y_1");
    effect_ItemY_animation_2 = n->Find("Item_Y_2");
  }
}

void Item::Initialize(ItemType type, bool _active) {
  itemType = type;
  _aniplay = false;
  _anitime = 0.0f;
  _aniplay_itemdestroy = false;
  _aniplay_waitoneframe = false;
  if (zv::Sprite* sprite = itemSprite.get()) sprite->set_alpha(1.0f);
  if (zv::Node* ball = _animator.get()) {
    ball->set_local_position({});
    ball->set_local_scale({1, 1, 1});
  }
  if (type == ItemType::Ball) SwitchSoundOff();
  // Alpha was set to full above, so an inactive start hides the sprite again; activating the node
  // alone does not bring it back into view.
  if (!_active) {
    if (zv::Sprite* sprite = itemSprite.get()) sprite->set_alpha(kHiddenAlpha);
  }
  node()->SetActive(_active);
  for (const auto& beam :
       {effect_ItemX_animation, effect_ItemX_animation_1, effect_ItemX_animation_2,
        effect_ItemY_animation, effect_ItemY_animation_1, effect_ItemY_animation_2}) {
    if (zv::Node* b = beam.get()) b->SetActive(false);
  }
}

// Gives true only for the call that takes the item. A second touch during the linger gives false
// and restarts neither clip nor timer.
bool Item::PlayAni() {
  if (_aniplay) return false;
  _aniplay = true;
  WakeUpdate();
  zv::Node* sound = itemType == ItemType::Ball ? m_plusballsound.get() : nullptr;
  if (sound != nullptr) {
    unit_anim::SetSoundEnabled(sound, true);
    // With effect sounds off the sound still plays, but at volume 0.
    unit_anim::SetSoundVolume(sound, HookEffectSoundOn() ? kPickUpVolume : 0.0f);
  }
  unit_anim::PlayClip(_animator.get(), "Item_Ball");
  if (sound != nullptr) unit_anim::PlaySound(sound);  // the pick-up sound goes with its clip
  return true;
}

// Starts at most one beam and gives false when it did. A sleeping beam is woken and used at once,
// an awake one only if its clip has ended. With beam 0 playing and beam 1 asleep, beam 1 starts.
// Missing beams are skipped, so an item without beams gives true. Entry i of `clips` belongs to
// beam i.
bool Item::CheckPlayBeams(const std::array<const zv::Ref<zv::Node>*, 3>& beams, BeamClips& clips) {
  for (size_t i = 0; i < beams.size(); ++i) {
    zv::Node* beam = beams[i]->get();
    if (beam == nullptr) continue;
    if (!beam->active_self()) {
      beam->SetActive(true);
    } else if (unit_anim::IsClipPlaying(beam, clips[i])) {
      continue;
    }
    unit_anim::RestartClip(beam, clips[i]);
    return false;
  }
  return true;  // every beam is busy: nothing started
}

bool Item::CheckPlayEffect_X() {
  return CheckPlayBeams(
      {&effect_ItemX_animation, &effect_ItemX_animation_1, &effect_ItemX_animation_2},
      beam_x_clips_);
}

bool Item::CheckPlayEffect_Y() {
  return CheckPlayBeams(
      {&effect_ItemY_animation, &effect_ItemY_animation_1, &effect_ItemY_animation_2},
      beam_y_clips_);
}

void Item::StartAppearAni() {
  // Rewinds first, as a backward run leaves the clip near its start or partway through.
  unit_anim::SetClipTime(node(), kAppearClip, 0.0f);
  unit_anim::PlayClip(node(), kAppearClip);
}

void Item::StartAppearAni_Back() {
  unit_anim::PlayClipBackward(node(), kAppearClip);
}

void Item::StartTurnani() {
  unit_anim::PlayClip(_animator.get(), "appear_item_ball");
}

void Item::DisAppear() {
  if (zv::Sprite* sprite = itemSprite.get()) sprite->set_alpha(kHiddenAlpha);
}

void Item::Update() {
  if (!_aniplay && !_aniplay_itemdestroy && !_aniplay_waitoneframe) {
    RestUpdate();  // most items wait for a ball; a pick-up or a way out wakes it
    return;
  }
  const float dt = zv::Engine::current().time().delta;
  if (_aniplay) {
    _anitime += dt;
    // _anitime starts at 0 from Initialize, so at 0.1 s a frame the item goes in about the sixth
    // frame, once the sum passes 0.5.
    if (_anitime > kTakenLinger) {
      _aniplay = false;
      Destroy();
      // Returning here keeps a second flag from releasing the same copy again in this frame.
      return;
    }
  }
  if (_aniplay_itemdestroy) {
    // The clip runs from its end towards 0, so a time of 0.05 or less counts as finished.
    if (unit_anim::ClipTime(node(), kAppearClip) <= kBackwardClipEnd) {
      _aniplay_itemdestroy = false;
      Destroy();
      return;
    }
  }
  if (_aniplay_waitoneframe) {
    _anitime += dt;
    if (_anitime > 0.0f) {  // the first frame in which time runs
      _aniplay_waitoneframe = false;
      Destroy();
    }
  }
}

void Item::Destroy() {
  // Update and Destroy2 clear _aniplay before calling, so the sound is switched off on those
  // paths. The type must still be Ball here, hence the reset comes after.
  if (itemType == ItemType::Ball && !_aniplay) SwitchSoundOff();
  itemType = ItemType::None;
  Release();
}

void Item::Destroy2() {
  _aniplay = false;
  Destroy();
}

void Item::DesTroyAniStart() {
  // Must come before the type is cleared: the later Destroy sees None and leaves the sound alone.
  if (itemType == ItemType::Ball) SwitchSoundOff();
  itemType = ItemType::None;
  StartAppearAni_Back();
  _aniplay_itemdestroy = true;
  WakeUpdate();
}

void Item::DesTroyAniOneFrame() {
  itemType = ItemType::None;
  _aniplay_waitoneframe = true;
  // Restarts the count, so the release waits for an Update whose delta is above 0; paused frames
  // do not count.
  _anitime = 0.0f;
  WakeUpdate();
}

// Starts only the linger timer, without clip or sound; a PlayAni after it gives false.
void Item::ChangeAniPlay() {
  _aniplay = true;
  WakeUpdate();
}

void Item::SwitchSoundOff() {
  if (zv::Node* sound = m_plusballsound.get()) {
    unit_anim::SetSoundEnabled(sound, false);
    unit_anim::SetSoundVolume(sound, 0.0f);
  }
}

void Item::Release() {
  ReleaseUnit(UnitPool::Main, *node());
}
