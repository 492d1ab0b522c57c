// The top advertising banner in play, in a real window of the phone-like sizes: it sits in a
// band of its own above the play scene, inside the window, and no control or text of the play
// scene lies under it or outside the window; presses still land where things show.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "online/ad_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/play_screens.h"
#include "tests/play/play_driver.h"
#include "tests/play/window_mouse.h"

namespace {

using window_mouse::WindowSize;

struct Area {
  std::string name;
  zv::Rect rect;
};

bool Overlap(const zv::Rect& a, const zv::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// What a player reads or presses: every shown text and every press area below `node`.
void CollectControls(zv::Node* node, std::vector<Area>& out) {
  if (!node->active_in_hierarchy()) return;
  auto* root = node->GetComponentInParent<zv::UiRoot>();
  if (root != nullptr) {
    if (auto* label = node->GetComponent<zv::Label>(); label != nullptr && !label->text.empty())
      out.push_back({node->name() + " \"" + label->text + "\"", label->ReferenceRect(*root)});
    if (auto* area = node->GetComponent<zv::PressCollider>())
      out.push_back({node->name(), area->ReferenceRect(*root)});
  }
  for (const auto& child : node->children()) CollectControls(child.get(), out);
}

class BannerBand : public ::testing::TestWithParam<WindowSize> {
 protected:
  BannerBand() : h_(window_mouse::Windowed(GetParam())), d_(h_) {}

  // Whether a reference rectangle shows whole inside the window.
  bool InWindow(const zv::Rect& r) {
    const SDL_Point top_left = h_.renderer()->ReferenceToPixel({r.x, r.y + r.h});
    const SDL_Point bottom_right = h_.renderer()->ReferenceToPixel({r.x + r.w, r.y});
    return top_left.x >= 0 && top_left.y >= 0 && bottom_right.x <= GetParam().width &&
           bottom_right.y <= GetParam().height;
  }

  // Stage 1 at its aim with real test adverts (the harness starts its adverts empty), the
  // top banner shown; the advertisement overlay's node `name`, or null.
  zv::Node* PlayWithAdverts(const char* name) {
    zv::Node::DestroyImmediate(AdMgr::Instance()->node());
    AdMgr::Instance()->Initialize(zv::AdServiceSettings{});
    if (!d_.StartPlay(1, 0, 7) || !d_.WaitUntilCanAim()) return nullptr;
    zv::Node* top = h_.Find("TestAdvertisements/TopBanner");
    if (top == nullptr || !h_.WaitFor([&] { return top->active_self(); }, 300)) return nullptr;
    return h_.Find(std::string("TestAdvertisements/") + name);
  }

  Harness h_;
  PlayDriver d_;
};

TEST_P(BannerBand, TheTopBannerHidesNoControlOrTextOfThePlayScene) {
  zv::Node* banner = PlayWithAdverts("TopBanner");
  ASSERT_NE(banner, nullptr);
  h_.Step();

  auto* banner_root = banner->GetComponentInParent<zv::UiRoot>();
  const zv::Rect banner_rect =
      banner->Find("Body")->GetComponent<zv::Sprite>()->ReferenceRect(*banner_root);
  EXPECT_TRUE(InWindow(banner_rect));
  // Drawn at the window's top edge, where the band is.
  SDL_Surface* frame = h_.renderer()->ReadSurface();
  ASSERT_NE(frame, nullptr);
  Uint8 r = 0, g = 0, b = 0;
  const auto* row = static_cast<const Uint8*>(frame->pixels) + 2 * frame->pitch;
  SDL_GetRGB(*reinterpret_cast<const Uint32*>(row + 4 * (frame->w / 2)), frame->format, &r, &g, &b);
  SDL_FreeSurface(frame);
  EXPECT_GT(r, 200);
  EXPECT_GT(g, 180);
  EXPECT_LT(b, 100);

  std::vector<Area> controls;
  CollectControls(h_.Find("Game/Panel_Game/Anchor_Center"), controls);
  ASSERT_GT(controls.size(), 10u);
  for (const Area& control : controls) {
    EXPECT_FALSE(Overlap(control.rect, banner_rect)) << control.name;
    EXPECT_TRUE(InWindow(control.rect)) << control.name;
  }

  // A click where the pause button shows opens the pause menu: presses follow the band too.
  Game& game = *d_.game();
  auto* pause_root = game.m_GamePause->GetComponentInParent<zv::UiRoot>();
  const zv::Rect pause =
      game.m_GamePause->GetComponent<zv::PressCollider>()->ReferenceRect(*pause_root);
  const SDL_Point at =
      h_.renderer()->ReferenceToPixel({pause.x + pause.w / 2, pause.y + pause.h / 2});
  ASSERT_TRUE(window_mouse::Click(h_, at)) << SDL_GetError();
  EXPECT_TRUE(game.gamePausePanel->IsOpen());
}

// The square banner of the pause menu leaves every text and button of the menu uncovered.
TEST_P(BannerBand, TheSquareBannerHidesNoControlOfThePauseMenu) {
  zv::Node* square = PlayWithAdverts("SquareBanner");
  ASSERT_NE(square, nullptr);
  Game& game = *d_.game();
  game.OnClickPause();
  ASSERT_TRUE(h_.WaitFor([&] { return square->active_self(); }, 300));
  h_.Step(90);  // the menu has slid in

  auto* square_root = square->GetComponentInParent<zv::UiRoot>();
  const zv::Rect square_rect =
      square->Find("Body")->GetComponent<zv::Sprite>()->ReferenceRect(*square_root);
  EXPECT_TRUE(InWindow(square_rect));
  std::vector<Area> controls;
  auto* menu = dynamic_cast<zv::Component*>(game.gamePausePanel);
  ASSERT_NE(menu, nullptr);
  CollectControls(menu->node(), controls);
  ASSERT_GT(controls.size(), 5u);
  for (const Area& control : controls)
    EXPECT_FALSE(Overlap(control.rect, square_rect)) << control.name;
}

INSTANTIATE_TEST_SUITE_P(Sizes, BannerBand,
                         ::testing::Values(WindowSize{546, 972}, WindowSize{720, 1280},
                                           WindowSize{1080, 1920}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
