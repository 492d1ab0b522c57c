// Aiming in the Control state: a press on the board or on the aiming bar starts a drag, the
// drag becomes an angle (clamped at 83 degrees either side of up) and the preview follows it;
// lifting the finger fires. Leaving the board or the bar, or losing the pointer, cancels.
#include "core/account.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "play/aim_angle.h"
#include "play/game.h"
#include "playfield/stage/brick_type.h"
#include "playfield/units/brick.h"
#include "playfield/units/character.h"

namespace {
constexpr zv::Vec3 kUp{0.0f, 1.0f, 0.0f};

// A wall brick that still counts as something to play against: any kind but the steel ones
// (16 to 20), the locked shutter (21) and the closed locked shutter (23).
bool IsLiveWallBrick(const Brick& b) {
  const int t = static_cast<int>(b.brickType);
  return !((t >= 16 && t <= 21) || t == 23);
}
}  // namespace

std::optional<zv::Vec2> Game::PointerWorld() const {
  const zv::Input& input = zv::Engine::current().input();
  // Mouse and touch arrive as one pointer; on the desktop (m_IsPCPlay) it is the mouse while
  // its button is held.
  if (!input.pointer_held()) return std::nullopt;
  return m_uiroot->ToWorld(input.pointer_position()).xy();
}

bool Game::HasLiveWallBrick() const {
  for (const auto& child : wallContainer->children())
    if (const Brick* b = child->GetComponent<Brick>(); b != nullptr && IsLiveWallBrick(*b))
      return true;
  return false;
}

void Game::SetItemCollidersEnabled(bool enabled) {
  for (zv::PressTarget* t : {ballthunderbtn, ballplusbtn, ballplusbtn_ad, linedestroy_btn})
    t->disabled = !enabled;
}

void Game::OnBoardPress(bool pressed) {
  if (state != State::Control) return;
  if (!pressed) {
    isDragging = false;
    return;
  }
  if (Account::Instance()->m_ad_ShowInterstitial_ison) return;
  const auto pointer = PointerWorld();
  if (!pointer) return;
  const zv::Vec2 p = *pointer;
  const bool busy = isitem || m_startblockanditem_start || islinedestroy_aniplay;
  if (boardLeftBottom.y <= p.y && p.y <= boardRightTop.y) {
    if (!busy) isDragging = true;
  } else if (dragpositionLeftBottom.x <= p.x && p.x <= dragpositionRightTop.x &&
             btngroup1->active_self() && !busy && dragpositionLeftBottom.y <= p.y &&
             p.y <= dragpositionRightTop.y) {
    isDragging = true;
    isDraggingBar = true;
  }
}

void Game::SetKnobWorldX(float x) {
  zv::Node* knob = boardbarangle->node();
  zv::Vec3 p = knob->position();
  p.x = x;
  knob->set_position(p);
}

zv::Routine Game::ProcessControl() {
  character->Look(kUp);
  isDragging = isDraggingBar = false;
  bool liveblock = HasLiveWallBrick();

  // W: waiting for a press.
  while (!isDragging) {
    if (brickContainer->child_count() == 0 && !isthunder && !islinedestroy_aniplay) {
      if (!liveblock) {
        ChangeState(State::Ready);  // nothing left to aim at: the turn start decides
        co_return;
      }
      liveblock = HasLiveWallBrick();
    }
    co_await zv::NextFrame{};
  }

  weapon->SetActive(true);
  character->ChangeState(Character::State::Ready);
  SetItemCollidersEnabled(false);
  if (tutorial_finger != nullptr && tutorial_finger->active_self())
    tutorial_finger->SetActive(false);

  // A: aiming, once a frame.
  for (;;) {
    if (!isDragging) {
      SetKnobWorldX(0.0f);
      weapon->SetActive(false);
      character->Look(kUp);
      _GameFireState = GameFireType::Ready;  // the next pump fires
      co_return;
    }
    if (brickContainer->child_count() == 0 && !liveblock) {
      ChangeState(State::Ready);
      co_return;
    }
    const auto pointer = PointerWorld();
    if (!pointer) {
      CancelAim(true);
      co_return;
    }
    const zv::Vec2 p = *pointer;
    const zv::Vec2 origin = isDraggingBar ? boardbarangle_fixed.xy() : weapon->position().xy();
    float a = AimAngleOfDrag(p - origin);
    if (isDraggingBar) {
      const float g = std::fabs(dragpositionRightTop.x);
      maxbarangleX = g;
      a = AimAngleOfBar(p.x, g);
    }
    const float c = ClampAimAngle(a);
    const zv::Vec3 direction = AimDirection(c);
    const zv::Node* parent = weapon->parent();
    weapon->set_local_rotation(c - (parent != nullptr ? parent->rotation() : 0.0f));
    character->Look2(c);
    m_aim_angle = c;

    if (isDraggingBar) {
      if (p.y > dragpositionRightTop.y) {  // the finger left the bar upwards
        isDraggingBar = false;
        SetKnobWorldX(0.0f);
        weapon->SetActive(false);
        character->Look(kUp);
        CancelAim(false);
        co_return;
      }
      SetKnobWorldX(std::clamp(p.x, -maxbarangleX, maxbarangleX));
    } else if (p.y < boardLeftBottom.y || p.y > boardRightTop.y) {
      weapon->SetActive(false);  // the finger left the board; the launcher keeps its turn
      CancelAim(false);
      co_return;
    }
    Aim_Default(direction);
    co_await zv::NextFrame{};
  }
}

void Game::CancelAim(bool hide_and_face_up) {
  if (hide_and_face_up) {
    weapon->SetActive(false);
    character->Look(kUp);
  }
  ++m_aims_cancelled;
  ChangeState(State::Control);
  SetItemCollidersEnabled(true);
}

void Game::Check_Finger_ReturnAni(bool changestate) {
  if (!changestate) {
    _fingerobj_return_state = false;
    _fingerobj_return_starttime = 0.0f;
    if (_fingerobj_return != nullptr) _fingerobj_return->SetActive(false);
    return;
  }
  if (_fingerobj_return_state) return;
  _fingerobj_return_state = true;
  if (_fingerobj_return != nullptr) {
    _fingerobj_return->SetActive(true);
    return;
  }
  _fingerobj_return =
      zv::Engine::current().templates().Instantiate("Prefab/Effect/finger", ballresetBtn->node());
  if (_fingerobj_return == nullptr) return;
  if (auto* click = _fingerobj_return->GetComponentInChildren<zv::AudioSource>(true))
    click->set_volume(SoundManager::Instance()->effectOn ? 1.0f : 0.0f);
}
