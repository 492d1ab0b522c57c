/*
 * Draws a named atlas picture into the widget's rectangle: whole, cut to a fraction of it, or as
 * nine pieces around an unstretched border. Draw first settles the picture, alpha, size and
 * centre, then either finishes a filled sprite, hands a borderless one to DrawWhole or goes on to
 * the sliced code. On a software renderer the whole and sliced ways first ask the atlas for a
 * picture made at the exact pixel size, and scale the ordinary one when it gives none. Target
 * positions have y pointing up, source rectangles have it pointing down.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/ui_root.h"

namespace zv {

namespace {
// The colour a copy of `image` is drawn with: none left over when the picture has it already.
Color Untinted(const SpriteImage& image, Color c) {
  // A picture made in a colour already holds it, so multiplying by that colour again would tint it
  // twice; white leaves it as it is.
  return image.tint == kUntinted ? c : Color{1, 1, 1, 1};
}
}  // namespace

void Sprite::Deserialize(FieldReader& f) {
  Widget::Deserialize(f);
  f.Read("sprite", sprite_name);
  std::string t;
  if (f.Read("sprite_type", t)) {
    // An unknown type name gives Simple, while a missing key keeps the current type.
    type = t == "sliced"   ? SpriteType::Sliced
           : t == "filled" ? SpriteType::Filled
                           : SpriteType::Simple;
  }
  std::vector<float> b;
  if (f.Read("border", b)) {
    // One number stands for all four sides. With two or three numbers the remaining sides keep
    // their earlier values, and negative ones become 0.
    if (b.size() == 1) b.assign(4, b[0]);
    for (size_t i = 0; i < 4 && i < b.size(); ++i) border[i] = std::max(0.0f, b[i]);
    // A border implies slicing, but a filled sprite stays filled. This works only after
    // sprite_type has been read.
    if (type == SpriteType::Simple) type = SpriteType::Sliced;
  }
  f.Read("fill_amount", fill_amount);
  std::string d;
  if (f.Read("fill_direction", d))
    fill_direction = d == "vertical" ? FillDirection::Vertical : FillDirection::Horizontal;
  f.Read("fill_invert", fill_invert);
  f.Read("flip_x", flip_x);
  f.Read("flip_y", flip_y);
}

void Sprite::MakePixelPerfect(SpriteAtlas& sprites) {
  const SpriteImage& image = sprites.Get(sprite_name);
  width = image.size.x;
  height = image.size.y;
}

void Sprite::DrawWhole(DrawContext& ctx, const SpriteImage& image, Vec2 center, Vec2 size,
                       Color c) {
  const float degrees = node()->rotation();
  // A one-colour picture needs no texture: its colour is multiplied into the sprite's, so 0.5
  // times 0.8 draws 0.4. A turned sprite takes the textured way below.
  if (image.solid && degrees == 0.0f) {
    const Color& s = *image.solid;
    ctx.renderer.DrawQuad(nullptr, nullptr, center, size, 0.0f,
                          {c.r * s.r, c.g * s.g, c.b * s.b, c.a});
    return;
  }
  const SpriteImage* drawn = &image;
  if (ctx.renderer.software() && !image.placeholder) {
    const SDL_Point px = ctx.renderer.PixelSize(size);
    if (const SpriteImage* made = ctx.sprites.Sized(sprite_name, px.x, px.y, TintOf(ToBytes(c))))
      drawn = made;
  }
  ctx.renderer.DrawQuad(drawn->texture, nullptr, center, size, degrees, Untinted(*drawn, c));
}

void Sprite::Draw(DrawContext& ctx, const UiRoot& root) {
  if (sprite_name.empty()) return;
  const SpriteImage& image = ctx.sprites.Get(sprite_name);
  Color c = color;
  c.a = FinalAlpha();
  if (c.a <= 0.0f) return;
  Vec2 size = ReferenceSize(root);
  // From here on a flip is carried as a negative size, so code that needs a length takes fabs
  // first.
  if (flip_x) size.x = -size.x;
  if (flip_y) size.y = -size.y;
  const Vec2 center = ReferenceCenter(root);

  if (type == SpriteType::Filled) {
    const float amount = std::clamp(fill_amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const int tw = static_cast<int>(image.size.x), th = static_cast<int>(image.size.y);
    SDL_Rect src{0, 0, tw, th};
    Vec2 part = size;
    Vec2 at = center;
    if (fill_direction == FillDirection::Horizontal) {
      // At least one texel is kept, so a tiny amount still has something to show: of 100 texels,
      // 0.25 takes 25 and 0.001 takes 1.
      src.w = std::max(1, static_cast<int>(std::lround(tw * amount)));
      if (fill_invert) src.x = tw - src.w;
      part.x = size.x * amount;
      // Moves the centre so that the part stays against its edge: a width of 200 at 0.25 leaves
      // 50, so the centre shifts (200 - 50) / 2 = 75 to the left, or to the right when inverted.
      at.x += (fill_invert ? 1.0f : -1.0f) * (std::fabs(size.x) - std::fabs(part.x)) / 2;
    } else {
      src.h = std::max(1, static_cast<int>(std::lround(th * amount)));
      if (!fill_invert) src.y = th - src.h;  // textures run top-down; fill from the bottom
      part.y = size.y * amount;
      at.y += (fill_invert ? 1.0f : -1.0f) * (std::fabs(size.y) - std::fabs(part.y)) / 2;
    }
    ctx.renderer.DrawQuad(image.texture, image.placeholder ? nullptr : &src, at, part,
                          node()->rotation(), c);
    return;
  }

  const bool sliced = type == SpriteType::Sliced && !image.placeholder &&
                      (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0);
  if (!sliced) {
    DrawWhole(ctx, image, center, size, c);
    return;
  }
  // Nine pieces: corners keep their size (scaled with the node), edges stretch one way, the
  // middle both. Borders larger than the rectangle shrink to fit.
  const Vec2 scale = root.ReferenceScaleOf(*node());
  const float w = std::fabs(size.x), h = std::fabs(size.y);
  float l = border[0] * std::fabs(scale.x), r = border[2] * std::fabs(scale.x);
  float b = border[1] * std::fabs(scale.y), t = border[3] * std::fabs(scale.y);
  // Both sides shrink by one factor, so they just meet: 30 and 10 in a width of 20 give k = 0.5,
  // hence 15 and 5.
  if (l + r > w && l + r > 0) {
    const float k = w / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > h && b + t > 0) {
    const float k = h / (b + t);
    b *= k;
    t *= k;
  }
  // Nothing put into the slice tells of a flip, so flipped frames are drawn as nine pieces below.
  if (ctx.renderer.software() && !flip_x && !flip_y) {
    // Composed once at this size, the frame is one copy instead of nine scaled ones.
    const SDL_Point px = ctx.renderer.PixelSize({w, h});
    const Vec2 ps = ctx.renderer.pixel_scale();
    SliceSize slice;
    slice.width = px.x;
    slice.height = px.y;
    const float on_screen[4] = {l * ps.x, b * ps.y, r * ps.x, t * ps.y};
    for (int i = 0; i < 4; ++i) {
      slice.source_border[i] = static_cast<int>(border[i]);
      slice.border[i] = static_cast<int>(std::lround(on_screen[i]));
    }
    // Sides rounded one by one can overlap: 10.5 and 10.5 in 21 pixels both become 11, so the left
    // one is cut to 10.
    slice.border[0] = std::min(slice.border[0], px.x - slice.border[2]);
    slice.border[1] = std::min(slice.border[1], px.y - slice.border[3]);
    if (const SpriteImage* composed = ctx.sprites.Sliced(sprite_name, slice, TintOf(ToBytes(c)))) {
      ctx.renderer.DrawQuad(composed->texture, nullptr, center, {w, h}, 0.0f,
                            Untinted(*composed, c));
      return;
    }
  }
  const float tw = image.size.x, th = image.size.y;
  // Four cut lines make three spans on each axis. Source and target both run from left to right
  // and from top to bottom, so one row and col pair picks matching pieces.
  const float sx[4] = {0, border[0], tw - border[2], tw};
  const float sy[4] = {0, border[3], th - border[1], th};  // texture rows run top-down
  const float left = center.x - w / 2, top = center.y + h / 2;
  const float dx[4] = {left, left + l, left + w - r, left + w};
  const float dy[4] = {top, top - t, top - h + b, top - h};
  const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const float pw = dx[col + 1] - dx[col], ph = dy[row] - dy[row + 1];
      // A flip also swaps the cells: with flip_x the left column shows source column 2, and the
      // flip flag mirrors the picture inside the piece.
      const int qx = flip_x ? 2 - col : col, qy = flip_y ? 2 - row : row;
      SDL_Rect src{static_cast<int>(sx[qx]), static_cast<int>(sy[qy]),
                   static_cast<int>(sx[qx + 1] - sx[qx]), static_cast<int>(sy[qy + 1] - sy[qy])};
      // A side without a border gives pieces of no width or height, which are left out here.
      if (pw <= 0.01f || ph <= 0.01f || src.w <= 0 || src.h <= 0) continue;
      // Neighbours pass the same edge values, so their pixels meet.
      ctx.renderer.DrawPiece(image.texture, src, dx[col], dy[row + 1], dx[col + 1], dy[row], flip,
                             c);
    }
  }
}

}  // namespace zv
