// Presses and drags through the window's real event path (SDL events, SDL's renderer mapping,
// the game's event translation) at window sizes of both aspects: every press lands on the
// button under it and a drag aims where the pointer is.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "play/game.h"
#include "play/play_screens.h"
#include "tests/play/pause_menu_press.h"
#include "tests/play/play_driver.h"
#include "tests/play/window_mouse.h"

namespace {

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

using window_mouse::WindowSize;

class WindowInput : public ::testing::TestWithParam<WindowSize> {
 protected:
  WindowInput() : h_(window_mouse::Windowed(GetParam())), d_(h_) {}

  void SetUp() override {
    ASSERT_NE(h_.renderer()->window(), nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(h_.renderer()->window(), &w, &h);
    ASSERT_EQ(w, GetParam().width);
    ASSERT_EQ(h, GetParam().height);
    ASSERT_TRUE(d_.StartPlay(1, 0, 7));
    ASSERT_TRUE(d_.WaitUntilCanAim());
    h_.engine().set_render_this_frame(false);  // only the logic is looked at
  }

  // Where a reference point shows in the window, worked out here from the letterbox alone.
  SDL_Point WindowPixel(zv::Vec2 reference) const {
    const double w = GetParam().width, h = GetParam().height;
    const double s = std::min(w / 720.0, h / 1280.0);
    const double left = (w - 720.0 * s) / 2.0, top = (h - 1280.0 * s) / 2.0;
    return {static_cast<int>(std::lround(left + (reference.x + 360.0) * s)),
            static_cast<int>(std::lround(top + (640.0 - reference.y) * s))};
  }

  void Send(Uint32 type, zv::Vec2 reference) {
    ASSERT_TRUE(window_mouse::Push(h_.renderer()->window(), type, WindowPixel(reference)))
        << SDL_GetError();
  }

  void Click(zv::Vec2 reference) {
    ASSERT_TRUE(window_mouse::Click(h_, WindowPixel(reference))) << SDL_GetError();
  }

  // The middle of what takes presses on the node: its press rectangle, else its widget.
  static zv::Vec2 CenterOf(zv::Node* node) {
    auto* root = node->GetComponentInParent<zv::UiRoot>();
    EXPECT_NE(root, nullptr) << node->name();
    if (root == nullptr) return {};
    if (auto* area = node->GetComponent<zv::PressCollider>()) {
      const zv::Rect r = area->ReferenceRect(*root);
      return {r.x + r.w / 2, r.y + r.h / 2};
    }
    auto* widget = node->GetComponent<zv::Widget>();
    EXPECT_NE(widget, nullptr) << node->name();
    return widget != nullptr ? widget->ReferenceCenter(*root) : zv::Vec2{};
  }

  Game& game() { return *d_.game(); }
  Harness h_;
  PlayDriver d_;
};

TEST_P(WindowInput, PressesAtThePauseMenusButtonCentresHitThoseButtons) {
  Click(CenterOf(game().m_GamePause));
  ASSERT_TRUE(game().gamePausePanel->IsOpen());
  h_.Step(pause_menu::kSettleFrames);  // past the menu's slide-in

  std::string clicked;
  for (const std::string& path : {pause_menu::kResume, pause_menu::kSound, pause_menu::kBrickPass,
                                  pause_menu::kRestart, pause_menu::kHome}) {
    zv::Node* node = h_.Find(path);
    ASSERT_NE(node, nullptr) << path;
    auto* target = node->GetComponent<zv::PressTarget>();
    ASSERT_NE(target, nullptr) << path;
    // Only which button took the click is looked at; its action would leave the menu.
    const auto actions = target->on_click;
    target->on_click = {[&clicked, path] { clicked = path; }};
    clicked.clear();
    Click(CenterOf(node));
    target->on_click = actions;
    EXPECT_EQ(clicked, path);
  }
}

TEST_P(WindowInput, ADragAimsAtThePointer) {
  const zv::Vec2 muzzle = game().m_uiroot->ToReference(game().weapon->position());
  // High left, high right, and two in the board's lower quarter.
  const std::vector<zv::Vec2> points = {
      {-250.0f, 250.0f}, {280.0f, 150.0f}, {300.0f, -330.0f}, {-320.0f, -360.0f}};
  Send(SDL_MOUSEMOTION, points[0]);
  Send(SDL_MOUSEBUTTONDOWN, points[0]);
  h_.Step(2);
  ASSERT_TRUE(game().isDragging);
  for (const zv::Vec2& p : points) {
    Send(SDL_MOUSEMOTION, p);
    h_.Step(2);
    ASSERT_TRUE(game().isDragging) << p.x << "," << p.y;
    const zv::Vec2 d = p - muzzle;
    const float expected = std::atan2(-d.x, d.y) * kDegreesPerRadian;
    float off = std::fmod(game().m_aim_angle - expected + 540.0f, 360.0f) - 180.0f;
    EXPECT_LT(std::fabs(off), 0.5f) << "at " << p.x << "," << p.y << ": " << game().m_aim_angle;
  }
  Send(SDL_MOUSEBUTTONUP, points.back());
  h_.Step();
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowInput,
                         ::testing::Values(WindowSize{546, 972}, WindowSize{648, 1152},
                                           WindowSize{720, 1280}, WindowSize{1080, 1920},
                                           WindowSize{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
