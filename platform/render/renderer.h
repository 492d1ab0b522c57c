#pragma once
// Draws into a 720-unit-wide reference screen (720×1280), centre origin, y up, letterboxed into
// the window. A band may be kept above the reference screen (y above 640) for what must not
// cover the game, such as an advertising banner; the whole canvas is letterboxed then.
// Back ends: a window (SDL renderer) or an offscreen software surface for tests.
#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/draw_list.h"

namespace zv {

// A colour as the renderer sends it: each channel rounded to a byte.
SDL_Color ToBytes(const Color& color);

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // reference units: left, bottom, width, height
};

class Renderer {
 public:
  static constexpr int kReferenceWidth = 720;
  static constexpr int kReferenceHeight = 1280;

  // A resizable window, scaled to fit the display (or of the given size); null with a logged
  // reason on failure.
  static std::unique_ptr<Renderer> CreateWindow(const std::string& title, int width = 0,
                                                int height = 0);
  // A software surface of the reference size (scale 1), no window at all.
  static std::unique_ptr<Renderer> CreateOffscreen(int width = kReferenceWidth,
                                                   int height = kReferenceHeight);
  ~Renderer();

  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  // Whether the renderer scales pixels on the CPU (then pictures are best given at the size
  // they are drawn at).
  bool software() const { return software_; }
  // Output pixels per reference unit.
  Vec2 pixel_scale() const;
  // The whole output pixels a copy of `size` reference units covers, as the renderer counts
  // them.
  SDL_Point PixelSize(Vec2 size) const;

  // A frame is recorded between BeginFrame and Present; Present draws and shows it unless it
  // equals the frame on screen (then the output is left as it is).
  void BeginFrame(Color clear);
  void Present();
  // The next `frames` Presents draw even an unchanged frame: the window was exposed, or a
  // texture the last frame used was released (its address may come back with other pixels).
  void Redraw(int frames = 1) { redraws_left_ = std::max(redraws_left_, frames); }
  // Frames drawn whatever they show once the window's pixel size changed: a GL back buffer
  // may keep its old size for the frame the window changed in, and the window would then keep
  // that stale frame, shifted and cut, until something on the screen moved.
  static constexpr int kFramesAfterResize = 30;
  // Frames that Present found unchanged and did not draw.
  uint64_t frames_kept() const { return frames_kept_; }

  // Reference units kept above the reference screen (0: none). The reference screen keeps its
  // coordinates; the band is drawn at y from 640 to 640 + units.
  void SetTopBand(int units);
  int top_band() const { return top_band_; }

  // A textured quad centred at `center`, rotated by `degrees`; null texture draws `color`.
  void DrawQuad(SDL_Texture* texture, const SDL_Rect* source, Vec2 center, Vec2 size, float degrees,
                Color color);
  // An unrotated copy of `source` onto the reference rectangle between these edges (mirrored as
  // SDL_RendererFlip `flip` says). A renderer that scales in software snaps each edge to the
  // nearest output pixel edge by itself, so pieces sharing an edge meet without a gap or an
  // overlap (the renderer would truncate each piece's position and width apart).
  void DrawPiece(SDL_Texture* texture, const SDL_Rect& source, float left, float bottom,
                 float right, float top, int flip, Color color);
  void FillRect(const Rect& r, Color color);
  // Clip in reference units; pops restore the enclosing clip.
  void PushClip(const Rect& r);
  void PopClip();

  // The position of an SDL mouse event → reference units. SDL's renderer has already mapped it
  // from window pixels (letterbox, scale and the high-DPI drawable ratio) to whole logical
  // units, so only the origin moves, to the middle of that unit.
  Vec2 EventToReference(int x, int y) const;
  // Reference units → output pixel (for probes in tests).
  SDL_Point ReferenceToPixel(Vec2 p) const;

  // The current output as an RGBA surface, and as a PNG file.
  SDL_Surface* ReadSurface() const;
  bool SavePng(const std::filesystem::path& path) const;
  // RGBA of one reference-space point of the last frame (reads the whole frame: for many
  // points use FrameCapture).
  std::optional<SDL_Color> ProbePixel(Vec2 reference_point) const;

 private:
  Renderer() = default;
  void ApplyClip();
  void ApplyLogicalSize() const;
  // The output pixel edge (from the viewport's corner) nearest a logical coordinate, and the
  // logical coordinate the software renderer truncates onto that pixel.
  static int PixelEdge(float logical, float scale);
  static float OntoPixel(int pixel, float scale);
  // The canvas's logical y of reference y 0.
  float TopY() const { return kReferenceHeight / 2.0f + static_cast<float>(top_band_); }
  void Execute(const DrawCommand& command);
  // Draws an unrotated scaled copy that reaches past the output as pieces inside it; false
  // when the copy needs no cutting.
  bool CopyCut(const DrawCommand& command);
  bool ViewportFillsOutput() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen only
  bool software_ = false;
  std::vector<Rect> clips_;
  DrawList frame_;  // being recorded
  DrawList shown_;  // on screen
  int redraws_left_ = 1;
  int output_width_ = 0, output_height_ = 0;  // window pixels at the last Present
  uint64_t frames_kept_ = 0;
  int top_band_ = 0;
};

// One read of the frame, probed at many reference-space points.
class FrameCapture {
 public:
  explicit FrameCapture(const Renderer& renderer);
  ~FrameCapture();
  FrameCapture(const FrameCapture&) = delete;
  FrameCapture& operator=(const FrameCapture&) = delete;
  std::optional<SDL_Color> At(Vec2 reference_point) const;

 private:
  const Renderer& renderer_;
  SDL_Surface* surface_;
};

}  // namespace zv
