/*
 * Awake looks up the banner's text and animation once; each Open then picks the text and restarts
 * the animation through a routine. Either lookup may fail, and the routine then skips that part.
 */
#include "core/warning_panel.h"

#include "platform/engine/node.h"
#include "platform/ui/animation.h"
#include "platform/ui/localization.h"

void WarningPanel::Awake() {
  Panel::Awake();
  if (zv::Node* n = node()->Find("Warning/Sprite_Background/Label"))
    bodytext_local = n->GetComponent<zv::Localize>();
  if (zv::Node* n = node()->Find("Warning")) warning_ani = n->GetComponent<zv::Animation>();
}

void WarningPanel::Open(int _opentype) {
  Panel::Open();  // an open banner is simply shown again
  StartRoutine(PlayWarnNeedRuby(_opentype));
}

zv::Routine WarningPanel::PlayWarnNeedRuby(int _opentype) {
  switch (_opentype) {
    case 1:
    case 8:
    case 12:
    case 13:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
      if (bodytext_local != nullptr) {
        // Type 12 gives the key "rank12"; a type outside the list keeps the text already set.
        bodytext_local->key = "rank" + std::to_string(_opentype);
        bodytext_local->ReflashLocalize();
      }
      break;
    default:
      break;
  }
  if (warning_ani != nullptr) {
    warning_ani->node()->set_local_position({0.0f, 0.0f, 0.0f});
    if (zv::AnimationState* state = warning_ani->State("WarningRuby")) {
      state->speed = 1.0f;
      // Rewinding the state lets a reopened banner play from its beginning.
      state->time = 0.0f;
    }
    warning_ani->Play("WarningRuby");
  }
  // The co_await makes this function a coroutine.
  co_await zv::NextFrame();
}
