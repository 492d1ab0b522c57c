/*
 * Starts the game without a window for UI tests, loads the PanelTest scene and runs one frame
 * before the test body. Tests then act through the harness `h` and move time on by calling Step.
 */
#pragma once
// The headless game with the core test scenes and templates.
#include <gtest/gtest.h>

#include "core/panel_manager.h"
#include "core/time_manager.h"
#include "tests/harness/harness.h"

inline HarnessOptions CoreUiOptions(bool draw = false) {
  HarnessOptions o;
  o.extra_resource_roots = {std::filesystem::path(ZV_SOURCE_DIR) / "tests/core/fixtures"};
  o.draw = draw;
  return o;
}

class CoreUiTest : public ::testing::Test {
 protected:
  explicit CoreUiTest(bool draw = false) : h(CoreUiOptions(draw)) {}
  void SetUp() override {
    ASSERT_TRUE(h.Start("PanelTest"));
    h.Step();
  }
  PanelManager& panels() { return *PanelManager::Instance(); }
  TimeManager& time() { return *TimeManager::Instance(); }
  void BackKey() {
    // Only queued here; the following step is what delivers the key to the game.
    h.engine().input().QueueBackKey();
    h.Step();
  }
  Harness h;
};
