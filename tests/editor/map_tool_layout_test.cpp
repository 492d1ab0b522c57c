// The editor in real windows of several shapes: every control on screen and clear of the others
// and of the board, bigger side by side where the window is wide, and pressed through SDL mouse
// events at its window pixel.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "editor/cell_names.h"
#include "editor/new_map_tool.h"
#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "tests/harness/harness.h"

namespace {

const char* const kTool = "NewMapTool/Toolbar/";

HarnessOptions Window(int width, int height) {
  HarnessOptions o;
  o.window_width = width;
  o.window_height = height;
  return o;
}

// A widget's rectangle in window pixels: left, top, right, bottom.
struct PixelBox {
  int l, t, r, b;
  bool Inside(int w, int h) const { return l >= 0 && t >= 0 && r <= w && b <= h; }
  bool Overlaps(const PixelBox& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

class Screen {
 public:
  explicit Screen(Harness& h) : h_(h) {
    root_ = h.Find("NewMapTool")->GetComponent<zv::UiRoot>();
    SDL_GetRendererOutputSize(h.renderer()->sdl(), &width, &height);
  }
  PixelBox Box(const std::string& path) const {
    const zv::Rect r = h_.Find(path)->GetComponent<zv::Widget>()->ReferenceRect(*root_);
    const SDL_Point a = h_.renderer()->ReferenceToPixel({r.x, r.y + r.h});
    const SDL_Point b = h_.renderer()->ReferenceToPixel({r.x + r.w, r.y});
    return {a.x, a.y, b.x, b.y};
  }
  // The board's clipped viewport, in window pixels.
  PixelBox Board() const { return Box("NewMapTool/Board/Well"); }

  int width = 0, height = 0;

 private:
  Harness& h_;
  const zv::UiRoot* root_ = nullptr;
};

std::vector<std::string> Controls() {
  std::vector<std::string> names = NewMapTool::ToolbarButtons();
  for (const char* n :
       {"Btn_Left", "Btn_Right", "MapID", "Percent", "Page_Left", "Page_Right", "Scale_Left",
        "Scale_Right", "SelectedLabel", "currnetpluscnt", "alllinecnt", "SelectedItem"})
    names.emplace_back(n);
  return names;
}

void ExpectEverythingOnScreenAndApart(Harness& h) {
  const Screen s(h);
  const PixelBox board = s.Board();
  EXPECT_TRUE(board.Inside(s.width, s.height));
  std::vector<std::pair<std::string, PixelBox>> boxes;
  for (const std::string& name : Controls()) {
    const PixelBox b = s.Box(kTool + name);
    EXPECT_TRUE(b.Inside(s.width, s.height)) << name << " at " << b.l << "," << b.t;
    EXPECT_FALSE(b.Overlaps(board)) << name;
    for (const auto& [other, o] : boxes) EXPECT_FALSE(b.Overlaps(o)) << name << " / " << other;
    boxes.emplace_back(name, b);
  }
}

TEST(MapToolLayout, EveryControlIsOnScreenApartAndPressableAtEveryWindowShape) {
  struct Case {
    int w, h;
    bool wide;
  };
  for (const Case c :
       {Case{720, 1280, false}, Case{480, 800, false}, Case{800, 800, false}, Case{1280, 720, true},
        Case{1920, 1080, true}, Case{1024, 768, true}, Case{2560, 720, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Harness h(Window(c.w, c.h));
    ASSERT_TRUE(h.windowed());
    ASSERT_TRUE(h.Start(NewMapTool::kSceneName));
    h.Step(2);
    auto* tool = h.Find("NewMapTool")->GetComponent<NewMapTool>();
    EXPECT_EQ(tool->layout().wide, c.wide);
    ExpectEverythingOnScreenAndApart(h);

    // Side by side draws bigger than the tall screen letterboxed into the same window.
    const Screen s(h);
    const PixelBox cell = s.Box("NewMapTool/Board/View/World/StageImg/GridContainer/" +
                                CellName(1, 1) + "/Sprite_Body");
    const float letterboxed = 60.0f * std::min(c.w / 720.0f, c.h / 1280.0f);
    if (c.wide) {
      EXPECT_GT(static_cast<float>(cell.r - cell.l), letterboxed * 1.1f);
    }

    // A piece button and a cell, pressed where they are drawn.
    ASSERT_TRUE(h.Press(std::string(kTool) + "Btn_Brick0"));
    ASSERT_TRUE(h.Press("NewMapTool/Board/View/World/StageImg/GridContainer/" + CellName(1, 1)));
    EXPECT_TRUE(tool->grid().cell(1, 1).piece_shown);
  }
}

TEST(MapToolLayout, ResizingWhileRunningKeepsTheBottomRowAndGivesTheScreenBackOnLeaving) {
  Harness h(Window(720, 1280));
  ASSERT_TRUE(h.Start(NewMapTool::kSceneName));
  h.Step(2);
  auto* tool = h.Find("NewMapTool")->GetComponent<NewMapTool>();
  const std::string row1 =
      "NewMapTool/Board/View/World/StageImg/GridContainer/" + CellName(1, 6) + "/Sprite_Body";
  // How far row 1 sits above the viewport's bottom, in UI units.
  auto above_bottom = [&] {
    const Screen s(h);
    const float scale = static_cast<float>(s.Board().r - s.Board().l) / 720.0f;
    return static_cast<float>(s.Board().b - s.Box(row1).b) / scale;
  };
  const float tall = above_bottom();
  EXPECT_GT(tall, 0.0f);

  for (const auto& [w, hgt, wide] :
       {std::tuple{1280, 720, true}, std::tuple{1024, 768, true}, std::tuple{720, 1280, false},
        std::tuple{600, 1200, false}, std::tuple{1920, 1080, true}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    SDL_SetWindowSize(h.renderer()->window(), w, hgt);
    h.Step(2);
    EXPECT_EQ(tool->layout().wide, wide);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(h.renderer()->sdl(), &lw, &lh);
    EXPECT_EQ(lw, tool->layout().logical_width);
    EXPECT_EQ(lh, tool->layout().logical_height);
    ExpectEverythingOnScreenAndApart(h);
    EXPECT_NEAR(above_bottom(), tall, 3.0f);
    ASSERT_TRUE(h.Press(std::string(kTool) + "Btn_Brick0"));
    ASSERT_TRUE(h.Press("NewMapTool/Board/View/World/StageImg/GridContainer/" + CellName(2, 3)));
    EXPECT_TRUE(tool->grid().cell(2, 3).piece_shown);
    tool->grid().cell(2, 3) = {};
  }

  // A screenshot puts the renderer back on the reference screen; the next frame is wide again.
  ASSERT_TRUE(h.Screenshot(h.data_dir() / "wide.png"));
  h.Step();
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(h.renderer()->sdl(), &lw, &lh);
  EXPECT_EQ(lw, tool->layout().logical_width);

  // The next scene gets the reference screen.
  h.engine().scenes().DestroyAll();
  SDL_RenderGetLogicalSize(h.renderer()->sdl(), &lw, &lh);
  EXPECT_EQ(lw, zv::Renderer::kReferenceWidth);
  EXPECT_EQ(lh, zv::Renderer::kReferenceHeight);
}

}  // namespace
