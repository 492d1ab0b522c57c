#pragma once
// A board item in a cell: an extra ball, a spread, or a row, column or cross beam. It plays its
// pick-up clip once when a ball touches it, its beams when a ball sets it off, and goes back to
// the pool after a short delay, after its appear clip played backwards, or on the next frame.
#include <array>

#include "platform/engine/component.h"
#include "playfield/stage/item_type.h"
#include "playfield/units/unit_animation.h"

namespace zv {
class Sprite;
}

class Item : public zv::Component {
 public:
  // How long a taken item stays before it goes back to the pool.
  static constexpr float kTakenLinger = 0.5f;

  ItemType itemType = ItemType::None;
  zv::Ref<zv::Node> _animator;  // the "Item_Ball" child, which carries its clips
  bool _aniplay = false;
  float _anitime = 0.0f;
  bool _aniplay_itemdestroy = false;
  bool _aniplay_waitoneframe = false;
  zv::Ref<zv::Sprite> itemSprite;
  zv::Ref<zv::Node> m_plusballsound;  // node of the pick-up sound, extra-ball item only
  zv::Ref<zv::Node> effect_ItemX_animation, effect_ItemX_animation_1, effect_ItemX_animation_2;
  zv::Ref<zv::Node> effect_ItemY_animation, effect_ItemY_animation_1, effect_ItemY_animation_2;

  void Awake() override;
  void Update() override;

  void Initialize(ItemType type, bool _active);
  bool PlayAni();
  void ChangeAniPlay();
  bool CheckPlayEffect_X();
  bool CheckPlayEffect_Y();
  void StartAppearAni();
  void StartAppearAni_Back();
  void StartTurnani();
  void DisAppear();
  void Destroy();
  void Destroy2();
  void DesTroyAniStart();
  void DesTroyAniOneFrame();

 private:
  using BeamClips = std::array<unit_anim::ClipHandle, 3>;
  static BeamClips ClipsNamed(const char* clip) {
    return {unit_anim::ClipHandle(clip), unit_anim::ClipHandle(clip), unit_anim::ClipHandle(clip)};
  }
  bool CheckPlayBeams(const std::array<const zv::Ref<zv::Node>*, 3>& beams, BeamClips& clips);
  void SwitchSoundOff();
  void Release();

  // The clip of each beam, the same name on three nodes.
  BeamClips beam_x_clips_ = ClipsNamed("Item_X");
  BeamClips beam_y_clips_ = ClipsNamed("Item_Y");
};
