// A stretched nine-sliced picture of one colour covers its rectangle without a seam at any
// output scale, both before its composed copy is made (nine scaled pieces) and after; a
// mirrored or turned copy lands where the plain one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/sprite.h"
#include "tests/ui/ui_fixture.h"

namespace {

class SliceSeams : public UiFixture, public ::testing::WithParamInterface<SDL_Point> {
 protected:
  void SetUp() override {
    output_size = GetParam();
    UiFixture::SetUp();
  }
  // Output pixels inside the sprite's rectangle (one pixel in from each side, where
  // rounding may leave the edge either way) that do not show its red.
  int Unpainted(zv::Vec2 center, zv::Vec2 size) {
    SDL_Surface* s = renderer->ReadSurface();
    const SDL_Point a = renderer->ReferenceToPixel({center.x - size.x / 2, center.y + size.y / 2});
    const SDL_Point b = renderer->ReferenceToPixel({center.x + size.x / 2, center.y - size.y / 2});
    int n = 0;
    for (int y = std::max(a.y + 1, 0); y < std::min(b.y - 1, s->h); ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      for (int x = std::max(a.x + 1, 0); x < std::min(b.x - 1, s->w); ++x)
        n += row[x * 4] < 250 ? 1 : 0;
    }
    SDL_FreeSurface(s);
    return n;
  }
};

TEST_P(SliceSeams, PiecesMeetWithoutAGap) {
  struct Case {
    zv::Vec2 at, size, scale;
    bool flip_x;
  };
  const Case cases[] = {
      {{0.3f, -0.45f}, {301.7f, 83.3f}, {1, 1}, false},
      {{-120.6f, 410.2f}, {160.45f, 97.9f}, {0.83f, 0.83f}, false},
      {{37.37f, -222.71f}, {233.3f, 61.1f}, {1.37f, 0.71f}, false},
      {{-11.1f, 13.9f}, {175.5f, 70.7f}, {0.9f, 1.1f}, true},  // mirrored: always nine pieces
  };
  for (const Case& c : cases) {
    auto* s = Add(root, "frame", c.at)->AddComponent<zv::Sprite>();
    s->sprite_name = "test_red";
    s->type = zv::SpriteType::Sliced;
    s->border[0] = 5.3f;
    s->border[1] = 4;
    s->border[2] = 6;
    s->border[3] = 3.6f;
    s->width = c.size.x;
    s->height = c.size.y;
    s->flip_x = c.flip_x;
    s->node()->set_local_scale({c.scale.x, c.scale.y, 1});
    const zv::Vec2 drawn{c.size.x * c.scale.x, c.size.y * c.scale.y};
    for (int frame = 0; frame < 3; ++frame) {  // scaled pieces first, then the composed copy
      SCOPED_TRACE(testing::Message() << "at " << c.at.x << "," << c.at.y << " frame " << frame);
      Render();
      EXPECT_EQ(Unpainted(c.at, drawn), 0);
    }
    zv::Node::DestroyImmediate(s->node());
  }
}

// Where anything but the black background shows, in output pixels: left, top, right, bottom.
std::array<int, 4> PaintedBounds(const zv::Renderer& renderer) {
  SDL_Surface* s = renderer.ReadSurface();
  std::array<int, 4> b{s->w, s->h, -1, -1};
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = row + x * 4;
      if (p[0] + p[1] + p[2] < 128) continue;
      b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    }
  }
  SDL_FreeSurface(s);
  return b;
}

// SDL's software renderer turns and mirrors a copy at the logical size and scales it with the
// letterbox's corner, which moved such copies (the help panel's mirrored arrow) beside a
// letterbox: a mirrored or turned square must cover the plain one's pixels.
TEST_P(SliceSeams, MirroredAndTurnedCopiesCoverThePlainOnesPixels) {
  struct Case {
    const char* name;
    bool flip_x, flip_y;
    float degrees;
  };
  const Case cases[] = {
      {"mirrored", true, false, 0},
      {"upside down", false, true, 0},
      {"a quarter turn", false, false, 90},
      {"a half turn, mirrored", true, false, 180},
  };
  auto* s = Add(root, "copy", {-101.3f, 207.6f})->AddComponent<zv::Sprite>();
  s->sprite_name = "test_frame";  // not one colour: drawn as a copy, not as a fill
  s->width = s->height = 96.5f;
  Render();
  const std::array<int, 4> plain = PaintedBounds(*renderer);
  ASSERT_GE(plain[2], plain[0]);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s->flip_x = c.flip_x;
    s->flip_y = c.flip_y;
    s->node()->set_local_rotation(c.degrees);
    Render();
    const std::array<int, 4> b = PaintedBounds(*renderer);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], plain[i], 1) << "edge " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(OutputSizes, SliceSeams,
                         ::testing::Values(SDL_Point{720, 1280}, SDL_Point{540, 960},
                                           SDL_Point{1280, 720}, SDL_Point{601, 1067},
                                           SDL_Point{800, 1000}, SDL_Point{450, 1000},
                                           SDL_Point{1700, 1500}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
