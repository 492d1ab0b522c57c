/*
 * Turns one SDL event into calls on the engine. Typing is offered the event first, and an event it
 * takes goes no further. Pointer, wheel and back key are queued on the engine's input, while quit
 * and window changes go straight to the engine; other events are dropped.
 */
#include "app/window_events.h"

#include "app/keyboard_events.h"
#include "app/service_back_key.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

using zv::PointerPhase;

void DeliverSdlEvent(const SDL_Event& e, zv::Engine& engine, const zv::Renderer& renderer) {
  zv::Input& input = engine.input();
  if (TranslateTypingEvent(e, input)) return;
  switch (e.type) {
    case SDL_QUIT:
      engine.Quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Presses and releases of the other buttons are both ignored, so neither phase arrives
      // without its partner.
      if (e.button.button == SDL_BUTTON_LEFT)
        input.QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                           renderer.EventToReference(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Queued whether or not a button is held, so the receiver has to tell a drag from plain
      // movement.
      input.QueuePointer(PointerPhase::Move, renderer.EventToReference(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEWHEEL: {
      // The wheel scrolls what is under the pointer's last position; SDL leaves the wheel's own
      // position in window pixels, which would need a second kind of mapping.
      if (e.wheel.preciseY != 0.0f) input.QueueWheel(e.wheel.preciseY);
      break;
    }
    case SDL_KEYDOWN:
      // The key is tested first because ServiceScreenTakesBackKey can close the games panel. Asked
      // in the other order, any key press would close it.
      if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) &&
          !ServiceScreenTakesBackKey())
        input.QueueBackKey();
      break;
    case SDL_WINDOWEVENT:
      // Pause follows minimizing and focus is reported apart from it: a window that merely loses
      // focus sends no pause.
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          engine.SendApplicationPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          engine.SendApplicationPause(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine.SendApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.SendApplicationFocus(false);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}
