#include <gtest/gtest.h>

#include "platform/render/fonts.h"
#include "platform/ui/label.h"
#include "tests/ui/ui_fixture.h"

namespace {

class TextTest : public UiFixture {
 protected:
  zv::Label* MakeLabel(const std::string& text, zv::Vec2 at, float w = 600, float h = 80) {
    auto* label = Add(root, "Label", at)->AddComponent<zv::Label>();
    label->text = text;
    label->width = w;
    label->height = h;
    label->font_size = 40;
    return label;
  }
};

struct Script {
  const char* name;
  const char* sample;
};

// One line of each script the interface languages use.
const Script kScripts[] = {
    {"Latin", "Stage clear!"},
    {"Vietnamese", "Hiệu ứng âm thanh"},
    {"Turkish", "Sıralama güncelle"},
    {"Cyrillic", "Загрузка уровня"},
    {"Thai", "กำลังโหลด"},
    {"Devanagari", "लोड हो रहा है"},
    {"Korean", "스테이지 클리어"},
    {"Japanese", "ステージをクリア"},
    {"Chinese simplified", "关卡加载中"},
    {"Chinese traditional", "載入關卡中"},
    {"Arabic", "جارٍ التحميل"},
};

TEST_F(TextTest, EveryScriptHasGlyphsInTheChainAndDrawsInk) {
  zv::Fonts& fonts = *ui->fonts();
  ASSERT_TRUE(fonts.available());
  float y = 560;
  std::vector<std::pair<const Script*, float>> placed;
  for (const Script& s : kScripts) {
    for (uint32_t cp : zv::DecodeUtf8(s.sample)) {
      if (cp == ' ') continue;
      EXPECT_TRUE(fonts.Provides(cp)) << s.name << " U+" << std::hex << cp << " would be tofu";
    }
    MakeLabel(s.sample, {0, y});
    placed.emplace_back(&s, y);
    y -= 100;
  }
  Render();
  if (const char* dir = std::getenv("ZV_TEST_SHOTS"))
    renderer->SavePng(std::string(dir) + "/scripts.png");
  for (auto [s, at] : placed) {
    const Ink ink = InkIn({-300, at - 40, 600, 80}, Bright, 2);
    EXPECT_GT(ink.count, 40) << s->name << " drew nothing";
  }
}

TEST_F(TextTest, ArabicIsAlignedToTheRightAndLatinToTheLeftWithAutomaticAlignment) {
  auto* arabic = MakeLabel("مرحبا بكم", {0, 200});
  auto* latin = MakeLabel("Welcome", {0, -200});
  arabic->align = latin->align = zv::TextAlign::Automatic;
  Render();
  EXPECT_TRUE(arabic->resolved_rtl());
  EXPECT_FALSE(latin->resolved_rtl());
  const Ink a = InkIn({-300, 160, 600, 80}, Bright, 2);
  const Ink l = InkIn({-300, -240, 600, 80}, Bright, 2);
  ASSERT_GT(a.count, 0);
  ASSERT_GT(l.count, 0);
  EXPECT_GT(a.max_x, 280);  // hugs the right edge
  EXPECT_GT(a.min_x, 0);
  EXPECT_LT(l.min_x, -280);  // hugs the left edge
  EXPECT_LT(l.max_x, 0);
}

TEST_F(TextTest, RunsArePlacedInVisualOrder) {
  // The first word in reading order is red: on the right in Arabic, on the left in English.
  MakeLabel("[ff0000]مرحبا[-] [00ff00]بكم[-]", {0, 200});
  MakeLabel("[ff0000]Hello[-] [00ff00]there[-]", {0, -200});
  Render();
  auto red = [](const SDL_Color& c) { return c.r > 150 && c.g < 80 && c.b < 80; };
  auto green = [](const SDL_Color& c) { return c.g > 150 && c.r < 80 && c.b < 80; };
  const Ink ar_red = InkIn({-300, 160, 600, 80}, red, 2);
  const Ink ar_green = InkIn({-300, 160, 600, 80}, green, 2);
  const Ink en_red = InkIn({-300, -240, 600, 80}, red, 2);
  const Ink en_green = InkIn({-300, -240, 600, 80}, green, 2);
  ASSERT_GT(ar_red.count, 0);
  ASSERT_GT(ar_green.count, 0);
  EXPECT_GT(ar_red.center_x(), ar_green.center_x());
  EXPECT_LT(en_red.center_x(), en_green.center_x());
  // Digits inside Arabic stay left to right: "12" keeps 1 before 2.
  zv::Fonts& fonts = *ui->fonts();
  zv::TextStyle style;
  style.pixel_size = 40;
  const zv::ShapedLine mixed = fonts.Shape({"الرقم ", "12"}, style);
  EXPECT_TRUE(mixed.rtl);
  ASSERT_EQ(mixed.runs.size(), 2u);
  EXPECT_EQ(mixed.runs[0].span, 1);  // the number is drawn first, on the left
}

TEST_F(TextTest, ArabicLettersJoin) {
  // Joined letters are narrower than the same letters kept apart by zero-width non-joiners.
  zv::Fonts& fonts = *ui->fonts();
  zv::TextStyle style;
  style.pixel_size = 40;
  const float joined = fonts.MeasureWidth("سسسس", style);
  const float apart = fonts.MeasureWidth("س\u200Cس\u200Cس\u200Cس", style);
  EXPECT_GT(joined, 0);
  EXPECT_LT(joined, apart);
}

TEST_F(TextTest, MarkupColoursItsPartAndTheRestKeepsTheLabelColour) {
  auto* label = MakeLabel("[ffff00]Gold[-] plain", {0, 0});
  label->color = {1, 1, 1, 1};
  Render();
  auto yellow = [](const SDL_Color& c) { return c.r > 200 && c.g > 200 && c.b < 90; };
  auto white = [](const SDL_Color& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  const Ink y = InkIn({-300, -40, 600, 80}, yellow, 2);
  const Ink w = InkIn({-300, -40, 600, 80}, white, 2);
  ASSERT_GT(y.count, 10);
  ASSERT_GT(w.count, 10);
  EXPECT_LT(y.center_x(), w.center_x());
  EXPECT_EQ(zv::StripMarkup("[ffff00]Gold[-] plain"), "Gold plain");
}

}  // namespace

namespace {

// A label keeps its shaped lines between frames: a new text, and a font cache that dropped its
// textures (a language with another CJK face), must still reach the screen.
TEST_F(TextTest, AKeptLabelFollowsItsTextAndTheFontCache) {
  auto* label = MakeLabel("I", {0, 0});
  label->align = zv::TextAlign::Left;
  const zv::Rect line{-300, -40, 600, 80};
  Render();
  const Ink narrow = InkIn(line, Bright, 2);
  ASSERT_GT(narrow.count, 0);
  Render();
  EXPECT_EQ(InkIn(line, Bright, 2).count, narrow.count);  // drawn again from what it kept

  label->text = "WWWWWWWW";
  Render();
  const Ink wide = InkIn(line, Bright, 2);
  EXPECT_GT(wide.max_x - wide.min_x, 4 * (narrow.max_x - narrow.min_x));

  const uint64_t releases = ui->fonts()->releases();
  ui->fonts()->SetLanguage("KR");
  ASSERT_NE(ui->fonts()->releases(), releases);
  Render();
  EXPECT_EQ(InkIn(line, Bright, 2).count, wide.count);
}

}  // namespace
