// zv_stagepic: draws stage maps as read by the game's map reader, one column per stage, into a
// PNG. Cells are coloured by kind and hit points, with the hit points written in small digits.
#include <SDL.h>
#include <SDL_image.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "playfield/stage/stage_map.h"

namespace {

constexpr int kCell = 26;
constexpr int kGap = 2;
constexpr int kMargin = 14;
constexpr int kTitle = 18;

struct Rgb {
  Uint8 r, g, b;
};

class Canvas {
 public:
  Canvas(int w, int h)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {}
  ~Canvas() { SDL_FreeSurface(surface_); }
  SDL_Surface* surface() { return surface_; }

  void Put(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return;
    auto* row = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint8* p = row + x * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = 255;
  }
  void Fill(int x, int y, int w, int h, Rgb c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(surface_, &r, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, 255));
  }
  // A right triangle filling the half of the box that keeps `corner` (0 top-left, 1 top-right,
  // 2 bottom-right, 3 bottom-left) and its two neighbours.
  void Triangle(int x, int y, int s, int missing, Rgb c) {
    for (int j = 0; j < s; ++j) {
      for (int i = 0; i < s; ++i) {
        bool keep = true;
        switch (missing) {
          case 0:  // top-left missing
            keep = i + j >= s - 1;
            break;
          case 1:  // top-right missing
            keep = i <= j;
            break;
          case 2:  // bottom-right missing
            keep = i + j <= s - 1;
            break;
          case 3:  // bottom-left missing
            keep = i >= j;
            break;
        }
        if (keep) Put(x + i, y + j, c);
      }
    }
  }
  void Disc(int cx, int cy, int radius, Rgb c) {
    for (int j = -radius; j <= radius; ++j) {
      for (int i = -radius; i <= radius; ++i) {
        if (i * i + j * j <= radius * radius) Put(cx + i, cy + j, c);
      }
    }
  }
  // 3x5 digits and a few letters, scale 1.
  void Text(int x, int y, const std::string& text, Rgb c) {
    static const char* kGlyphs[] = {"111101101101111", "010110010010111", "111001111100111",
                                    "111001111001111", "101101111001001", "111100111001111",
                                    "111100111101111", "111001001001001", "111101111101111",
                                    "111101111001111"};
    for (char ch : text) {
      const char* g = nullptr;
      if (ch >= '0' && ch <= '9') g = kGlyphs[ch - '0'];
      if (ch == '+') g = "000010111010000";
      if (ch == 'H') g = "101101111101101";
      if (ch == 'V') g = "101101101101010";
      if (ch == 'S') g = "111100111001111";
      if (ch == 'X') g = "101101010101101";
      if (ch == '-') g = "000000111000000";
      if (ch == '|') g = "010010010010010";
      if (ch == '*') g = "000101010101000";
      if (ch == 'a') g = "010101111101101";
      if (g != nullptr) {
        for (int j = 0; j < 5; ++j) {
          for (int i = 0; i < 3; ++i) {
            if (g[j * 3 + i] == '1') Put(x + i, y + j, c);
          }
        }
      }
      x += 4;
    }
  }

 private:
  SDL_Surface* surface_;
};

Rgb Mix(Rgb a, Rgb b, float t) {
  auto m = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(x + (y - x) * t); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream b;
  b << in.rdbuf();
  return b.str();
}

void DrawStage(Canvas& canvas, int left, int top, const std::string& title,
               const std::vector<StateIn>& cells, int rows) {
  canvas.Text(left, top, title, {230, 230, 230});
  int max_hp = 1;
  for (const auto& c : cells) max_hp = std::max(max_hp, c.hp);
  const int board_top = top + kTitle;
  canvas.Fill(left - 2, board_top - 2, 11 * kCell + 4, rows * kCell + 4, {30, 32, 44});
  for (const auto& c : cells) {
    const int column = static_cast<int>(c.brickpos_x);
    const int row = static_cast<int>(c.brickpos_y);
    const int x = left + column * kCell;
    const int y = board_top + (rows - 1 - row) * kCell;
    const int s = kCell - kGap;
    const int v = ToInt(c.bricktype);
    if (v == 0) continue;
    const float t = static_cast<float>(c.hp) / static_cast<float>(max_hp);
    const Rgb tier = Mix({70, 170, 240}, {150, 60, 220}, std::min(1.0f, t));
    const Rgb white{255, 255, 255};
    std::string label = std::to_string(c.hp);
    if (v == 1 || v == 24 || v == 25 || (v >= 6 && v <= 10) || (v >= 21 && v <= 23) || v == 11 ||
        v == 16) {
      Rgb body = tier;
      if (v == 25) body = {240, 120, 170};
      if (v == 24) body = Mix(tier, {40, 200, 120}, 0.5f);
      if (v >= 6 && v <= 9) body = {235, 110, 40};
      if (v == 10 || v == 22) body = {230, 200, 40};
      if (v == 21 || v == 23) body = {170, 150, 40};
      if (v == 11) body = {110, 120, 150};
      if (v == 16) body = {70, 70, 80};
      canvas.Fill(x, y, s, s, body);
      if (v == 22 || v == 23) canvas.Fill(x + 2, y + s / 2 - 1, s - 4, 3, {60, 50, 20});
      if (v >= 6 && v <= 9) label = std::string(1, "HVSX"[v - 6]) + label;
      if (v == 16) label.clear();
    } else if ((v >= 2 && v <= 5) || (v >= 12 && v <= 15) || (v >= 17 && v <= 20)) {
      const int base = v >= 17 ? v - 15 : v >= 12 ? v - 10 : v;  // 2 to 5
      static constexpr int kMissing[] = {3, 0, 1, 2};            // RB, LB, LT, RT
      const Rgb body = v >= 17 ? Rgb{70, 70, 80} : v >= 12 ? Rgb{110, 120, 150} : tier;
      canvas.Triangle(x, y, s, kMissing[base - 2], body);
      if (v >= 17) label.clear();
    } else if (v >= 101 && v <= 105) {
      const Rgb colour = v == 101 ? Rgb{80, 220, 110} : Rgb{90, 220, 230};
      canvas.Disc(x + s / 2, y + s / 2, s / 3, colour);
      label = std::string(1, "+-|a*"[v - 101]);
      canvas.Text(x + s / 2 - 1, y + s / 2 - 2, label, {20, 30, 30});
      continue;
    }
    if (!label.empty()) {
      const int w = static_cast<int>(label.size()) * 4 - 1;
      canvas.Text(x + (s - w) / 2, y + (s - 5) / 2, label, white);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws stage maps into a PNG"};
  std::string map_dir;
  std::vector<std::string> ids;
  std::string out;
  app.add_option("--map-dir", map_dir, "folder of <id>.txt map texts")->required();
  app.add_option("--maps", ids, "map ids, one column each")->required();
  app.add_option("--out", out, "PNG file")->required();
  CLI11_PARSE(app, argc, argv);

  struct Stage {
    std::string id;
    std::vector<StateIn> cells;
    int rows = 0;
  };
  std::vector<Stage> stages;
  int max_rows = 0;
  for (const auto& id : ids) {
    const auto read = ParseStageMap(ReadFile(map_dir + "/" + id + ".txt"), "map/" + id);
    if (!read.ok()) {
      std::fprintf(stderr, "zv_stagepic: %s\n", read.error.c_str());
      return 1;
    }
    Stage s{id, read.cells, 0};
    for (const auto& c : s.cells) s.rows = std::max(s.rows, static_cast<int>(c.brickpos_y) + 1);
    max_rows = std::max(max_rows, s.rows);
    stages.push_back(std::move(s));
  }
  const int panel = 11 * kCell + kMargin;
  Canvas canvas(kMargin + panel * static_cast<int>(stages.size()),
                kMargin * 2 + kTitle + max_rows * kCell);
  canvas.Fill(0, 0, canvas.surface()->w, canvas.surface()->h, {16, 17, 24});
  for (size_t i = 0; i < stages.size(); ++i) {
    const int top = kMargin + (max_rows - stages[i].rows) * kCell;
    DrawStage(canvas, kMargin + panel * static_cast<int>(i), top, stages[i].id, stages[i].cells,
              stages[i].rows);
  }
  if (IMG_SavePNG(canvas.surface(), out.c_str()) != 0) {
    std::fprintf(stderr, "zv_stagepic: %s: %s\n", out.c_str(), IMG_GetError());
    return 1;
  }
  return 0;
}
