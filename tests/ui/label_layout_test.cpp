/*
 * Checks how UI text becomes lines on screen: colour codes parsed into spans, byte offsets where a
 * line may break, and label layout under several overflow modes. The markup and line break tests
 * work on plain strings and need no scene. The layout tests hang a label under the fixture's root,
 * run UpdateLayout by hand with the fixture's fonts, and read back the line count, the printed
 * size and the final font size. A field changed after that call shows in the results after another
 * UpdateLayout.
 */
#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_markup.h"
#include "tests/ui/ui_fixture.h"

namespace {

struct MarkupCase {
  const char* input;
  std::vector<std::pair<std::string, std::string>> spans;  // text, "" or rrggbb of its colour
};

// Adding 0.5 before the cast rounds to the nearest byte instead of cutting down, so a channel
// stored as 128 / 255 reads back as 80. Six digits and the terminator fit the buffer for channels
// in 0 to 1. Alpha is left out.
std::string Hex(const zv::Color& c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f),
                int(c.b * 255 + 0.5f));
  return buf;
}

TEST(Markup, SpansFollowTheColourCodes) {
  const MarkupCase cases[] = {
      {"plain", {{"plain", ""}}},
      {"[ffff00]Gold[-] rest", {{"Gold", "ffff00"}, {" rest", ""}}},
      {"[ff0000]a[00ff00]b[-]c[-]d",
       {{"a", "ff0000"}, {"b", "00ff00"}, {"c", "ff0000"}, {"d", ""}}},
      {"[-]x", {{"x", ""}}},                       // a stray return changes nothing
      {"[zz0000]x", {{"[zz0000]x", ""}}},          // not a colour: kept as text
      {"[b]bold[/b] [u]u[/u]", {{"bold u", ""}}},  // style codes are dropped
      {"a [ b ] c", {{"a [ b ] c", ""}}},
      {"[ffffff80]half", {{"half", "ffffff"}}},
      {"[ffff00]Undefined String (CommingSoon)[-]", {{"Undefined String (CommingSoon)", "ffff00"}}},
      {"[e6646f][[]ff0000]x[[]-]", {{"[ff0000]x[-]", "e6646f"}}},  // escaped brackets
  };
  for (const auto& c : cases) {
    const auto spans = zv::ParseMarkup(c.input);
    // Has to stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(spans.size(), c.spans.size()) << c.input;
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].text, c.spans[i].first) << c.input;
      // An uncoloured span compares as "", which keeps it apart from a span explicitly coloured
      // black, "000000".
      EXPECT_EQ(spans[i].has_color ? Hex(spans[i].color) : "", c.spans[i].second) << c.input;
    }
  }
  // Hex drops alpha, so the fourth pair of digits is checked here: hex 80 is 128.
  EXPECT_NEAR(zv::ParseMarkup("[ffffff80]x")[0].color.a, 128 / 255.0f, 1e-4f);
  // Escaped outside text reads back as it stood, whatever codes it holds.
  for (const char* outside : {"[ff0000]x", "[-]", "[[]", "[b]y[/b]", "a[", "plain"})
    EXPECT_EQ(zv::StripMarkup(zv::EscapeMarkup(outside)), outside);
}

TEST(LineBreaks, AtSpacesAndBetweenCjkCharactersButNotBeforeClosingMarks) {
  // Offsets count bytes and point just after the space: the spaces sit at 2 and 5, so the next
  // words start at 3 and 6. In the Japanese case a character takes three bytes in UTF-8, and the
  // missing offset is 9.
  EXPECT_EQ(zv::BreakOpportunities("go on now"), (std::vector<size_t>{3, 6}));
  // 日本語。 : breaks before 本 and 語, none before the full stop.
  EXPECT_EQ(zv::BreakOpportunities("日本語。"), (std::vector<size_t>{3, 6}));
  EXPECT_TRUE(zv::BreakOpportunities("supercalifragilistic").empty());
}

class LabelLayout : public UiFixture {
 protected:
  zv::Label* Make(const std::string& text, zv::LabelOverflow overflow, float w, float h) {
    auto* label = Add(root, "Label")->AddComponent<zv::Label>();
    label->text = text;
    label->overflow = overflow;
    label->width = w;
    label->height = h;
    label->font_size = 32;
    label->UpdateLayout(*ui->fonts());
    return label;
  }
};

TEST_F(LabelLayout, WrapsLatinCjkAndUnbrokenThaiWithinTheWidth) {
  const char* texts[] = {
      "Clear every brick before the board reaches the last line to win the stage",
      "ステージ10をクリアするとランキングに参加できます。",
      "ไม่สามารถเข้าร่วมการจัดอันดับได้อีกต่อไปแล้วในตอนนี้",
  };
  for (const char* text : texts) {
    // The height of 10 is a throwaway start value that the layout replaces.
    auto* label = Make(text, zv::LabelOverflow::ResizeHeight, 300, 10);
    EXPECT_GT(label->line_count(), 1) << text;
    EXPECT_LE(label->printed_size().x, 300.5f) << text;
    EXPECT_FLOAT_EQ(label->height, label->printed_size().y) << text;  // height follows
  }
}

TEST_F(LabelLayout, ShrinkMakesLongTextSmallerUntilItFitsAndLeavesShortTextAlone) {
  auto* longer = Make("Use up to 10 letters or digits, without spaces, and try once more",
                      zv::LabelOverflow::Shrink, 300, 80);
  EXPECT_LT(longer->final_font_size(), 32);
  EXPECT_LE(longer->printed_size().y, 80.5f);
  EXPECT_LE(longer->printed_size().x, 300.5f);
  auto* shorter = Make("OK", zv::LabelOverflow::Shrink, 300, 80);
  EXPECT_EQ(shorter->final_font_size(), 32);
  // One line only: shrinks to the width instead of wrapping.
  auto* single = Make("A fairly long caption for a button", zv::LabelOverflow::Shrink, 200, 80);
  // Make has already laid the text out without this limit, hence the second UpdateLayout.
  single->max_lines = 1;
  single->UpdateLayout(*ui->fonts());
  EXPECT_EQ(single->line_count(), 1);
  EXPECT_LE(single->printed_size().x, 200.5f);
}

TEST_F(LabelLayout, ClampDropsTheLinesBelowTheRectangleAndResizeFollowsTheText) {
  auto* clamped = Make("one two three four five six seven eight nine ten eleven twelve",
                       zv::LabelOverflow::Clamp, 160, 90);
  // Still the size Make asked for: this mode loses lines rather than shrinking the text.
  EXPECT_EQ(clamped->final_font_size(), 32);
  EXPECT_LE(clamped->printed_size().y, 90.5f);
  EXPECT_GE(clamped->line_count(), 1);
  auto* free = Make("Stage 12", zv::LabelOverflow::ResizeFreely, 10, 10);
  EXPECT_GT(free->width, 50);
  EXPECT_FLOAT_EQ(free->width, free->printed_size().x);
  // Line breaks in the text always start a new line.
  auto* lines = Make("a\nb\n\nc", zv::LabelOverflow::ResizeFreely, 10, 10);
  // The empty line between the two breaks counts too: a, b, blank, c.
  EXPECT_EQ(lines->line_count(), 4);
}

}  // namespace
