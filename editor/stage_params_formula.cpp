#include "editor/stage_params_formula.h"

#include <algorithm>
#include <cstdint>

namespace {

// A fixed, portable mix of (stage, k): the "variety" of a stage, the same on every machine.
uint32_t Mix(int stage, int k) {
  uint64_t z = static_cast<uint64_t>(stage) * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(k);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

int Vary(int stage, int k, int m) {
  return static_cast<int>(Mix(stage, k) % static_cast<uint32_t>(m));
}

// The low end of the stage's lowest-line hit-point band.
int BandStartHp(int stage) {
  if (stage <= 500) return 50 + 10 * ((stage - 101) / 100);
  return stage <= 650 ? 90 : 98;
}

}  // namespace

MapXML_Schema StageParameters(int s) {
  const int g = s - 100;               // 1 for the first generated stage, 11900 for the last
  const int early = std::min(g, 900);  // most of the growth happens over the first 900
  constexpr int kSpan = 11900;

  // Rows: about 15 at stage 101, 23 by stage 1000 and 37 by stage 12000, give or take 2; every
  // tenth stage is a short breather and every stage ending in 5 a long one.
  int lines = 15 + early * 8 / 900 + g * 14 / kSpan + Vary(s, 1, 5) - 2;
  if (s % 10 == 0) lines -= 3;
  if (s % 10 == 5) lines += 3;
  lines = std::max(lines, 11);
  const int total = 11 * lines;

  // Empty cells thin out from about 46 % to 28 % of the stage, give or take 3 %.
  const int blank_permille = 460 - early * 100 / 900 - g * 80 / kSpan + (Vary(s, 2, 7) - 3) * 10;
  const int blank = total * blank_permille / 1000;

  // One stage in four leans on triangles, bombs or line items.
  const int style = Vary(s, 3, 4);
  const int triangle =
      total * (40 + early * 40 / 900 + g * 30 / kSpan + (style == 1 ? 60 : 0)) / 1000;
  const int brick_item = lines * (100 + g * 100 / kSpan + (style == 2 ? 150 : 0)) / 1000;
  const int item = lines * (180 + g * 60 / kSpan + (style == 3 ? 150 : 0)) / 1000 + 1;
  const int bonus = Vary(s, 4, 3) + lines / 8;
  // Bonus squares start at 2 hit points and rise by one every 600 stages, up to 20 and a bit.
  const int start_hp_bonus = 2 + std::min(g / 600, 18) + Vary(s, 5, 3);
  // Locked pieces in the three bottom rows: squares from stage 120, triangles from stage 200.
  const int default_fix = g >= 20 ? std::min(9, 1 + g / 1500 + Vary(s, 6, 3)) : 0;
  const int triangle_fix = g >= 100 ? std::min(6, g / 2500 + Vary(s, 7, 3)) : 0;
  const int squares =
      total - blank - triangle - item - brick_item - bonus - default_fix - triangle_fix;

  return MapXML_Schema(s, lines, BandStartHp(s), start_hp_bonus, blank, squares, triangle, item,
                       brick_item, bonus, default_fix, triangle_fix, total);
}

std::string WriteMapXml(int first, int last) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!--\n"
      "  Stage generator parameters, one element per stage above 100 (stages 1 to 100 are\n"
      "  drawn by hand). Made by `zv_stagegen write-params` from StageParameters() in\n"
      "  editor/stage_params_formula.cpp; change the formula and remake the file rather than\n"
      "  editing numbers here. With g = stage - 100 and e = min(g, 900):\n"
      "    LineCount  15 + 8e/900 + 14g/11900, +-2 by stage, -3 on every tenth stage,\n"
      "               +3 on stages ending in 5, at least 11\n"
      "    Total      11 x LineCount (every cell of the stage is decided)\n"
      "    Blank      46 % of Total falling to 28 % (+-3 %)\n"
      "    Triangle   4 % of Total rising to 11 % (+6 % on triangle stages)\n"
      "    BrickItem  LineCount x 0.10 rising to 0.20 (+0.15 on bomb stages)\n"
      "    Item       LineCount x 0.18 rising to 0.24, + 1 (+0.15 on item stages)\n"
      "    DefaultHpBonus  LineCount / 8 + 0..2;  StartHpBonus  2 + g/600 (at most +18) + 0..2\n"
      "    DefaultFix  1 + g/1500 + 0..2 from stage 120, at most 9\n"
      "    TriangleFix g/2500 + 0..2 from stage 200, at most 6\n"
      "    StartHp     the low end of the stage's lowest-line band (read, not used)\n"
      "    Default     what is left of Total: squares\n"
      "-->\n"
      "<MapXML>\n";
  for (int s = first; s <= last; ++s) {
    const MapXML_Schema r = StageParameters(s);
    auto field = [&](const char* name, int value) {
      out += '<';
      out += name;
      out += '>';
      out += std::to_string(value);
      out += "</";
      out += name;
      out += '>';
    };
    out += "<S>";
    field("Stage", r.Stage);
    field("LineCount", r.LineCount);
    field("StartHp", r.StartHp);
    field("StartHpBonus", r.StartHpBonus);
    field("Blank", r.Blank);
    field("Default", r.Default);
    field("Triangle", r.Triangle);
    field("Item", r.Item);
    field("BrickItem", r.BrickItem);
    field("DefaultHpBonus", r.DefaultHpBonus);
    field("DefaultFix", r.DefaultFix);
    field("TriangleFix", r.TriangleFix);
    field("Total", r.Total);
    out += "</S>\n";
  }
  out += "</MapXML>\n";
  return out;
}
