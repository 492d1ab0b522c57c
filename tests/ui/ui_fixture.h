/*
 * Builds the engine, UI and renderer afresh for each test and takes them down in dependency order.
 * Tests add nodes under the root, queue input and call Step() to advance logic, then Render() to
 * draw; InkIn() reads back what the renderer holds.
 */
#pragma once
// An engine with the UI components, an offscreen software renderer and a UI root, stepped at
// the fixed frame rate; plus pixel helpers over one read of the frame.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_system.h"

// Counts samples, not pixels: a step of 2 over 600 by 80 gives at most 12,000. With no hit the
// bounds stay inverted at 1e9 and -1e9, so check count before using them.
struct Ink {
  int count = 0;
  float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
  double sum_x = 0;
  float center_x() const { return count > 0 ? static_cast<float>(sum_x / count) : 0.0f; }
};

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already set in the environment. Both must be set before SDL_Init
    // reads them.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    IMG_Init(IMG_INIT_PNG);
    renderer = zv::Renderer::CreateOffscreen(output_size.x, output_size.y);
    ASSERT_TRUE(renderer);
    zv::EngineOptions options;
    options.resource_roots = {std::filesystem::path(ZV_SOURCE_DIR) / "tests/ui/fixtures",
                              std::filesystem::path(ZV_BINARY_DIR) / "resources",
                              std::filesystem::path(ZV_SOURCE_DIR) / "resources"};
    engine = std::make_unique<zv::Engine>(options);
    zv::RegisterUiComponents(engine->component_types());
    ui = std::make_unique<zv::UiSystem>(*engine, renderer.get());
    ui->clear_color = {0, 0, 0, 1};
    engine->set_renderer(ui.get());
    root = engine->scenes().active().CreateRoot("UI Root");
    ui_root = root->AddComponent<zv::UiRoot>();
  }

  // The engine lets go of the UI before it is destroyed, and the renderer goes last because the UI
  // holds a plain pointer to it.
  void TearDown() override {
    engine->set_renderer(nullptr);
    engine->scenes().DestroyAll();
    ui.reset();
    engine.reset();
    renderer.reset();
  }

  // The position is relative to the parent; left out, the node sits on the parent's origin.
  zv::Node* Add(zv::Node* parent, const std::string& name, zv::Vec2 at = {}) {
    zv::Node* n = parent->CreateChild(name);
    n->set_local_position({at.x, at.y, 0});
    return n;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(zv::Time::kLogicDelta);
  }
  void Render() { ui->RenderFrame(); }

  // Pixels inside a reference rectangle that pass a test.
  Ink InkIn(const zv::Rect& r, const std::function<bool(const SDL_Color&)>& pass,
            float step = 1.0f) {
    zv::FrameCapture frame(*renderer);
    Ink ink;
    // Steps are in reference units whatever the output size, and the far edges are excluded.
    for (float x = r.x; x < r.x + r.w; x += step) {
      for (float y = r.y; y < r.y + r.h; y += step) {
        auto p = frame.At({x, y});
        if (!p || !pass(*p)) continue;
        ++ink.count;
        ink.sum_x += x;
        ink.min_x = std::min(ink.min_x, x);
        ink.max_x = std::max(ink.max_x, x);
        ink.min_y = std::min(ink.min_y, y);
        ink.max_y = std::max(ink.max_y, y);
      }
    }
    return ink;
  }
  // The channels add up as int: grey 80 gives 240 and fails, while pure red at 255 passes.
  static bool Bright(const SDL_Color& c) { return c.r + c.g + c.b > 240; }

  // Output pixels; set before SetUp for a scaled (or letterboxed) reference screen.
  SDL_Point output_size{zv::Renderer::kReferenceWidth, zv::Renderer::kReferenceHeight};
  std::unique_ptr<zv::Renderer> renderer;
  std::unique_ptr<zv::Engine> engine;
  std::unique_ptr<zv::UiSystem> ui;
  // Plain pointers into the scene, dangling once TearDown has destroyed it.
  zv::Node* root = nullptr;
  zv::UiRoot* ui_root = nullptr;
};
