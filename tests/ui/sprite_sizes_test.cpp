// Pictures made at the size they are drawn at (software renderer): the frame they give must be
// the frame the scaled natural picture gave.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/sprite_atlas.h"
#include "platform/ui/sprite.h"
#include "tests/ui/ui_fixture.h"

namespace {

class SpriteSizes : public UiFixture {
 protected:
  zv::Sprite* MakeSprite(const std::string& sprite, zv::Vec2 at, float w, float h) {
    auto* s = Add(root, sprite, at)->AddComponent<zv::Sprite>();
    s->sprite_name = sprite;
    s->width = w;
    s->height = h;
    return s;
  }
  // The whole frame as RGBA bytes.
  std::vector<Uint8> Frame() {
    SDL_Surface* s = renderer->ReadSurface();
    std::vector<Uint8> bytes;
    for (int y = 0; y < s->h; ++y) {
      const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
      bytes.insert(bytes.end(), row, row + s->w * 4);
    }
    SDL_FreeSurface(s);
    return bytes;
  }
  // Pixels whose colour differs by more than `tolerance` in some channel.
  static int Differing(const std::vector<Uint8>& a, const std::vector<Uint8>& b,
                       int tolerance = 8) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
      for (int c = 0; c < 3; ++c) {
        if (std::abs(a[i + c] - b[i + c]) > tolerance) {
          ++n;
          break;
        }
      }
    }
    return n;
  }
  zv::SpriteAtlas& atlas() { return *ui->sprites(); }
};

TEST_F(SpriteSizes, ASizeIsMadeOnceAskedForTwiceAndOnlyForPicturesThatExist) {
  ASSERT_TRUE(renderer->software());
  EXPECT_EQ(atlas().Sized("test_frame", 300, 200), nullptr);  // maybe a tween passing by
  const zv::SpriteImage* sized = atlas().Sized("test_frame", 300, 200);
  ASSERT_NE(sized, nullptr);
  int w = 0, h = 0;
  SDL_QueryTexture(sized->texture, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // A stretched picture (not its own aspect) comes out at the exact size too.
  atlas().Sized("test_frame", 20, 90);
  ASSERT_NE(atlas().Sized("test_frame", 20, 90), nullptr);
  SDL_QueryTexture(atlas().Sized("test_frame", 20, 90)->texture, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 90);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(atlas().Sized("no_such_picture", 30, 30), nullptr);
  EXPECT_EQ(atlas().Sized("test_frame", 0, 30), nullptr);
}

TEST_F(SpriteSizes, MadePicturesDrawTheFrameTheScaledPictureDrew) {
  struct Case {
    const char* what;
    zv::SpriteType type;
    zv::Vec2 at, size, scale;
  };
  const Case cases[] = {
      {"simple, scaled up", zv::SpriteType::Simple, {10.3f, -20.6f}, {300, 200}, {1, 1}},
      {"simple, scaled down", zv::SpriteType::Simple, {-100, 300}, {25, 25}, {1, 1}},
      {"sliced", zv::SpriteType::Sliced, {0.4f, 0.7f}, {300, 200}, {1, 1}},
      {"sliced, node scaled", zv::SpriteType::Sliced, {-50, 100}, {200, 100}, {1.5f, 0.75f}},
      {"sliced, border wider than the sprite", zv::SpriteType::Sliced, {0, 0}, {15, 300}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = MakeSprite("test_frame", c.at, c.size.x, c.size.y);
    s->type = c.type;
    s->border[0] = s->border[1] = s->border[2] = s->border[3] = 10;
    s->node()->set_local_scale({c.scale.x, c.scale.y, 1});
    Render();  // first sight of this size: the natural picture, scaled by the renderer
    const auto scaled = Frame();
    const size_t made = atlas().made_count();
    Render();
    Render();  // now from the made picture
    EXPECT_EQ(atlas().made_count(), made + 1);
    // Only edge pixels may land one pixel over.
    EXPECT_LE(Differing(scaled, Frame()), int(2 * (c.size.x + c.size.y) * 1.5f));
    zv::Node::DestroyImmediate(s->node());
  }
}

TEST_F(SpriteSizes, TintedPicturesDrawTheFrameTheModulatedCopyDrew) {
  struct Case {
    const char* what;
    zv::SpriteType type;
    zv::Vec2 size;
    zv::Color color;
  };
  const Case cases[] = {
      {"simple, own size, coloured", zv::SpriteType::Simple, {40, 40}, {0.55f, 0.72f, 0.9f, 1}},
      {"simple, scaled, half seen", zv::SpriteType::Simple, {300, 200}, {1, 1, 1, 0.5f}},
      {"sliced, coloured and faded", zv::SpriteType::Sliced, {300, 200}, {0.8f, 0.4f, 0.9f, 0.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = MakeSprite("test_frame", {0.3f, 0.6f}, c.size.x, c.size.y);
    s->type = c.type;
    s->border[0] = s->border[1] = s->border[2] = s->border[3] = 10;
    s->color = c.color;
    Render();  // first sight: the natural picture, coloured by the renderer
    const auto modulated = Frame();
    const size_t made = atlas().made_count();
    Render();
    Render();  // now from the picture with the colour in it
    EXPECT_EQ(atlas().made_count(), made + 1);
    EXPECT_LE(Differing(modulated, Frame(), 3), int(2 * (c.size.x + c.size.y) * 1.5f));
    zv::Node::DestroyImmediate(s->node());
  }
}

TEST_F(SpriteSizes, AColourChangingEveryFrameMakesNoPictures) {
  auto* s = MakeSprite("test_frame", {0, 0}, 120, 90);
  Render();
  Render();  // the untinted picture of the size
  const size_t made = atlas().made_count();
  for (int i = 0; i < 30; ++i) {
    s->color = {1.0f - i / 60.0f, 1, 1, 1};  // a fade passing by
    Render();
    EXPECT_TRUE(renderer->ProbePixel({0, 0})->b > 200);
  }
  EXPECT_EQ(atlas().made_count(), made);
}

TEST_F(SpriteSizes, OneColourPicturesDrawAsTintedFillsAndTurnedOnesStillTurn) {
  EXPECT_TRUE(atlas().Get("test_red").solid.has_value());
  EXPECT_FALSE(atlas().Get("test_frame").solid.has_value());
  auto* s = MakeSprite("test_red", {0, 0}, 200, 100);
  s->color = {1, 1, 1, 0.5f};
  Render();
  const SDL_Color half = *renderer->ProbePixel({0, 0});
  EXPECT_NEAR(half.r, 128, 2);  // half red over the black clear
  EXPECT_EQ(half.g, 0);
  EXPECT_EQ(renderer->ProbePixel({0, 60})->r, 0);  // nothing outside the box
  s->color = {1, 1, 1, 1};
  s->node()->set_local_rotation(45);
  Render();
  EXPECT_EQ(renderer->ProbePixel({0, 0})->r, 255);
  // Turned by 45°, the 200 × 100 box reaches above its unturned top edge.
  EXPECT_EQ(renderer->ProbePixel({40, 60})->r, 255);
}

TEST_F(SpriteSizes, SizesAskedForOnceDoNotPileUp) {
  // A tween asks for a new size every frame.
  for (int i = 0; i < 3 * int(zv::SpriteAtlas::kMaxSized); ++i) {
    atlas().Sized("test_frame", 10 + i, 10 + i);
    atlas().BeginFrame();
  }
  EXPECT_LE(atlas().sized_count(), zv::SpriteAtlas::kMaxSized + 1);
}

}  // namespace
