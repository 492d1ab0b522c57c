/*
 * Dresses a burst copy from the effect pool: which of two variants shows, its colour, scale and
 * placement, and the score drawn in digit sprites. Awake looks up the nodes, and the setters reach
 * a variant through Variant, so an unknown variant number or a missing node makes them do nothing.
 * ChangeScoreImage works apart from the variants, on the places listed by DigitPlaces.
 */
#include "playfield/units/visual_effect_effect_item.h"

#include <numbers>
#include <string>

#include "platform/engine/node.h"
#include "platform/ui/sprite.h"
#include "playfield/units/brick_colors.h"
#include "playfield/units/unit_animation.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

struct VariantPlacement {
  zv::Vec3 position;
  float start_rotation;  // radians
  float shape_rotation;  // degrees about z
};
// By the brick's shape digit 1 to 4 (0 only recentres the burst).
constexpr VariantPlacement kPlacements[4] = {
    {{-5, -5, 0}, 0.0f, -90.0f},
    {{-10, 10, 0}, kPi / 2, 180.0f},
    {{10, 10, 0}, kPi, 90.0f},
    {{5, -5, 0}, -kPi / 2, 0.0f},
};

zv::Sprite* SpriteAt(zv::Node* root, const std::string& path) {
  zv::Node* n = root->Find(path);
  return n != nullptr ? n->GetComponent<zv::Sprite>() : nullptr;
}
}  // namespace

void VisualEffect_Effect_Item::Awake() {
  ParticleEffect::Awake();
  zv::Node* n = node();
  m_bricks_hit_02_1 = n->Find("bricks_clear_0");
  m_bricks_hit_02_2 = n->Find("bricks_clear_1");
  m_bricks_hit_02_score_1 = SpriteAt(n, "Label_score/img_1");
  m_bricks_hit_02_score_2 = SpriteAt(n, "Label_score/img_2");
  m_bricks_hit_02_score_3 = SpriteAt(n, "Label_score/img_3");
  extra_score_digits.clear();
  // The extra places must be numbered from 4 without a gap, as the first missing one ends the
  // search.
  for (int i = 4;; ++i) {
    zv::Sprite* digit = SpriteAt(n, "Label_score/img_" + std::to_string(i));
    if (digit == nullptr) break;
    extra_score_digits.emplace_back(digit);
  }
}

zv::Node* VisualEffect_Effect_Item::Variant(int changevalue) const {
  if (changevalue == 1) return m_bricks_hit_02_1.get();
  if (changevalue == 2) return m_bricks_hit_02_2.get();
  return nullptr;
}

void VisualEffect_Effect_Item::Set_bricks_hit_02_OnOff(int changevalue) {
  if (changevalue == 3) {
    for (const auto* v : {&m_bricks_hit_02_1, &m_bricks_hit_02_2}) {
      if (zv::Node* n = v->get()) n->SetActive(false);
    }
    return;
  }
  // Showing one variant leaves the other as it was; a caller switching variants hides both with 3
  // first.
  if (zv::Node* v = Variant(changevalue)) v->SetActive(true);
}

void VisualEffect_Effect_Item::Set_bricks_hit_02_Scale(int changevalue, float fY) {
  if (zv::Node* v = Variant(changevalue)) v->mutable_local_scale().y = fY;
}

void VisualEffect_Effect_Item::Set_bricks_hit_02(int changevalue, int bricksprite_num) {
  if (zv::Node* v = Variant(changevalue))
    unit_anim::SetParticleStartColor(v, TierColor(bricksprite_num));
}

void VisualEffect_Effect_Item::Set_bricks_hit_02_Set2(int changevalue, int n) {
  zv::Node* v = Variant(changevalue);
  if (v == nullptr) return;
  if (n == 0) {
    v->set_local_position({});
  } else if (n >= 1 && n <= 4) {
    // Shape 2, for example, takes kPlacements[1]: position (-10, 10), a quarter turn of the
    // particles and half a turn of the shape. Numbers outside 0 to 4 change nothing.
    const VariantPlacement& p = kPlacements[n - 1];
    v->set_local_position(p.position);
    unit_anim::SetParticleStartRotation(v, p.start_rotation);
    unit_anim::SetParticleShapeRotationZ(v, p.shape_rotation);
  }
}

void VisualEffect_Effect_Item::Set_bricks_hit_02_1(int changevalue) {
  if (zv::Node* v = Variant(changevalue)) unit_anim::SetParticleStartColor(v, kBurstColorBomb);
}

const std::vector<zv::Sprite*>& VisualEffect_Effect_Item::DigitPlaces() {
  // The list is refilled on each call, so the returned reference shows the latest call's places.
  // Null entries are kept, so index 0 stays the first digit place.
  std::vector<zv::Sprite*>& places = digit_places_;
  places.clear();
  for (const auto* d :
       {&m_bricks_hit_02_score_1, &m_bricks_hit_02_score_2, &m_bricks_hit_02_score_3})
    places.push_back(d->get());
  for (const auto& d : extra_score_digits) places.push_back(d.get());
  return places;
}

void VisualEffect_Effect_Item::ChangeScoreImage(int addscore) {
  if (addscore < 0) addscore = 0;
  // Two places up to 90, three up to 999, and one place a digit beyond.
  std::string digits = std::to_string(addscore);
  // 5 gives "05", 90 gives "90", 95 gives "095" and 1234 keeps its four digits.
  if (addscore <= 90) {
    digits = std::to_string(addscore / 10) + std::to_string(addscore % 10);
  } else if (addscore < 100) {
    digits = "0" + digits;
  }
  const std::vector<zv::Sprite*>& places = DigitPlaces();
  size_t shown = digits.size();
  // Without enough places the score is capped at the largest it can show.
  size_t available = 0;
  while (available < places.size() && places[available] != nullptr) ++available;
  // With three usable places, 1234 shows as 999. Counting stops at the first null, so each place
  // used below exists.
  if (shown > available) {
    shown = available;
    digits.assign(shown, '9');
  }
  // Runs over the unused places too, to hide digits left from a longer score on a reused copy.
  for (size_t i = 0; i < places.size(); ++i) {
    zv::Sprite* place = places[i];
    if (place == nullptr) continue;
    const bool used = i < shown;
    place->node()->SetActive(used);
    if (!used) continue;
    place->sprite_name = std::string(kDigitSpritePrefix) + digits[i];
    // Centred, 14 apart: -7 and 7 for two digits, -14, 0 and 14 (the third's own spot) for three.
    const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2.0f) * kDigitSpacing;
    place->node()->mutable_local_position().x = x;
  }
}
