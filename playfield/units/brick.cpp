/*
 * Runs a pooled brick from setup to release. Awake finds the child nodes, Initialize resets hit
 * points, colour and shutter for each use, and Damage lowers remainHP until Destroy hands the node
 * back to its pool. The body colour follows remainHP through TierOf and ChangeBlockImg, which
 * paints at once or leaves a fade for Update to finish. The shutter state lives in changemode,
 * true for open: Damage, the shutter scale and the choice of clip all read it. Initialize has to
 * run before hits or colour changes, because they depend on brickType and remainHP.
 */
#include "playfield/units/brick.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "playfield/units/brick_colors.h"
#include "playfield/units/unit_animation.h"
#include "playfield/units/unit_hooks.h"
#include "playfield/units/unit_pools.h"
#include "playfield/units/visual_effect.h"

namespace {
// Horizontal scale of each shutter half when open; a closed half has scale 1.
constexpr float kShutterOpenWidth = 0.2f;
constexpr float kHitSoundDelay = 0.07f;
constexpr auto kHitSound = SoundManager::EffectType::sound_brick_hit;
constexpr const char* kShutterCloseClip = "BrickTurnChange_Close";
constexpr const char* kShutterOpenClip = "BrickTurnChange_Open";

// All four channels must be exactly zero. Initialize takes that value as "no colour to restore",
// and GetSpritecolor returns the same value for a brick without a body sprite.
bool IsTransparentBlack(zv::Color c) {
  return c.r == 0.0f && c.g == 0.0f && c.b == 0.0f && c.a == 0.0f;
}

// Here t is the fraction of the remaining way, not a distance: from 0.2 to 0.6 with t 0.25 gives
// 0.3.
zv::Color MoveTowards(zv::Color from, zv::Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

// Kinds that start open and those that start closed.
bool IsOpenFirstTurnChange(BrickType t) {
  return t == BrickType::TurnChange || t == BrickType::TurnChange_NM;
}
bool IsClosedFirstTurnChange(BrickType t) {
  return t == BrickType::TurnChange_Close || t == BrickType::TurnChange_NM_Close;
}
// No hit points and no colour change: the no-damage locked kinds and the reserved wall.
bool IsNoDamageKind(BrickType t) {
  return IsNoDamageLockedKind(t) || t == BrickType::BrickWall;
}
}  // namespace

// The ranges are numeric values of BrickType, so renumbering the kinds means changing them too. A
// kind in group None keeps the colour Initialize gave it, because the tier methods return early
// for it.
Brick::ColorGroup Brick::GroupOf(BrickType type) {
  const int v = ToInt(type);
  if (IsBombKind(type)) return ColorGroup::Bomb;
  if ((v >= 1 && v <= 5) || (v >= 10 && v <= 15) || (v >= 21 && v <= 25)) return ColorGroup::Tiers;
  return ColorGroup::None;
}

void Brick::Awake() {
  zv::Node* n = node();
  if (zv::Node* body = n->Find("Sprite_Body")) brickSprite = body->GetComponent<zv::Sprite>();
  if (zv::Node* label = n->Find("Sprite_Body/TextMesh")) hpText = label->GetComponent<zv::Label>();
  brickSprite_option = n->Find("Sprite_Body/Sprite_Body_D");
  // The shutter's clips, closing first and opening second; both or neither.
  animArray_BrickTurnChange.clear();
  if (zv::Node* group = brickSprite_option.get(); group != nullptr &&
                                                  unit_anim::HasClip(group, kShutterCloseClip) &&
                                                  unit_anim::HasClip(group, kShutterOpenClip))
    animArray_BrickTurnChange = {kShutterCloseClip, kShutterOpenClip};
  BrickTurnChange_part1 = n->Find("Sprite_Body/Sprite_Body_D/Sprite_Body_D1");
  BrickTurnChange_part2 = n->Find("Sprite_Body/Sprite_Body_D/Sprite_Body_D2");
  m_brick_hit = n->Find("brick_hit");
  _collider = n->GetComponent<zv::PolygonCollider2D>();
  ShapeDigitFromName();
}

void Brick::Initialize(int defaultHP, BrickType type, Callback onBrickScore,
                       Callback onBrickDestroyRange, int /*_width*/, int /*_height*/,
                       int16_t _currentline, bool reverse_onoff, bool startani_onoff,
                       zv::Color _beforecolor, bool _active, bool isclassic) {
  zv::Sprite* body = brickSprite.get();
  if (body != nullptr) body->node()->set_local_scale({1, 1, 1});
  // This default and the bomb default have alpha 0, so the body stays invisible until an alpha or
  // a restored colour is set further down. The wall colour is opaque from the start.
  if (!IsNoDamageKind(type)) SetBodyColor(kBrickColorDefault);
  if (IsBombKind(type)) {
    maxHP = defaultHP;
    SetBodyColor(kBrickColorBombDefault);
  } else if (IsNoDamageKind(type)) {
    SetBodyColor(kBrickColorWall);
    maxHP = 0;  // such a brick has no hit points, whatever the map says
  } else {
    maxHP = defaultHP;
  }
  // A negative value from the map becomes 0, which UpdateUI shows as an empty label and Damage
  // treats as a brick that cannot be hit.
  maxHP = std::max(maxHP, 0);

  if (body != nullptr) {
    body->node()->set_local_position({});
    body->node()->set_local_scale({1, 1, 1});
  }
  if (zv::Label* label = hpText.get()) label->node()->set_local_scale({1, 1, 1});
  bricksprite_num = 0;
  is_img_change = false;
  is_img_playtime = 0.0f;
  brickType = type;
  remainHP = maxHP;
  isDestroying = false;
  onScore = std::move(onBrickScore);
  onDestroyRange = std::move(onBrickDestroyRange);
  currentline = _currentline;

  unit_anim::RestartClipComponent(node());

  if (!_active) {
    SetLabelAlpha(kHiddenAlpha);
    SetBodyAlpha(kHiddenAlpha);
  } else if (IsTransparentBlack(_beforecolor)) {
    RestartNode();
    SetLabelAlpha(1.0f);
    // A classic brick skips this and keeps the alpha of the colour set above, which is 0 for kinds
    // other than the no-damage ones.
    if (!isclassic) SetBodyAlpha(1.0f);
  } else {
    SetBodyColor(_beforecolor);  // a restored brick keeps its colour
  }

  if (zv::Node* hit = m_brick_hit.get()) hit->SetActive(false);

  if (IsOpenFirstTurnChange(type) || IsClosedFirstTurnChange(type)) {
    const bool closed_first = IsClosedFirstTurnChange(type);
    if (zv::Node* group = brickSprite_option.get()) group->SetActive(true);
    RestartNode();
    unit_anim::RestartClipComponent(brickSprite_option.get());
    if (closed_first) SetLabelAlpha(kHiddenAlpha);
    // reverse_onoff swaps the starting state: an open-first kind starts closed with it, and a
    // closed-first kind starts open.
    changemode = closed_first ? reverse_onoff : !reverse_onoff;
    if (startani_onoff) {
      // With the start animation the halves take the pose of the kind itself, whatever
      // reverse_onoff says. Without it they follow changemode, and the label hidden above is shown
      // again.
      SetShutterScale(closed_first ? 1.0f : kShutterOpenWidth);
    } else {
      SetLabelAlpha(1.0f);
      SetShutterScale(changemode ? kShutterOpenWidth : 1.0f);
    }
  }

  UpdateUI(true);
  ShapeDigitFromName();
  // This comes last because RestartNode leaves the node active, so a brick created inactive has to
  // be switched off after it.
  node()->SetActive(_active);
}

zv::Color Brick::GetSpritecolor() const {
  const zv::Sprite* body = brickSprite.get();
  return body != nullptr ? body->color : zv::Color{0, 0, 0, 0};
}

// At 0 hit points the label is emptied and no colour step follows, since the brick is about to go
// or never had any. Setup passes true so that writing the first number does not count as a hit.
void Brick::UpdateUI(bool _isinit) {
  zv::Label* label = hpText.get();
  if (label == nullptr) return;
  if (remainHP == 0) {
    label->text.clear();
    return;
  }
  label->text = std::to_string(remainHP);
  if (!_isinit) BlockHitColorChange();
}

// Returns whether the hit landed, not whether it destroyed the brick. The first test turns away
// further hits once the brick is dead, so its score is reported once per life. A sure hit passes
// closed shutters and walls, but still needs hit points to take.
bool Brick::Damage(int attackPoint, bool _percent) {
  if (remainHP <= 0 || isDestroying) return false;
  if (attackPoint != kSureHit) {
    if (IsTurnChangeKind(brickType) && !changemode) return false;
    if (brickType == BrickType::BrickWall) return false;
  }
  // A percentage hit ignores the given points and takes 40 percent of what is left, rounded up so
  // that even the last point goes: 7 hit points fall to 4, 2, 1 and then 0.
  if (_percent) attackPoint = static_cast<int>(std::ceil(0.4f * static_cast<float>(remainHP)));
  attackPoint = std::max(attackPoint, 0);  // a negative hit must not heal
  // The loss is capped at what is left, so 9999 points against 30 leave exactly 0. UpdateUI tests
  // for equality with 0 and would print a negative number.
  remainHP -= std::min(attackPoint, remainHP);
  UpdateUI(false);
  if (remainHP > 0) {
    HookPlayEffect(kHitSound, kHitSoundDelay);
  } else {
    // Destroy has already passed the node to ReleaseUnit when onScore runs, so the callback must
    // not count on the brick still standing on the board.
    Destroy();
    if (onScore) onScore(*this);
  }
  return true;
}

void Brick::Destroy() {
  if (isDestroying) return;
  // Set before the blast callback: if the blast reaches this bomb again, Damage and Destroy both
  // return at once instead of recursing.
  isDestroying = true;
  // The blast goes off before the bomb's own score is counted.
  if (IsBombKind(brickType) && onDestroyRange) onDestroyRange(*this);
  HookPlayEffect(kHitSound, kHitSoundDelay);
  ReleaseObj_Effect();
  Release();
}

// Removal without blast, sound or score; the attached effects are still ended and the node still
// goes back to the pool.
void Brick::Destroy2() {
  if (isDestroying) return;
  isDestroying = true;
  ReleaseObj_Effect();
  Release();
}

void Brick::ReleaseObj_Effect() {
  std::vector<zv::Ref<VisualEffect>> effects;
  // The list is emptied before any effect is destroyed, so the loop runs on its own copy and the
  // reused brick starts with none. Effects that are already gone are skipped.
  effects.swap(m_thisturn_useeffect);
  for (auto& effect : effects) {
    if (VisualEffect* e = effect.get()) e->Destroy();
  }
}

void Brick::Release() {
  ReleaseUnit(UnitPool::Main, *node());
}

// Returns the first tier whose threshold lies strictly above hp, which needs ascending thresholds.
// With BLOCK_1 at 10 and BLOCK_2 at 20, 9 hit points give tier 1 and 10 give tier 2. While all
// thresholds are 0, a living brick is tier 8.
int Brick::TierOf(int hp) const {
  const int32_t thresholds[7] = {BLOCK_1, BLOCK_2, BLOCK_3, BLOCK_4, BLOCK_5, BLOCK_6, BLOCK_7};
  for (int k = 0; k < 7; ++k) {
    if (hp < thresholds[k]) return k + 1;
  }
  return 8;
}

void Brick::ChangeBlock(int newblock1, int newblock2, int newblock3, int newblock4, int newblock5,
                        int newblock6, int newblock7, int newblock8, bool valuechange,
                        int _bricksprite_num, bool imgchange, bool imgchangeani) {
  if (IsNoDamageKind(brickType)) return;
  if (valuechange) {
    BLOCK_1 = newblock1;
    BLOCK_2 = newblock2;
    BLOCK_3 = newblock3;
    BLOCK_4 = newblock4;
    BLOCK_5 = newblock5;
    BLOCK_6 = newblock6;
    BLOCK_7 = newblock7;
    BLOCK_8 = newblock8;
  }
  bricksprite_num = _bricksprite_num;
  const ColorGroup group = GroupOf(brickType);
  if (group == ColorGroup::None) return;
  const int t = TierOf(remainHP);
  const int n = bricksprite_num;
  int tier;
  // Here n is the tier passed in and t the tier of the present hit points. With t at 3, an n of 0
  // or 3 paints tier 3 and an n of 6 paints tier 5, while an n of 2 changes no colour.
  if (n == 0 || n == t) {
    tier = t;
  } else if (n > t) {
    tier = n - 1;  // one step lighter at a time
  } else {
    return;
  }
  ChangeBlockImg(tier, group == ColorGroup::Bomb ? 2 : 1, imgchange, imgchangeani);
}

// Each hit moves the colour by one tier at most, even if the hit points crossed several: from 6
// with hit points in tier 2, it goes to 5 now and to 4 on the next hit. Before a tier is set the
// number is 0 and nothing happens.
void Brick::BlockHitColorChange() {
  const ColorGroup group = GroupOf(brickType);
  if (group == ColorGroup::None) return;
  const int t = TierOf(remainHP);
  if (bricksprite_num > t)
    ChangeBlockImg(bricksprite_num - 1, group == ColorGroup::Bomb ? 2 : 1, true, false);
}

void Brick::ChangeBlockImg(int n, int _blocktype, bool imgchange, bool imgchangeani) {
  if (IsNoDamageKind(brickType) || n < 1 || n > kBrickTierCount) return;
  if (imgchange) {
    // The target colours are opaque, so the present alpha is put back after painting; otherwise a
    // hidden brick would appear. An animated change starts from this alpha and fades it to 1 along
    // with the colour.
    temp_alpha = GetSpritecolor().a;
    const zv::Color target = _blocktype == 2 ? kBrickColorBomb : TierColor(n);
    is_img_playtime = 0.0f;
    is_img_ToColor = target;
    if (imgchangeani) {
      is_img_change = true;
      // Update puts itself to rest when no fade is running, so a new fade has to wake it.
      WakeUpdate();
    } else {
      SetBodyColor(target);
    }
    SetBodyAlpha(temp_alpha);
  }
  bricksprite_num = n;
}

void Brick::Update() {
  if (!is_img_change) {
    RestUpdate();  // until the next colour change
    return;
  }
  is_img_playtime += zv::Engine::current().time().delta;
  // The fraction grows with the time played but applies to the colour already reached, so the fade
  // speeds up. With frames of 0.05 s, the first covers 25 percent and the second half of the rest,
  // 62.5 percent in all. It ends once 0.2 s have passed.
  const float f = std::clamp(is_img_playtime * 5.0f, 0.0f, 1.0f);
  // The body is looked up once: a colour change runs a dozen frames on each brick hit. The
  // colours are read first, so that the step is worked on all four channels at once.
  zv::Sprite* body = brickSprite.get();
  const zv::Color to = is_img_ToColor;
  const bool done = is_img_playtime * 5.0f > 1.0f;
  if (body != nullptr) {
    const zv::Color from = body->color;
    body->color = done ? to : MoveTowards(from, to, f);
  }
  if (done) is_img_change = false;
}

// The state flips before anything is drawn, so the clip or the snap always shows the new state.
void Brick::TurnChange(bool together_ani) {
  if (!IsTurnChangeKind(brickType)) return;
  changemode = !changemode;
  if (together_ani) {
    ChangeBlock(true);
  } else {
    SetShutterScale(changemode ? kShutterOpenWidth : 1.0f);
  }
}

void Brick::ChangeBlock(bool turnmode) {
  if (!IsTurnChangeKind(brickType) || !turnmode) return;
  zv::Node* group = brickSprite_option.get();
  const size_t index = changemode ? 1 : 0;  // clip 0 closes, clip 1 opens
  if (group == nullptr || index >= animArray_BrickTurnChange.size()) {
    // A shutter without its clips snaps to the new state.
    SetShutterScale(changemode ? kShutterOpenWidth : 1.0f);
    return;
  }
  const std::string& clip = animArray_BrickTurnChange[index];
  // A clip that is already running is left alone, so a repeated call does not throw it back to its
  // start.
  if (!unit_anim::IsClipPlaying(group, clip)) unit_anim::PlayClip(group, clip);
}

// Redraws the shutter from changemode without flipping it or playing a clip.
void Brick::TurnChange_Change_ContinueStageStart() {
  if (!IsTurnChangeKind(brickType)) return;
  SetShutterScale(changemode ? kShutterOpenWidth : 1.0f);
}

void Brick::StartReset_TurnChange_Close() {
  SetLabelAlpha(1.0f);
}

void Brick::StartAppearAni() {
  if (!unit_anim::HasClips(node())) return;
  unit_anim::StopClips(node());
  unit_anim::PlayClip(node(), IsTurnChangeKind(brickType) ? "blockappear2" : "blockappear");
}

void Brick::StartTurnani() {
  if (!unit_anim::HasClips(node())) return;
  const char* clip;
  switch (m_bricktype_byname) {
    case 0:
    case 2:
    case 4:
      clip = "appear_block_0_2_4";
      break;
    case 1:
    case 3:
      clip = "appear_block_1_3";
      break;
    default:
      return;
  }
  // A running clip is allowed to finish first; the turn clip is then queued behind it.
  if (unit_anim::IsAnyClipPlaying(node())) {
    unit_anim::PlayClipQueued(node(), clip);
  } else {
    unit_anim::PlayClip(node(), clip);
  }
}

// Only the alpha changes: the node stays active and the hit points stay as they are.
void Brick::DisAppear() {
  SetLabelAlpha(kHiddenAlpha);
  SetBodyAlpha(kHiddenAlpha);
}

bool Brick::PlayDamageEffect_Ison() {
  return unit_anim::RestartClipUnlessRunning(node(), damage_clip_);
}

void Brick::SetScale_brick_hit(float changep_scale) {
  if (zv::Node* hit = m_brick_hit.get()) {
    hit->set_local_scale({changep_scale, hit->local_scale().y, changep_scale});
  }
}

void Brick::Play_brick_hit() {
  zv::Node* hit = m_brick_hit.get();
  if (hit == nullptr) return;
  // Initialize leaves this node switched off, so the first hit has to activate it. Stopping and
  // rewinding then make a quick second hit start the burst from the beginning.
  if (!hit->active_self()) hit->SetActive(true);
  unit_anim::StopParticles(hit);
  unit_anim::RewindParticles(hit);
  unit_anim::PlayParticles(hit);
  unit_anim::SetParticleEmission(hit, true);
}

void Brick::SetShutterScale(float x) {
  for (const auto& half : {BrickTurnChange_part1, BrickTurnChange_part2}) {
    if (zv::Node* h = half.get()) h->set_local_scale({x, 1.0f, 1.0f});
  }
}

void Brick::SetLabelAlpha(float a) {
  if (zv::Label* label = hpText.get()) label->set_alpha(a);
}

void Brick::SetBodyAlpha(float a) {
  if (zv::Sprite* body = brickSprite.get()) body->set_alpha(a);
}

void Brick::SetBodyColor(zv::Color c) {
  if (zv::Sprite* body = brickSprite.get()) body->color = c;
}

void Brick::RestartNode() {
  node()->SetActive(false);
  node()->SetActive(true);
}

// The tests for 0, Bomb and TurnChange come first and give shape 0; otherwise the first digit from
// 1 to 4 found in the name counts, so "Brick_lock_3" gives 3. A name that matches nothing leaves
// the earlier value in place.
void Brick::ShapeDigitFromName() {
  const std::string& name = node()->name();
  if (name.find('0') != std::string::npos || name.find("Bomb") != std::string::npos ||
      name.find("TurnChange") != std::string::npos) {
    m_bricktype_byname = 0;
    return;
  }
  for (char digit : {'1', '2', '3', '4'}) {
    if (name.find(digit) != std::string::npos) {
      m_bricktype_byname = digit - '0';
      return;
    }
  }
}
