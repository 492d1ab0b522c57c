#pragma once
// SDL's software renderer draws a scaled copy that reaches past the output through a temporary
// surface of the whole destination size, allocated, zeroed and freed on every draw (a stretched
// bar a few hundred thousand pixels long costs tens of megabytes a frame). Such a copy is cut
// here into pieces inside the output instead: the whole texels in view keep their exact scale,
// and a texel cut by the edge becomes a piece of its own, stretched over the part in view.
#include <SDL2/SDL.h>

#include <array>

namespace zv {

// A copy of `source` texels onto `dest` output pixels.
struct CopyPiece {
  SDL_Rect source;
  SDL_Rect dest;
};

struct CopyCrop {
  enum class Result { Inside, Outside, Cut };
  Result result = Result::Inside;
  std::array<CopyPiece, 9> pieces{};  // for Cut: up to three columns by three rows
  int count = 0;
};

// Cuts a copy of `source` onto `dest` (output pixels) to the output's [0, bounds.x) ×
// [0, bounds.y). `flip` mirrors the source as SDL_RendererFlip does (each piece keeps it).
CopyCrop CropCopy(const SDL_Rect& source, const SDL_Rect& dest, SDL_Point bounds, int flip);

}  // namespace zv
