#pragma once
// Typing from SDL into zv::Input: committed text, the input method's composition and the
// editing keys; and the input method switched on only while a text field has focus.
#include <SDL2/SDL.h>

namespace zv {
class Input;
class Renderer;
}  // namespace zv

// True when the event was a typing event (queued on `input`).
bool TranslateTypingEvent(const SDL_Event& e, zv::Input& input);
// Starts or stops SDL text input to follow the focused field, and puts the candidate window
// at its caret.
void FollowTextInputWish(const zv::Input& input, const zv::Renderer& renderer);
