#pragma once
// Particle effects of the effect pool; the template "bricks_hit_02" is the brick-clear burst,
// dressed by the scorer with the brick's shape, colour and the points won.
#include <string>
#include <vector>

#include "playfield/units/visual_effect.h"

namespace zv {
class Sprite;
}

class VisualEffect_Effect_Item : public ParticleEffect {
 public:
  // Horizontal distance between two score digits, in UI units.
  static constexpr float kDigitSpacing = 14.0f;
  static constexpr const char* kDigitSpritePrefix = "nomber_";

  zv::Ref<zv::Node> m_bricks_hit_02_1;  // "bricks_clear_0": burst of square bricks
  zv::Ref<zv::Node> m_bricks_hit_02_2;  // "bricks_clear_1": burst of triangle bricks
  zv::Ref<zv::Sprite> m_bricks_hit_02_score_1, m_bricks_hit_02_score_2, m_bricks_hit_02_score_3;
  // Further digit places ("Label_score/img_4" and on) for scores of 1000 and more.
  std::vector<zv::Ref<zv::Sprite>> extra_score_digits;

  void Awake() override;

  // 3 hides both variants; 1 (square) or 2 (triangle) shows that one.
  void Set_bricks_hit_02_OnOff(int changevalue);
  void Set_bricks_hit_02_Scale(int changevalue, float fY);
  void Set_bricks_hit_02(int changevalue, int bricksprite_num);
  void Set_bricks_hit_02_Set2(int changevalue, int bricksprite_num);
  void Set_bricks_hit_02_1(int changevalue);
  // Shows the points won with one digit sprite a place.
  void ChangeScoreImage(int addscore);

 protected:
  UnitPool pool() const override { return UnitPool::EffectItem; }

 private:
  zv::Node* Variant(int changevalue) const;
  // The digit places in order, null for one that is gone; into a list kept between scores.
  const std::vector<zv::Sprite*>& DigitPlaces();
  std::vector<zv::Sprite*> digit_places_;
};
