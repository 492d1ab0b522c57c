// Draws the ranking flag pictures, one SVG per flag number, from a table of designs:
//   zv_flaggen <flag_designs.txt> <out_dir> <stamp>
// Each line of the table is "<number> <code> <layer> ; <layer> ...", '#' starts a comment.
// Numbers 0 to 193 and 255 get a picture; a number the table leaves out gets the neutral
// picture of line "placeholder". Pictures are 60 × 40 units with rounded corners, as the
// frames they sit in, and the house highlight line. Every layer becomes polygons cut to that
// outline (the SVG reader of the game has no clip paths).
// Layers, drawn in order on a 60 × 40 field (x right, y down):
//   h <colour>[*weight] ...        horizontal bands, top to bottom
//   v <colour>[*weight] ...        vertical bands, left to right
//   rect <x> <y> <w> <h> <colour>
//   poly <colour> <x>,<y> ...
//   disc <cx> <cy> <r> <colour>
//   ring <cx> <cy> <r> <width> <colour>
//   star <cx> <cy> <r> <colour> [<turn in degrees>]
//   cross <x> <y> <width> <colour>  full-length bars through x (upright) and y (across)
//   line <x1> <y1> <x2> <y2> <width> <colour>
//   semi <cx> <cy> <r> <colour>    the upper half of a disc
//   crescent <cx> <cy> <r> <colour> <cut colour> [<cut offset>]
//   jack <x> <y> <w> <h>           the crossed flag of a union, in that box
// Colours are names of the table's "colour" lines or #rrggbb.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kLastFlag = 193;
constexpr int kNoFlag = 255;
constexpr double kPi = 3.14159265358979323846;
constexpr double kWidth = 60, kHeight = 40;
constexpr double kCornerRadius = 7;
constexpr int kCircleSteps = 64;

struct Point {
  double x, y;
};
using Polygon = std::vector<Point>;

// The picture's outline, clockwise on the y-down field: convex, so any polygon is cut to it
// edge by edge.
const Polygon& Outline() {
  static const Polygon outline = [] {
    Polygon p;
    constexpr int kCornerSteps = 8;
    const Point centres[] = {{kWidth - kCornerRadius, kCornerRadius},
                             {kWidth - kCornerRadius, kHeight - kCornerRadius},
                             {kCornerRadius, kHeight - kCornerRadius},
                             {kCornerRadius, kCornerRadius}};
    for (int corner = 0; corner < 4; ++corner) {
      for (int i = 0; i <= kCornerSteps; ++i) {
        const double a = (-90.0 + 90.0 * corner + 90.0 * i / kCornerSteps) * kPi / 180.0;
        p.push_back({centres[corner].x + kCornerRadius * std::cos(a),
                     centres[corner].y + kCornerRadius * std::sin(a)});
      }
    }
    return p;
  }();
  return outline;
}

// Sutherland-Hodgman: the part of `subject` inside the outline.
Polygon CutToOutline(Polygon subject) {
  const Polygon& clip = Outline();
  for (size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
    const Point a = clip[e], b = clip[(e + 1) % clip.size()];
    // Clockwise with y down: inside is to the right of a→b, a positive cross product.
    const auto side = [&](Point p) {
      return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    Polygon kept;
    for (size_t i = 0; i < subject.size(); ++i) {
      const Point p = subject[i], q = subject[(i + 1) % subject.size()];
      const double sp = side(p), sq = side(q);
      if (sp >= 0) kept.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        const double t = sp / (sp - sq);
        kept.push_back({p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
      }
    }
    subject = std::move(kept);
  }
  return subject;
}

// `steps` + 1 points of the arc from angle `from` to `to` (degrees, clockwise on the field).
void Arc(Polygon& out, double cx, double cy, double r, double from, double to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const double a = (from + (to - from) * i / steps) * kPi / 180.0;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
}

std::string g_file;
int g_line = 0;

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << g_file << ":" << g_line << ": " << message << "\n";
  std::exit(1);
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double Number(const std::string& text) {
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (...) {
    used = 0;
  }
  if (used != text.size() || !std::isfinite(v)) Fail("not a number: \"" + text + "\"");
  return v;
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

class Drawing {
 public:
  explicit Drawing(const std::map<std::string, std::string>& colours) : colours_(colours) {}

  void Layer(const std::vector<std::string>& w) {
    if (w.empty()) return;
    const std::string& op = w[0];
    auto need = [&](size_t n) {
      if (w.size() < n + 1) Fail(op + " needs " + std::to_string(n) + " values");
    };
    if (op == "h" || op == "v") {
      Bands(w, op == "h");
    } else if (op == "rect") {
      need(5);
      Rect(Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Colour(w[5]));
    } else if (op == "poly") {
      need(4);
      Polygon points;
      for (size_t i = 2; i < w.size(); ++i) {
        const size_t comma = w[i].find(',');
        if (comma == std::string::npos) Fail("a point is x,y: \"" + w[i] + "\"");
        points.push_back({Number(w[i].substr(0, comma)), Number(w[i].substr(comma + 1))});
      }
      Fill(std::move(points), Colour(w[1]));
    } else if (op == "disc") {
      need(4);
      Disc(Number(w[1]), Number(w[2]), Number(w[3]), Colour(w[4]));
    } else if (op == "semi") {
      need(4);
      Polygon half;
      Arc(half, Number(w[1]), Number(w[2]), Number(w[3]), 180, 360, kCircleSteps / 2);
      Fill(std::move(half), Colour(w[4]));
    } else if (op == "ring") {
      need(5);
      // The band as one outline: the outer circle one way, the inner one back, so the
      // middle winds to nothing and stays open.
      const double cx = Number(w[1]), cy = Number(w[2]), r = Number(w[3]), t = Number(w[4]);
      Polygon band;
      Arc(band, cx, cy, r + t / 2, 0, 360, kCircleSteps);
      Arc(band, cx, cy, r - t / 2, 360, 0, kCircleSteps);
      Fill(std::move(band), Colour(w[5]));
    } else if (op == "star") {
      need(4);
      Star(Number(w[1]), Number(w[2]), Number(w[3]), Colour(w[4]), w.size() > 5 ? Number(w[5]) : 0);
    } else if (op == "cross") {
      need(4);
      const double x = Number(w[1]), y = Number(w[2]), t = Number(w[3]);
      Rect(x - t / 2, 0, t, kHeight, Colour(w[4]));
      Rect(0, y - t / 2, kWidth, t, Colour(w[4]));
    } else if (op == "line") {
      need(6);
      Line(Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]), Number(w[5]), Colour(w[6]));
    } else if (op == "crescent") {
      need(5);
      const double cx = Number(w[1]), cy = Number(w[2]), r = Number(w[3]);
      const double dx = w.size() > 6 ? Number(w[6]) : r * 0.3;
      Disc(cx, cy, r, Colour(w[4]));
      Disc(cx + dx, cy, r * 0.8, Colour(w[5]));
    } else if (op == "jack") {
      need(4);
      Jack(Number(w[1]), Number(w[2]), Number(w[3]), Number(w[4]));
    } else {
      Fail("unknown layer \"" + op + "\"");
    }
  }

  std::string Svg() const {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"40\" viewBox=\"0 0 60 "
           "40\">\n" +
           body_ +
           "\n<rect x=\"5\" y=\"1.6\" width=\"50\" height=\"1.2\" rx=\"0.6\" fill=\"#ffffff\" "
           "fill-opacity=\"0.22\"/>\n</svg>\n";
  }

 private:
  std::string Colour(const std::string& name) const {
    if (name.size() == 7 && name[0] == '#') return name;
    auto it = colours_.find(name);
    if (it == colours_.end()) Fail("unknown colour \"" + name + "\"");
    return it->second;
  }
  // Every shape ends here: cut to the rounded outline, then written.
  void Fill(Polygon shape, const std::string& c) {
    const Polygon cut = CutToOutline(std::move(shape));
    if (cut.size() < 3) return;
    std::string points;
    for (const Point& p : cut) points += Num(p.x) + "," + Num(p.y) + " ";
    points.pop_back();
    body_ += "<polygon points=\"" + points + "\" fill=\"" + c + "\"/>";
  }
  void Rect(double x, double y, double w, double h, const std::string& c) {
    Fill({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
  }
  void Disc(double cx, double cy, double r, const std::string& c) {
    Polygon circle;
    Arc(circle, cx, cy, r, 0, 360, kCircleSteps);
    circle.pop_back();  // the last point is the first again
    Fill(std::move(circle), c);
  }
  // A stroke with square-cut ends, as an SVG line draws it.
  void Line(double x1, double y1, double x2, double y2, double t, const std::string& c) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0) return;
    const double nx = -(y2 - y1) / length * t / 2, ny = (x2 - x1) / length * t / 2;
    Fill({{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}, c);
  }
  void Star(double cx, double cy, double r, const std::string& c, double turn) {
    Polygon points;
    for (int i = 0; i < 10; ++i) {
      const double a = (turn - 90.0 + 36.0 * i) * kPi / 180.0;
      const double rr = i % 2 == 0 ? r : r * 0.382;
      points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    Fill(std::move(points), c);
  }
  void Bands(const std::vector<std::string>& w, bool across) {
    std::vector<std::pair<std::string, double>> bands;
    double total = 0;
    for (size_t i = 1; i < w.size(); ++i) {
      const size_t star = w[i].find('*');
      const double weight = star == std::string::npos ? 1.0 : Number(w[i].substr(star + 1));
      if (weight <= 0) Fail("a band needs a positive weight");
      bands.emplace_back(Colour(w[i].substr(0, star)), weight);
      total += weight;
    }
    if (bands.empty()) Fail("bands need colours");
    const double length = across ? kHeight : kWidth;
    double at = 0;
    for (const auto& [c, weight] : bands) {
      const double size = length * weight / total;
      // A hair of overlap so no seam shows between bands.
      const double grow = &c == &bands.back().first ? 0.0 : 0.05;
      if (across) {
        Rect(0, at, kWidth, size + grow, c);
      } else {
        Rect(at, 0, size + grow, kHeight, c);
      }
      at += size;
    }
  }
  // Drawn in the box's own 60 × 30 units and mapped into it, with no shape past its edges.
  void Jack(double x, double y, double w, double h) {
    const auto poly = [&](std::initializer_list<std::pair<double, double>> pts, const char* c) {
      Polygon points;
      for (const auto& [px, py] : pts) points.push_back({x + px * w / 60.0, y + py * h / 30.0});
      Fill(std::move(points), c);
    };
    // A diagonal band of width t, corner to corner, cut square at the box's edges.
    const auto diagonals = [&](double t, const char* c) {
      const double a = t / 2 / std::sin(std::atan(0.5)), b = t / 2 / std::cos(std::atan(0.5));
      poly({{0, 0}, {a, 0}, {60, 30 - b}, {60, 30}, {60 - a, 30}, {0, b}}, c);
      poly({{60, 0}, {60, b}, {a, 30}, {0, 30}, {0, 30 - b}, {60 - a, 0}}, c);
    };
    const auto cross = [&](double t, const char* c) {
      poly({{30 - t / 2, 0}, {30 + t / 2, 0}, {30 + t / 2, 30}, {30 - t / 2, 30}}, c);
      poly({{0, 15 - t / 2}, {60, 15 - t / 2}, {60, 15 + t / 2}, {0, 15 + t / 2}}, c);
    };
    poly({{0, 0}, {60, 0}, {60, 30}, {0, 30}}, "#012169");
    diagonals(6, "#ffffff");
    diagonals(2, "#c8102e");
    cross(10, "#ffffff");
    cross(6, "#c8102e");
  }

  const std::map<std::string, std::string>& colours_;
  std::string body_;
};

std::vector<std::vector<std::string>> Layers(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ';');) {
    auto w = Words(part);
    if (!w.empty()) out.push_back(std::move(w));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zv_flaggen <flag_designs.txt> <out_dir> <stamp>\n";
    return 2;
  }
  g_file = argv[1];
  std::ifstream in(g_file);
  if (!in) {
    std::cerr << g_file << ": cannot be read\n";
    return 1;
  }
  std::map<std::string, std::string> colours;
  std::map<int, std::pair<int, std::string>> designs;  // number → line, layers
  std::pair<int, std::string> placeholder;
  for (std::string line; std::getline(in, line);) {
    ++g_line;
    // Comments: a line that starts with '#', or text after " # ".
    if (const size_t first = line.find_first_not_of(" \t");
        first != std::string::npos && line[first] == '#')
      continue;
    if (const size_t c = line.find(" # "); c != std::string::npos) line.resize(c);
    const auto w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "colour") {
      if (w.size() != 3 || w[2].size() != 7 || w[2][0] != '#') Fail("colour <name> #rrggbb");
      colours[w[1]] = w[2];
      continue;
    }
    if (w[0] == "placeholder") {
      placeholder = {g_line, line.substr(line.find("placeholder") + 11)};
      continue;
    }
    const double n = Number(w[0]);
    const int number = static_cast<int>(n);
    if (n != number || number < 0 || (number > kLastFlag && number != kNoFlag))
      Fail("no flag number " + w[0]);
    if (w.size() < 3) Fail("a flag needs a code and a design");
    if (designs.count(number) != 0) Fail("flag " + w[0] + " drawn twice");
    const size_t code_at = line.find(w[1], line.find(w[0]) + w[0].size());
    designs[number] = {g_line, line.substr(code_at + w[1].size())};
  }
  if (placeholder.second.empty()) Fail("the table needs a placeholder line");

  const std::filesystem::path out_dir = argv[2];
  std::filesystem::create_directories(out_dir);
  std::vector<int> numbers;
  for (int n = 0; n <= kLastFlag; ++n) numbers.push_back(n);
  numbers.push_back(kNoFlag);
  for (int n : numbers) {
    const auto it = designs.find(n);
    Drawing d(colours);
    const auto& [line, text] = it != designs.end() ? it->second : placeholder;
    g_line = line;
    for (const auto& layer : Layers(text)) d.Layer(layer);
    const auto path = out_dir / ("flag_" + std::to_string(n) + ".svg");
    std::ofstream out(path, std::ios::binary);
    out << d.Svg();
    if (!out) {
      std::cerr << path << ": cannot be written\n";
      return 1;
    }
  }
  std::ofstream(argv[3]) << numbers.size() << " flags\n";
  return 0;
}
