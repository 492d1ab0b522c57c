// Scaled copies that reach past the output are cut into pieces inside it (the software
// renderer would otherwise zero and free a buffer of the whole destination on every draw).
#include <gtest/gtest.h>

#include <atomic>

#include "platform/render/copy_crop.h"
#include "platform/ui/sprite.h"
#include "tests/ui/ui_fixture.h"

namespace {

using zv::CopyCrop;
using zv::CropCopy;

// Used as a size: x is the width and y the height.
constexpr SDL_Point kOutput{720, 1280};

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(CopyCrop, CutsAtTheOutputsEdgesKeepingWholeTexelsExact) {
  // In the bar case each texel is 388800 / 256 = 1518.75 pixels wide, so the first one covers all
  // that is visible, from 137 to the right edge: 720 - 137 = 583 pixels.
  struct Case {
    const char* what;
    SDL_Rect source, dest;
    int flip;
    CopyCrop::Result result;
    std::vector<zv::CopyPiece> pieces;
  };
  // In the tripled case texel 1 spans x = -1 to 2, so the edge at 0 cuts through it. It gets a
  // piece of its own, 1 texel on 2 pixels, and texels 2 to 9 fill the next 24 pixels at exactly
  // three each. Mirrored, the same places show texel 8 and then texels 7 down to 0.
  const Case cases[] = {
      {"inside", {0, 0, 40, 40}, {10, 10, 80, 80}, 0, CopyCrop::Result::Inside, {}},
      {"past the right", {0, 0, 40, 40}, {720, 0, 80, 80}, 0, CopyCrop::Result::Outside, {}},
      {"above", {0, 0, 40, 40}, {0, -80, 80, 80}, 0, CopyCrop::Result::Outside, {}},
      {"a bar stretched 1500 times: the one texel in view",
       {0, 0, 256, 24},
       {137, 181, 388800, 22},
       0,
       CopyCrop::Result::Cut,
       {{{0, 0, 1, 24}, {137, 181, 583, 22}}}},
      {"doubled, cut on a texel's edge",
       {0, 0, 100, 10},
       {-50, 0, 200, 20},
       0,
       CopyCrop::Result::Cut,
       {{{25, 0, 75, 10}, {0, 0, 150, 20}}}},
      {"tripled, cut inside a texel",
       {0, 0, 10, 10},
       {-4, 0, 30, 30},
       0,
       CopyCrop::Result::Cut,
       {{{1, 0, 1, 10}, {0, 0, 2, 30}}, {{2, 0, 8, 10}, {2, 0, 24, 30}}}},
      {"the same, mirrored",
       {0, 0, 10, 10},
       {-4, 0, 30, 30},
       SDL_FLIP_HORIZONTAL,
       CopyCrop::Result::Cut,
       {{{8, 0, 1, 10}, {0, 0, 2, 30}}, {{0, 0, 8, 10}, {2, 0, 24, 30}}}},
      {"a part of the texture, cut at the bottom",
       {20, 5, 10, 10},
       {0, 1260, 40, 40},
       0,
       CopyCrop::Result::Cut,
       {{{20, 5, 10, 5}, {0, 1260, 40, 20}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CopyCrop crop = CropCopy(c.source, c.dest, kOutput, c.flip);
    EXPECT_EQ(crop.result, c.result);
    // Stops here on a mismatch, since the loop below indexes the expected pieces by this count.
    ASSERT_EQ(crop.count, static_cast<int>(c.pieces.size()));
    for (int i = 0; i < crop.count; ++i) {
      EXPECT_TRUE(Same(crop.pieces[i].source, c.pieces[i].source)) << "piece " << i;
      EXPECT_TRUE(Same(crop.pieces[i].dest, c.pieces[i].dest)) << "piece " << i;
    }
  }
}

// Checks rules instead of fixed rectangles: each piece lies in the visible part, none overlap, and
// their areas add up to it. Together these mean the pieces cover it exactly once.
TEST(CopyCrop, PiecesTileThePartInViewFromTheirOwnSource) {
  // Scaled up and down, cut on one side, both or at a corner.
  for (int texels : {1, 3, 7, 40, 256}) {
    for (int length : {5, 33, 250, 2000}) {
      for (int at : {-1900, -301, -7, 0, 690, 715}) {
        for (int flip : {0, int(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL)}) {
          const SDL_Rect source{3, 2, texels, texels};
          // The output is 560 taller than wide, so a start near the right edge is equally near the
          // bottom: 715 gives (715, 1275), 5 pixels from both. A start of -301 gives y = 259 and
          // leaves the output on the left.
          const SDL_Rect dest{at, at + 560, length, length};
          const CopyCrop crop = CropCopy(source, dest, kOutput, flip);
          const SDL_Rect output{0, 0, kOutput.x, kOutput.y};
          SDL_Rect visible;
          if (!SDL_IntersectRect(&dest, &output, &visible)) {
            EXPECT_EQ(crop.result, CopyCrop::Result::Outside);
            continue;
          }
          if (crop.result == CopyCrop::Result::Inside) {
            EXPECT_TRUE(Same(visible, dest));
            continue;
          }
          ASSERT_EQ(crop.result, CopyCrop::Result::Cut);
          long area = 0;
          for (int i = 0; i < crop.count; ++i) {
            const zv::CopyPiece& p = crop.pieces[i];
            SDL_Rect inside;
            ASSERT_TRUE(SDL_IntersectRect(&p.dest, &visible, &inside));
            EXPECT_TRUE(Same(inside, p.dest)) << texels << " " << length << " " << at;
            // The source starts at (3, 2), so a piece measured from the texture's corner instead
            // of the source's could fall outside and be caught.
            EXPECT_TRUE(p.source.w > 0 && p.source.h > 0 && p.source.x >= source.x &&
                        p.source.y >= source.y && p.source.x + p.source.w <= source.x + texels &&
                        p.source.y + p.source.h <= source.y + texels);
            area += long(p.dest.w) * p.dest.h;
            for (int j = 0; j < i; ++j)
              EXPECT_FALSE(SDL_HasIntersection(&p.dest, &crop.pieces[j].dest));
          }
          EXPECT_EQ(area, long(visible.w) * visible.h) << texels << " " << length << " " << at;
        }
      }
    }
  }
}

// SDL allocations of at least a megabyte, counted while the counter is installed.
std::atomic<int> big_allocations{0};
// SDL's own functions, saved so the counting ones can forward to them. They live outside the
// fixture because SDL takes plain function pointers, which a lambda with captures cannot become.
SDL_malloc_func real_malloc;
SDL_calloc_func real_calloc;
SDL_realloc_func real_realloc;
SDL_free_func real_free;
// One mebibyte; a 720 × 1280 buffer at 4 bytes a pixel takes 3,686,400 bytes and would be counted.
constexpr size_t kBig = 1 << 20;

class StretchedSprites : public UiFixture {
 protected:
  // Must be switched on before it is switched off, because switching off reinstalls the functions
  // saved at that time. Memory taken while counting comes from the same allocator, so it can be
  // freed after the switch.
  void CountBigAllocations(bool on) {
    if (on) {
      SDL_GetMemoryFunctions(&real_malloc, &real_calloc, &real_realloc, &real_free);
      SDL_SetMemoryFunctions(
          [](size_t size) {
            if (size >= kBig) ++big_allocations;
            return real_malloc(size);
          },
          [](size_t n, size_t size) {
            if (n * size >= kBig) ++big_allocations;
            return real_calloc(n, size);
          },
          [](void* p, size_t size) {
            if (size >= kBig) ++big_allocations;
            return real_realloc(p, size);
          },
          [](void* p) { real_free(p); });
    } else {
      SDL_SetMemoryFunctions(real_malloc, real_calloc, real_realloc, real_free);
    }
  }
};

TEST_F(StretchedSprites, APictureStretchedPastTheScreenDrawsInPlaceWithoutAScreenSizedBuffer) {
  // 40×40 (a 10-texel red border round a blue middle) drawn 50 times as large: its left border
  // ends at x = -200 and its top one starts at y = 500; the rest reaches far off the screen.
  zv::Node* n = Add(root, "Stretched", {300, 0});
  auto* s = n->AddComponent<zv::Sprite>();
  s->sprite_name = "test_frame";
  // Centred at x = 300, the picture spans -700 to 1300, and its 10-texel border is 500 wide.
  s->width = s->height = 2000;
  Render();
  Render();  // a second ask would make the picture at its drawn size if it were worth it
  renderer->Redraw();
  // Cleared after the first two renders, so whatever they allocated does not count.
  big_allocations = 0;
  CountBigAllocations(true);
  Render();
  CountBigAllocations(false);
  EXPECT_EQ(big_allocations, 0);
  // Captured once counting is off, so the capture's own memory stays out of the result.
  zv::FrameCapture frame(*renderer);
  auto red = [&](zv::Vec2 p) { return frame.At(p)->r > 200 && frame.At(p)->b < 60; };
  auto blue = [&](zv::Vec2 p) { return frame.At(p)->b > 200 && frame.At(p)->r < 60; };
  EXPECT_TRUE(red({-350, 0}));
  // This point and the next lie 2 units either side of the border's edge at -200, so a crop
  // shifted by a few pixels would swap their colours. The pair around y = 500 does the same for
  // the top border.
  EXPECT_TRUE(red({-202, 0}));
  EXPECT_TRUE(blue({-198, 0}));
  EXPECT_TRUE(blue({355, 498}));
  EXPECT_TRUE(red({355, 502}));
  EXPECT_TRUE(red({-355, -635}));
}

}  // namespace
