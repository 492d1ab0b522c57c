#pragma once
// One frame's drawing as a list of commands, kept so that a frame equal to the one on screen
// is not drawn again (an aim screen or a pause menu at rest costs next to nothing).
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace zv {

struct DrawCommand {
  enum class Kind : uint8_t { Clear, Fill, Copy, Clip, Unclip };
  Kind kind = Kind::Fill;
  uint8_t flip = SDL_FLIP_NONE;
  bool has_source = false;
  SDL_Color color{};
  SDL_Texture* texture = nullptr;
  SDL_Rect source{};  // Copy: the texture part; Clip: the clip rectangle in output units
  SDL_FRect dest{};
  float degrees = 0.0f;

  bool operator==(const DrawCommand& o) const;
};

class DrawList {
 public:
  void Clear() { commands_.clear(); }
  void Add(const DrawCommand& command) { commands_.push_back(command); }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  bool operator==(const DrawList& o) const { return commands_ == o.commands_; }
  void swap(DrawList& o) { commands_.swap(o.commands_); }

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace zv
