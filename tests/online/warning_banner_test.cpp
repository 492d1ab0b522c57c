/*
 * Checks that ranking warnings, with no ranking screen registered, open a single banner under the
 * scene's UI root and that a later warning uses it again.
 */
#include <gtest/gtest.h>

#include "core/warning_panel.h"
#include "online/ranking_mgr.h"
#include "online/ranking_ui.h"
#include "platform/ui/ui_root.h"
#include "tests/harness/harness.h"

namespace {

TEST(RankingWarning, OpensTheSharedBannerOnTheSceneAndReusesIt) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  CurrentRankingUiHooks() = RankingUiHooks{};  // no screen registered: the banner shows the warning
  // Must exist before the first warning, as the banner is expected to be its child.
  h.engine().scenes().active().CreateRoot("UI Root")->AddComponent<zv::UiRoot>();
  RankingMgr* mgr = RankingMgr::Instance();
  mgr->PlayWarningPanel(18);
  WarningPanel* banner = mgr->m_WarningPanel.get();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->node()->parent(), h.Find("UI Root"));
  h.Step(2);
  mgr->PlayWarningPanel(13);
  EXPECT_EQ(mgr->m_WarningPanel.get(), banner);
  // Would catch a second banner left beside the first.
  EXPECT_EQ(h.Find("UI Root")->child_count(), 1u);
}

}  // namespace
