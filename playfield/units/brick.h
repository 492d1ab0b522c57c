#pragma once
// One pooled brick: kind, hit points and the number shown, hits, destruction reported through
// two callbacks, the colour tier, the shutter of the turn-change bricks and the small clips.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/game_kinds.h"
#include "platform/engine/component.h"
#include "playfield/stage/brick_type.h"
#include "playfield/units/unit_animation.h"

namespace zv {
class Label;
class PolygonCollider2D;
class Sprite;
}  // namespace zv
class VisualEffect;

class Brick : public zv::Component {
 public:
  static constexpr uint32_t kKind = kBrickKind;
  using KindClass = Brick;
  Brick() { add_kind_bits(kKind); }
  using Callback = std::function<void(Brick&)>;

  // Hit points of a hit that always lands (blasts, line removal, the clearing after a continue).
  static constexpr int kSureHit = 9999;

  int32_t maxHP = 0;
  int32_t remainHP = 0;
  BrickType brickType = BrickType::None;
  zv::Ref<zv::Label> hpText;
  zv::Ref<zv::Sprite> brickSprite;
  float temp_alpha = 0.0f;
  int32_t bricksprite_num = 0;
  zv::Ref<zv::Node> brickSprite_option;
  bool isDestroying = false;
  Callback onScore;
  Callback onDestroyRange;
  zv::Ref<zv::PolygonCollider2D> _collider;  // the brick's contact shape
  std::vector<std::string> animArray_BrickTurnChange;
  zv::Ref<zv::Node> BrickTurnChange_part1;
  zv::Ref<zv::Node> BrickTurnChange_part2;
  bool is_img_change = false;
  zv::Color is_img_ToColor{0, 0, 0, 0};
  float is_img_playtime = 0.0f;
  // Colour thresholds; BLOCK_8 is kept but decides no tier.
  int32_t BLOCK_1 = 0, BLOCK_2 = 0, BLOCK_3 = 0, BLOCK_4 = 0, BLOCK_5 = 0, BLOCK_6 = 0, BLOCK_7 = 0,
          BLOCK_8 = 0;
  bool changemode = false;
  int16_t currentline = 0;
  int32_t m_bricktype_byname = 0;
  std::vector<zv::Ref<VisualEffect>> m_thisturn_useeffect;
  zv::Ref<zv::Node> m_brick_hit;

  void Awake() override;
  void Update() override;

  void Initialize(int defaultHP, BrickType type, Callback onBrickScore,
                  Callback onBrickDestroyRange, int _width, int _height, int16_t _currentline,
                  bool reverse_onoff, bool startani_onoff, zv::Color _beforecolor, bool _active,
                  bool isclassic);

  bool Damage(int attackPoint, bool _percent);
  bool IsDead() const { return remainHP <= 0 || isDestroying; }
  int GetHP() const { return remainHP; }
  zv::Color GetSpritecolor() const;

  void Destroy();
  void Destroy2();
  void ReleaseObj_Effect();

  void ChangeBlock(int newblock1, int newblock2, int newblock3, int newblock4, int newblock5,
                   int newblock6, int newblock7, int newblock8, bool valuechange,
                   int _bricksprite_num, bool imgchange, bool imgchangeani);
  void BlockHitColorChange();
  // `_blocktype` is the colouring group: 1 the tier colours, 2 the bomb colour.
  void ChangeBlockImg(int _new_bricksprite_num, int _blocktype, bool imgchange, bool imgchangeani);
  // The tier of `hp` under the current thresholds, 1 to 8.
  int TierOf(int hp) const;

  void TurnChange(bool together_ani);
  void ChangeBlock(bool turnmode);
  void TurnChange_PlayAni() { ChangeBlock(true); }
  void TurnChange_Change_ContinueStageStart();
  void StartReset_TurnChange_Close();
  // Open turn-change bricks take ordinary hits; every other kind reports false.
  bool IsShutterOpen() const { return IsTurnChangeKind(brickType) && changemode; }

  void StartAppearAni();
  void StartTurnani();
  void DisAppear();
  bool PlayDamageEffect_Ison();
  void SetScale_brick_hit(float changep_scale);
  void Play_brick_hit();

  void UpdateUI(bool _isinit);

 private:
  enum class ColorGroup { None, Tiers, Bomb };
  static ColorGroup GroupOf(BrickType type);
  void SetShutterScale(float x);
  void SetLabelAlpha(float a);
  void SetBodyAlpha(float a);
  void SetBodyColor(zv::Color c);
  void RestartNode();
  void ShapeDigitFromName();
  void Release();

  unit_anim::ClipHandle damage_clip_{"BrickDamage_2"};  // the hit flash
};
