// Keys from SDL into the typing queue: only while a field wants text, Ctrl+A as the select-all
// key, and the plain letter left to the text events.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <optional>

#include "app/keyboard_events.h"
#include "platform/engine/input.h"

namespace {

using zv::EditKey;

TEST(KeyboardEvents, EditingKeysAndCtrlAReachAFocusedField) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    bool field_wants_text;
    std::optional<EditKey> key;
  };
  const Case cases[] = {
      {SDLK_a, KMOD_LCTRL, true, EditKey::SelectAll},
      {SDLK_a, KMOD_RCTRL | KMOD_SHIFT, true, EditKey::SelectAll},
      {SDLK_a, KMOD_NONE, true, std::nullopt},               // the letter comes as text
      {SDLK_a, KMOD_LCTRL | KMOD_RALT, true, std::nullopt},  // AltGr types letters
      {SDLK_a, KMOD_LCTRL, false, std::nullopt},             // no field has focus
      {SDLK_BACKSPACE, KMOD_LCTRL, true, EditKey::Backspace},
      {SDLK_HOME, KMOD_NONE, true, EditKey::Home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SDL_GetKeyName(c.sym) << " mod " << c.mod);
    zv::Input input;
    input.set_text_input_wanted(c.field_wants_text);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.sym;
    e.key.keysym.mod = c.mod;
    EXPECT_EQ(TranslateTypingEvent(e, input), c.key.has_value());
    input.BeginFrame();
    ASSERT_EQ(input.text_events().size(), c.key ? 1u : 0u);
    if (c.key) {
      EXPECT_EQ(input.text_events()[0].key, *c.key);
    }
  }
}

}  // namespace
