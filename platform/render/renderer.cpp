/*
 * Records a frame as draw commands and replays them through SDL only when they differ from the
 * frame on screen. BeginFrame starts the list; quads, pieces, fills and clips are added in
 * reference units, with x = 0 in the middle and y up, and converted to SDL's top-left origin as
 * they are recorded. Present compares the list with shown_ and passes each command to Execute. On
 * a software renderer copies take their own path through CopyCut and SoftwareCopy, while
 * ReadSurface, SavePng and FrameCapture read the finished pixels back.
 */
#include "platform/render/renderer.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/os/atomic_file.h"
#include "platform/render/copy_crop.h"

namespace zv {

namespace {
Uint8 ToByte(float v) {
  // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. Values outside 0 to 1 are
  // clamped first, so the cast cannot wrap.
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A copy on the software renderer. SDL 2.26 draws a turned or mirrored copy there at its logical
// size and scales the result with the viewport's corner added first, so beside a letterbox the
// copy lands off by that corner times (scale - 1), and at any scale it is resampled twice. At
// scale 1, given in output pixels from the viewport's corner, it lands where a plain copy would
// (the viewport and the clip are kept in output pixels and stay as they are).
void SoftwareCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                  const SDL_FRect& dest, double degrees, int flip) {
  if (flip == SDL_FLIP_NONE && degrees == 0.0) {
    SDL_RenderCopyF(renderer, texture, source, &dest);
    return;
  }
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer, &sx, &sy);
  const SDL_FRect pixels{dest.x * sx, dest.y * sy, dest.w * sx, dest.h * sy};
  SDL_RenderSetScale(renderer, 1.0f, 1.0f);
  SDL_RenderCopyExF(renderer, texture, source, &pixels, degrees, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
  // Later commands are given in logical units and rely on this scale being back.
  SDL_RenderSetScale(renderer, sx, sy);
}
}  // namespace

SDL_Color ToBytes(const Color& color) {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

std::unique_ptr<Renderer> Renderer::CreateWindow(const std::string& title, int width, int height) {
  std::unique_ptr<Renderer> r(new Renderer());
  // These values remain if the display cannot be queried, and the fit then depends on the
  // reference size alone.
  SDL_Rect usable{0, 0, kReferenceWidth, kReferenceHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  // Fit 720×1280 into the display, leaving room for decorations.
  const float fit =
      std::min({1.0f, usable.w * 0.95f / kReferenceWidth, usable.h * 0.9f / kReferenceHeight});
  // A size passed by the caller wins. On a usable area of 1920×1080 the height decides: fit is
  // 1080 * 0.9 / 1280, about 0.76, and the window is 546 wide.
  const int w = width > 0 ? width : std::max(240, static_cast<int>(kReferenceWidth * fit));
  const int h = height > 0 ? height : std::max(426, static_cast<int>(kReferenceHeight * fit));
  r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (r->window_ == nullptr) {
    spdlog::error("cannot open a window: {}", SDL_GetError());
    // The destructor of r releases whatever was created up to the failure, here and at the later
    // returns.
    return nullptr;
  }
  // An accelerated renderer is preferred; the software one is the fallback when none can be made.
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
  if (r->renderer_ == nullptr)
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (r->renderer_ == nullptr) {
    spdlog::error("cannot create a renderer: {}", SDL_GetError());
    return nullptr;
  }
  // Presenting waits for the display where the renderer offers it, so a frame is not shown
  // twice in one refresh.
  const bool vsync = SDL_RenderSetVSync(r->renderer_, 1) == 0;
  SDL_RendererInfo info;
  // Read back from SDL because either of the two attempts above may have succeeded, and Execute
  // and DrawPiece choose their path by this flag.
  r->software_ =
      SDL_GetRendererInfo(r->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  spdlog::info("renderer {}{}", info.name != nullptr ? info.name : "?",
               vsync ? ", in step with the display" : "");
  // SDL looks at this hint when a texture is created, so it is set before a caller can make one
  // with this renderer.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  r->ApplyLogicalSize();  // letterboxes
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  std::unique_ptr<Renderer> r(new Renderer());
  // ARGB8888: SDL's software blitters have fast paths into it; into RGBA32 a blended or tinted
  // copy falls to their slow per-pixel path.
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (r->surface_ == nullptr) {
    spdlog::error("cannot create an offscreen surface: {}", SDL_GetError());
    return nullptr;
  }
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (r->renderer_ == nullptr) {
    spdlog::error("cannot create a software renderer: {}", SDL_GetError());
    return nullptr;
  }
  r->software_ = true;
  r->ApplyLogicalSize();
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

Renderer::~Renderer() {
  // The renderer goes first because it draws into the surface or window released after it.
  // Destroying it also frees the textures made with it.
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void Renderer::BeginFrame(Color clear) {
  // Clips left unbalanced by the previous frame do not reach into this one.
  clips_.clear();
  frame_.Clear();
  DrawCommand c;
  c.kind = DrawCommand::Kind::Clear;
  // The clear colour as it shows over the black letterbox bars, written opaque.
  c.color = {ToByte(clear.r * clear.a), ToByte(clear.g * clear.a), ToByte(clear.b * clear.a), 255};
  frame_.Add(c);
}

bool Renderer::ViewportFillsOutput() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  // Rounding absorbs small float errors: a scaled width of 719.99 still fills an output of 720.
  return viewport.x == 0 && viewport.y == 0 && std::lround(viewport.w * sx) >= w &&
         std::lround(viewport.h * sy) >= h;
}

void Renderer::Present() {
  // Only a window can change size; the offscreen surface keeps the one it was created with.
  if (window_ != nullptr) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != output_width_ || h != output_height_) {
      output_width_ = w;
      output_height_ = h;
      Redraw(kFramesAfterResize);
    }
  }
  // A pending redraw goes ahead even if the commands are equal, since the output may have changed
  // underneath them, as after a resize.
  if (redraws_left_ == 0 && frame_ == shown_) {
    ++frames_kept_;
    return;
  }
  for (const DrawCommand& c : frame_.commands()) Execute(c);
  SDL_RenderPresent(renderer_);
  // The drawn list becomes the one to compare with. The older list lands in frame_, where
  // BeginFrame empties it but keeps its memory for reuse.
  frame_.swap(shown_);
  if (redraws_left_ > 0) --redraws_left_;
}

void Renderer::Execute(const DrawCommand& c) {
  switch (c.kind) {
    case DrawCommand::Kind::Clear: {
      // A clip still set from the previous frame would cut the fill of the logical area below.
      SDL_RenderSetClipRect(renderer_, nullptr);
      // A blended full-screen fill is the software renderer's slowest path: clear opaque.
      if (ViewportFillsOutput()) {
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, 255);
        SDL_RenderClear(renderer_);
        return;
      }
      // With bars around the viewport the whole output is cleared to black first, and the frame's
      // colour is then filled over the logical area alone.
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, 255);
      const SDL_FRect all{0, 0, float(kReferenceWidth), float(kReferenceHeight + top_band_)};
      SDL_RenderFillRectF(renderer_, &all);
      // Blending is the resting state set at creation, so it is restored for the commands that
      // follow.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      return;
    }
    case DrawCommand::Kind::Fill:
      // Opaque fills need no blending (and the software renderer blends slowly).
      if (c.color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(renderer_, &c.dest);
      if (c.color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      return;
    case DrawCommand::Kind::Copy:
      // Tint and alpha are stored on the texture itself. They are set for each copy, or a shared
      // texture would keep the colour of its last use.
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      if (software_) {
        // Only unturned copies are cut, since the pieces are upright rectangles. A false result
        // means that nothing was drawn yet.
        if (c.degrees == 0.0f && CopyCut(c)) return;
        SoftwareCopy(renderer_, c.texture, c.has_source ? &c.source : nullptr, c.dest, c.degrees,
                     c.flip);
        return;
      }
      SDL_RenderCopyExF(renderer_, c.texture, c.has_source ? &c.source : nullptr, &c.dest,
                        c.degrees, nullptr, static_cast<SDL_RendererFlip>(c.flip));
      return;
    case DrawCommand::Kind::Clip:
      SDL_RenderSetClipRect(renderer_, &c.source);
      return;
    case DrawCommand::Kind::Unclip:
      SDL_RenderSetClipRect(renderer_, nullptr);
      return;
  }
}

bool Renderer::CopyCut(const DrawCommand& c) {
  // Returns true when the copy is finished, either drawn in pieces or found to lie outside, and
  // false when the caller should draw it whole.
  SDL_Rect source = c.source;
  if (!c.has_source) {
    source = {0, 0, 0, 0};
    SDL_QueryTexture(c.texture, nullptr, nullptr, &source.w, &source.h);
  }
  // Output pixels as the software renderer counts them: truncated, at least one when scaled.
  const Vec2 scale = pixel_scale();
  const bool unit = scale.x == 1.0f && scale.y == 1.0f;
  // At scale 0.5 a width of 1 truncates to 0 and is raised to one pixel; at scale 1 the truncated
  // value stands.
  auto length = [&](float v, float k) {
    const int n = static_cast<int>(v * k);
    return unit ? n : std::max(n, 1);
  };
  const SDL_Rect dest{static_cast<int>(c.dest.x * scale.x), static_cast<int>(c.dest.y * scale.y),
                      length(c.dest.w, scale.x), length(c.dest.h, scale.y)};
  if (dest.w == source.w && dest.h == source.h) return false;  // a plain copy clips itself
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  // SDL reports the viewport in logical units, so it is scaled to pixels to match dest.
  const SDL_Point bounds{static_cast<int>(float(viewport.w) * scale.x),
                         static_cast<int>(float(viewport.h) * scale.y)};
  const CopyCrop crop = CropCopy(source, dest, bounds, c.flip);
  if (crop.result == CopyCrop::Result::Inside) return false;
  // For a copy wholly outside count is 0, so the loop draws nothing and the command counts as
  // done.
  for (int i = 0; i < crop.count; ++i) {
    const CopyPiece& p = crop.pieces[i];
    // Half a pixel in, so the renderer's truncation lands on the piece's own pixels.
    const SDL_FRect to{(float(p.dest.x) + 0.5f) / scale.x, (float(p.dest.y) + 0.5f) / scale.y,
                       (float(p.dest.w) + 0.5f) / scale.x, (float(p.dest.h) + 0.5f) / scale.y};
    // Each piece carries the full flip. CropCopy has already chosen mirrored source texels, so the
    // pieces join up to the mirrored image.
    SoftwareCopy(renderer_, c.texture, &p.source, to, 0.0, c.flip);
  }
  return true;
}

Vec2 Renderer::pixel_scale() const {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  return {sx, sy};
}

SDL_Point Renderer::PixelSize(Vec2 size) const {
  // The renderer truncates a scaled destination size.
  const Vec2 scale = pixel_scale();
  // A negative size means mirroring and covers the same number of pixels, hence the absolute
  // value.
  return {static_cast<int>(std::fabs(size.x) * scale.x),
          static_cast<int>(std::fabs(size.y) * scale.y)};
}

void Renderer::DrawQuad(SDL_Texture* texture, const SDL_Rect* source, Vec2 center, Vec2 size,
                        float degrees, Color color) {
  // Skipped here, before recording, so an invisible quad does not make a frame differ from the one
  // shown.
  if (color.a <= 0.0f || size.x == 0.0f || size.y == 0.0f) return;
  const float w = std::fabs(size.x);
  const float h = std::fabs(size.y);
  // Goes from a centre with y up to a top-left corner with y down. With a reference width of 720,
  // a quad 100 wide centred on x = 0 starts at 310.
  SDL_FRect dest{center.x - w / 2 + kReferenceWidth / 2.0f, TopY() - (center.y + h / 2), w, h};
  DrawCommand c;
  c.dest = dest;
  c.color = ToBytes(color);
  if (texture == nullptr) {
    c.kind = DrawCommand::Kind::Fill;
    frame_.Add(c);
    return;
  }
  c.kind = DrawCommand::Kind::Copy;
  c.texture = texture;
  if (source != nullptr) {
    c.has_source = true;
    c.source = *source;
  }
  // A negative width or height asks for a mirrored image; dest itself uses the absolute sizes.
  if (size.x < 0) c.flip |= SDL_FLIP_HORIZONTAL;
  if (size.y < 0) c.flip |= SDL_FLIP_VERTICAL;
  // SDL turns clockwise with y down; ours is counter-clockwise with y up.
  c.degrees = -degrees;
  frame_.Add(c);
}

// Rounds an edge to the nearest pixel. Two pieces that share an edge get the same answer: 10.4 at
// scale 1.5 is 15.6, so one ends and the other starts at pixel 16.
int Renderer::PixelEdge(float logical, float scale) {
  return static_cast<int>(std::lround(logical * scale));
}

// Pixel 7 at scale 1.5 becomes 7.5 / 1.5 = 5, which scales back to 7.5 and truncates to 7.
// Dividing 7 itself could come back just under 7 and land on 6.
float Renderer::OntoPixel(int pixel, float scale) {
  // Half a pixel in, so truncation (towards zero) lands on the pixel itself on either side of 0.
  return (float(pixel) + (pixel < 0 ? -0.5f : 0.5f)) / scale;
}

void Renderer::DrawPiece(SDL_Texture* texture, const SDL_Rect& source, float left, float bottom,
                         float right, float top, int flip, Color color) {
  const float w = right - left, h = top - bottom;
  // Other renderers take the fractional edges as they are, with the flip expressed through the
  // signs DrawQuad understands.
  if (!software_) {
    const Vec2 size{flip & SDL_FLIP_HORIZONTAL ? -w : w, flip & SDL_FLIP_VERTICAL ? -h : h};
    DrawQuad(texture, &source, {left + w / 2, top - h / 2}, size, 0.0f, color);
    return;
  }
  if (color.a <= 0.0f || w <= 0.0f || h <= 0.0f) return;
  const Vec2 scale = pixel_scale();
  // Edges are rounded, not position and size separately. Rounding a width on its own could leave a
  // gap or an overlap between neighbours.
  const int x0 = PixelEdge(left + kReferenceWidth / 2.0f, scale.x);
  const int x1 = PixelEdge(right + kReferenceWidth / 2.0f, scale.x);
  const int y0 = PixelEdge(TopY() - top, scale.y);
  const int y1 = PixelEdge(TopY() - bottom, scale.y);
  if (x1 <= x0 || y1 <= y0) return;  // narrower than half a pixel: the neighbours cover it
  DrawCommand c;
  c.kind = DrawCommand::Kind::Copy;
  c.texture = texture;
  c.has_source = true;
  c.source = source;
  // The sizes also get half a pixel, so that truncation gives back exactly x1 - x0 and y1 - y0.
  c.dest = {OntoPixel(x0, scale.x), OntoPixel(y0, scale.y), (float(x1 - x0) + 0.5f) / scale.x,
            (float(y1 - y0) + 0.5f) / scale.y};
  c.color = ToBytes(color);
  c.flip = flip;
  frame_.Add(c);
}

void Renderer::FillRect(const Rect& r, Color color) {
  // The rectangle's x and y are its lower-left corner, as y points up, so half the size leads to
  // the centre that DrawQuad wants.
  DrawQuad(nullptr, nullptr, {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}, 0.0f, color);
}

void Renderer::PushClip(const Rect& r) {
  Rect clip = r;
  // A nested clip can only narrow the outer one: 0 to 100 inside 50 to 80 leaves 50 to 80.
  if (!clips_.empty()) {
    const Rect& outer = clips_.back();
    const float x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
    const float x1 = std::min(clip.x + clip.w, outer.x + outer.w),
                y1 = std::min(clip.y + clip.h, outer.y + outer.h);
    // Rectangles that do not overlap give a size of zero instead of a negative one.
    clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(clip);
  ApplyClip();
}

void Renderer::PopClip() {
  // A pop without a matching push leaves the stack empty and just records another Unclip.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

void Renderer::ApplyClip() {
  DrawCommand command;
  if (clips_.empty()) {
    command.kind = DrawCommand::Kind::Unclip;
    frame_.Add(command);
    return;
  }
  const Rect& c = clips_.back();
  // SDL clips in whole units, so the corner is rounded down and the size up. As y is turned over,
  // the upper edge c.y + c.h supplies SDL's top.
  SDL_Rect rect{static_cast<int>(std::floor(c.x + kReferenceWidth / 2.0f)),
                static_cast<int>(std::floor(TopY() - (c.y + c.h))),
                static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
  command.kind = DrawCommand::Kind::Clip;
  command.source = rect;
  frame_.Add(command);
}

void Renderer::SetTopBand(int units) {
  // Negative heights count as no band. An unchanged value returns early, so calling this every
  // frame forces no redraw.
  units = std::max(0, units);
  if (units == top_band_) return;
  top_band_ = units;
  ApplyLogicalSize();
  // The same commands land elsewhere under the new logical size, so equality with shown_ must not
  // hold the frame back.
  Redraw();
}

void Renderer::ApplyLogicalSize() const {
  SDL_RenderSetLogicalSize(renderer_, kReferenceWidth, kReferenceHeight + top_band_);
}

Vec2 Renderer::EventToReference(int x, int y) const {
  // Takes x and y in logical units and aims at the middle of the unit: with a width of 720, x = 0
  // maps to -359.5.
  const float lx = static_cast<float>(x) + 0.5f;
  const float ly = static_cast<float>(y) + 0.5f;
  return {lx - kReferenceWidth / 2.0f, TopY() - ly};
}

SDL_Point Renderer::ReferenceToPixel(Vec2 p) const {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  const float lx = p.x + kReferenceWidth / 2.0f;
  const float ly = TopY() - p.y;
  // The viewport's corner comes from SDL in logical units, so it is added before scaling to output
  // pixels.
  return {static_cast<int>((lx + viewport.x) * sx), static_cast<int>((ly + viewport.y) * sy)};
}

SDL_Surface* Renderer::ReadSurface() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (out == nullptr) return nullptr;
  // Read the whole output, not just the logical viewport.
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  // Logical size, scale and viewport are all reset, so that the read covers the full output, bars
  // included, one to one.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetViewport(renderer_, nullptr);
  const int ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
  // Restored before the result is checked, so a failed read leaves the renderer ready for the next
  // frame.
  ApplyLogicalSize();
  if (ok != 0) {
    spdlog::error("cannot read the frame: {}", SDL_GetError());
    SDL_FreeSurface(out);
    return nullptr;
  }
  // The caller owns the surface and must free it.
  return out;
}

namespace {
// An SDL stream that appends what is written to a byte string.
SDL_RWops* OpenByteSink(std::string& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The stream only points at the string, so the string has to outlive it.
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
    auto* out = static_cast<std::string*>(self->hidden.unknown.data1);
    // Writing only appends, so the position is always the end. Seeks from there or from the
    // current place report the size and ignore the offset; a seek from the start fails.
    return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? static_cast<Sint64>(out->size()) : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items written, not of bytes.
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    // Frees the stream alone; the collected bytes stay with the caller.
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}
}  // namespace

bool Renderer::SavePng(const std::filesystem::path& path) const {
  SDL_Surface* surface = ReadSurface();
  if (surface == nullptr) return false;
  // Encoded in memory, then written whole: a failed write (a full disk, a missing folder)
  // leaves no truncated file behind and is reported.
  std::string bytes;
  SDL_RWops* sink = OpenByteSink(bytes);
  // The last argument makes SDL_image close the sink, so it is not closed again here.
  const bool encoded = sink != nullptr && IMG_SavePNG_RW(surface, sink, 1) == 0;
  SDL_FreeSurface(surface);
  if (!encoded) {
    spdlog::error("cannot save {}: {}", path.string(), IMG_GetError());
    return false;
  }
  // An empty string means success; anything else is the message to log.
  if (const std::string error = WriteFileAtomically(path, bytes, true); !error.empty()) {
    spdlog::error("cannot save the screenshot: {}", error);
    return false;
  }
  return true;
}

std::optional<SDL_Color> Renderer::ProbePixel(Vec2 reference_point) const {
  // Reads back the entire frame for one pixel. To probe several points, build one FrameCapture and
  // call At on it repeatedly.
  return FrameCapture(*this).At(reference_point);
}

FrameCapture::FrameCapture(const Renderer& renderer)
    : renderer_(renderer), surface_(renderer.ReadSurface()) {}

FrameCapture::~FrameCapture() {
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

std::optional<SDL_Color> FrameCapture::At(Vec2 reference_point) const {
  // Stays null when the read failed, so each probe then reports no colour instead of a false one.
  if (surface_ == nullptr) return std::nullopt;
  const SDL_Point p = renderer_.ReferenceToPixel(reference_point);
  if (p.x < 0 || p.y < 0 || p.x >= surface_->w || p.y >= surface_->h) return std::nullopt;
  // The pitch is in bytes and may exceed the width times 4. RGBA32 stores red, green, blue and
  // alpha in this byte order on every platform.
  const Uint8* px = static_cast<const Uint8*>(surface_->pixels) + p.y * surface_->pitch + p.x * 4;
  return SDL_Color{px[0], px[1], px[2], px[3]};
}

}  // namespace zv
