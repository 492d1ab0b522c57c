/*
 * Passes SDL typing events on to zv::Input and keeps SDL's text input in step with what the input
 * wants. Both directions depend on text_input_wanted(): editing keys are taken only while it is
 * true, and FollowTextInputWish starts or stops SDL by it. The main loop calls the latter after
 * the logic frames, so a change of focus made in a frame takes effect in the same pass.
 */
#include "app/keyboard_events.h"

#include <optional>
#include <string>

#include "platform/engine/input.h"
#include "platform/render/renderer.h"

namespace {

// Letters give nullopt, apart from Ctrl+A, because their text comes separately as SDL_TEXTINPUT.
std::optional<zv::EditKey> EditKeyOf(const SDL_Keysym& key) {
  // Ctrl+A, but not with Alt: AltGr comes as Ctrl+Alt on some systems and types letters.
  if (key.sym == SDLK_a && (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0)
    return zv::EditKey::SelectAll;
  switch (key.sym) {
    case SDLK_BACKSPACE:
      return zv::EditKey::Backspace;
    case SDLK_DELETE:
      return zv::EditKey::Delete;
    case SDLK_LEFT:
      return zv::EditKey::Left;
    case SDLK_RIGHT:
      return zv::EditKey::Right;
    case SDLK_HOME:
      return zv::EditKey::Home;
    case SDLK_END:
      return zv::EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return zv::EditKey::Enter;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool TranslateTypingEvent(const SDL_Event& e, zv::Input& input) {
  switch (e.type) {
    case SDL_TEXTINPUT:
      input.QueueText(e.text.text);
      return true;
    case SDL_TEXTEDITING:
      input.QueueComposition(e.edit.text, e.edit.start);
      return true;
    case SDL_TEXTEDITING_EXT: {
      // Long compositions come whole here (the short event would cut them).
      input.QueueComposition(e.editExt.text != nullptr ? e.editExt.text : "", e.editExt.start);
      // SDL leaves this text to the receiver of the event, so it is freed here, after the queueing
      // has read it. The event's pointer must not be used once this function returns.
      SDL_free(e.editExt.text);
      return true;
    }
    case SDL_KEYDOWN:
      // With no field wanting text, Backspace or an arrow is reported as not handled and stays an
      // ordinary key for the caller.
      if (!input.text_input_wanted()) return false;
      if (auto key = EditKeyOf(e.key.keysym)) {
        input.QueueKey(*key);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void FollowTextInputWish(const zv::Input& input, const zv::Renderer& renderer) {
  // The state is asked of SDL itself, so start and stop are called only when it differs from the
  // wish.
  const bool on = SDL_IsTextInputActive() == SDL_TRUE;
  if (input.text_input_wanted()) {
    if (!on) SDL_StartTextInput();
    // Done on every call while text is wanted, not just at the start, so the rectangle follows a
    // moving caret.
    const SDL_Point p = renderer.ReferenceToPixel(input.text_input_spot());
    SDL_Rect r{p.x, p.y, 1, 1};
    SDL_SetTextInputRect(&r);
  } else if (on) {
    SDL_StopTextInput();
  }
}
