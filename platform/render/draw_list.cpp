/*
 * Gives draw commands the equality that DrawList uses to tell whether two frames are the same.
 */
#include "platform/render/draw_list.h"

namespace zv {

namespace {
bool Same(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Same(const SDL_FRect& a, const SDL_FRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Same(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

bool DrawCommand::operator==(const DrawCommand& o) const {
  // Textures compare by address, not by content, and positions compare exactly, so the smallest
  // move makes a different command.
  return kind == o.kind && flip == o.flip && has_source == o.has_source && texture == o.texture &&
         degrees == o.degrees && Same(color, o.color) && Same(source, o.source) &&
         Same(dest, o.dest);
}

}  // namespace zv
