// Points for destroyed bricks, growing by 10 a brick within a volley, with the score label, the
// star gauge and stars of a numbered stage and the remaining-brick counter.
#include <string>

#include "core/account.h"
#include "core/replace_arabic.h"
#include "platform/engine/node.h"
#include "platform/ui/animation.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/sprite.h"
#include "play/game.h"
#include "playfield/board/star_gauge.h"
#include "playfield/units/brick.h"
#include "playfield/units/game_unit_factory.h"
#include "playfield/units/visual_effect_effect_item.h"

namespace {

// Gauge widths in UI pixels: the first star's stretch, the second's, and the full gauge.
constexpr int kGaugeFirst = 215;
constexpr int kGaugeSecond = 129;
// Equals 215 + 129, so the two stretches meet without a jump and end at the full width.
constexpr int kGaugeFull = 344;

// Tests the node's own active flag, which OnBrickScore uses as the record that a star was already
// given.
bool Shown(const zv::Sprite* sprite) {
  return sprite != nullptr && sprite->node() != nullptr && sprite->node()->active_self();
}

void Show(zv::Sprite* sprite, bool animate) {
  if (sprite == nullptr || sprite->node() == nullptr) return;
  sprite->node()->SetActive(true);
  if (!animate) return;
  if (auto* clip = sprite->node()->GetComponent<zv::Animation>()) clip->Play("ingame_star");
}

}  // namespace

// Maps a score to a width in two linear stretches, cut to whole pixels. With stars at 1000 and
// 3000, a score of 500 gives 107 (from 107.5), and 2000 gives 215 + 64 = 279.
int StarGaugeWidth(int score, int first_star, int second_star) {
  if (score <= first_star) {
    // Avoids dividing by zero when the first threshold is 0.
    if (first_star <= 0) return kGaugeFirst;
    return static_cast<int>(static_cast<float>(kGaugeFirst) / static_cast<float>(first_star) *
                            static_cast<float>(score));
  }
  if (score < second_star) {
    const int span = second_star - first_star;
    if (span <= 0) return kGaugeFull;
    return kGaugeFirst +
           static_cast<int>(static_cast<float>(kGaugeSecond) / static_cast<float>(span) *
                            static_cast<float>(score - first_star));
  }
  return kGaugeFull;
}

// Captures a Ref instead of a bare pointer and checks it at each call, so a brick's callback does
// nothing once the Ref yields no game.
std::function<void(Brick&)> Game::BrickScoreCallback() {
  return [self = zv::Ref<Game>(this)](Brick& b) {
    if (Game* g = self.get()) g->OnBrickScore(b);
  };
}

std::function<void(Brick&)> Game::BrickDestroyRangeCallback() {
  return [self = zv::Ref<Game>(this)](Brick& b) {
    if (Game* g = self.get()) g->OnBrickDestroyRange(b);
  };
}

// Scores one brick at the current addscore, shows that amount on the burst, and only then raises
// it for the next brick. Starting from 10, three bricks bring 10 + 20 + 30 = 60. Each call also
// lowers blockcount by one, so it must run once per brick.
void Game::OnBrickScore(Brick& brick) {
  currentscore += addscore;
  currentturn_addscore += addscore;

  if (brick.node() != nullptr) {
    // Under the play panel, so that the burst is drawn in the board's units.
    zv::Node* under = _temppanel != nullptr ? _temppanel : node();
    VisualEffect_Effect_Item* burst = GameUnitFactory::Instance()->CreatePooledObject_Effect_Item(
        "bricks_hit_02", brick.node()->position(), false, under);
    if (burst != nullptr) {
      const int shape = brick.m_bricktype_byname;
      // Triangle shapes 1 to 4 use variant 2; squares and other digits use variant 1.
      const int variant = shape >= 1 && shape <= 4 ? 2 : 1;
      burst->Set_bricks_hit_02_OnOff(3);
      burst->Set_bricks_hit_02_OnOff(variant);
      burst->Set_bricks_hit_02_Scale(variant, fY);
      burst->Set_bricks_hit_02(variant, brick.bricksprite_num);
      burst->Set_bricks_hit_02_Set2(variant, shape);
      if (IsBombKind(brick.brickType)) burst->Set_bricks_hit_02_1(variant);
      m_thisturn_useeffect5.push_back(burst);
      // Must come before addscore grows, or the burst would show 10 more than was added.
      burst->ChangeScoreImage(addscore);
    }
  }

  // Mode 2 adds up points too but leaves the label alone here, although UpdateScore has a case for
  // it.
  if (_gamemode == 2) {
    addscore += 10;
  } else {
    UpdateScore(currentscore);
    addscore += 10;
    if (_gamemode == 0) {
      if (currentscore >= 1) {
        if (star_GageInner != nullptr) {
          if (star_GageInner->node() != nullptr) star_GageInner->node()->SetActive(true);
          star_GageInner->width =
              static_cast<float>(StarGaugeWidth(currentscore, first_star, second_star));
        }
        // The first star comes with the first point, and the active check keeps later bricks from
        // giving it again.
        if (!Shown(stars[0])) {
          Show(stars[0], false);
          starcount = 1;
        }
      }
      // Strictly greater, while the gauge reaches 215 at first_star itself: with a threshold of
      // 1000, the star waits for a score above 1000. A brick that passes both thresholds runs both
      // blocks in turn and leaves starcount at 3.
      if (currentscore > first_star && !Shown(stars[1])) {
        Show(stars[1], true);
        starcount = 2;
      }
      if (currentscore > second_star && !Shown(stars[2])) {
        Show(stars[2], true);
        starcount = 3;
      }
    }
  }
  blockcount -= 1;
  if (m_remainblock != nullptr) m_remainblock->text = std::to_string(blockcount);
}

// Picks the label and caption by mode; another mode or a null label changes nothing.
void Game::UpdateScore(int score) {
  zv::Label* label = nullptr;
  const std::string* caption = nullptr;
  const char* key = nullptr;
  switch (_gamemode) {
    case 0:
      label = score_label_normal, caption = &score_label_normal_key, key = "score";
      break;
    case 1:
      label = score_label_100ball, caption = &score_label_100ball_key, key = "score";
      break;
    case 2:
      label = score_label_classic, caption = &score_label_classic_key, key = "level";
      break;
    default:
      return;
  }
  if (label == nullptr) return;
  // Arabic joins the localized word and the number before shaping, so the whole line is shaped
  // together; other languages use the stored caption.
  if (Account::Instance()->m_LastLanguage == "AR") {
    const std::string text = zv::Localization::Get(key) + "   " + std::to_string(score);
    ReplaceArabic::SetRightToLeftText(*label, ReplaceArabic::ShapeForDisplay(text));
    return;
  }
  label->text = *caption + "   " + std::to_string(score);
}
