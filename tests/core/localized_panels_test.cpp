/*
 * Runs localized text in the live UI: labels that change font size and direction with the
 * language, and a warning banner that picks its text by number. The language is static and
 * outlives a test, so the fixture switches it back to US at the end.
 */
#include <gtest/gtest.h>

#include "core/account.h"
#include "core/panel_utility.h"
#include "core/replace_arabic.h"
#include "core/warning_panel.h"
#include "platform/ui/animation.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "tests/core/core_ui_fixture.h"

namespace {

class LocalizedPanels : public CoreUiTest {
 protected:
  void SetLanguage(const std::string& key) {
    // The language is held in two places, the account and the localization table, and both must
    // agree.
    Account::Instance()->m_LastLanguage = key;
    zv::Localization::SetLanguage(key);
  }
  void TearDown() override { SetLanguage("US"); }
};

TEST_F(LocalizedPanels, ArabicTakesItsFontSizeAndRightToLeftOnEveryApplyAndOthersGetTheirsBack) {
  zv::Node* n = h.Find("UI Root")->CreateChild("Caption");
  auto* label = n->AddComponent<zv::Label>();
  auto* sizes = n->AddComponent<ReplaceArabic>();
  sizes->Non_Arabic_Size = 28;
  sizes->Arabic_Size = 300;  // limited to 256
  auto* loc = n->AddComponent<zv::Localize>();
  loc->key = "stage";
  SetLanguage("AR");
  EXPECT_EQ(label->font_size, 256);
  EXPECT_EQ(label->text, zv::Localization::Get("stage", "AR"));
  EXPECT_EQ(label->direction, zv::TextDirection::RightToLeft);
  SetLanguage("DE");
  EXPECT_EQ(label->font_size, 28);
  EXPECT_EQ(label->text, "Level");
  // The direction is returned to Auto too, not just the size.
  EXPECT_EQ(label->direction, zv::TextDirection::Auto);
  // The name of Arabic itself is always laid out right to left.
  loc->key = "setting_arap";
  // Changing the key does not touch the label; this call applies it. The language is still DE, so
  // the key alone brings the Arabic layout.
  loc->ReflashLocalize();
  EXPECT_EQ(label->direction, zv::TextDirection::RightToLeft);
  EXPECT_EQ(label->font_size, 256);
  // Goes by the current language and not by the key, so the size drops back to the non-Arabic one.
  sizes->ChangeFont_Size();
  EXPECT_EQ(label->font_size, 28);
}

TEST_F(LocalizedPanels, TheWarningBannerShowsTheListedRankTextsAndReplaysItsAnimation) {
  auto* banner = PanelUtility::CreatePanel<WarningPanel>("Warning");
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(banner->bodytext_local, nullptr);
  ASSERT_NE(banner->warning_ani, nullptr);
  zv::Label* text = banner->bodytext_local->label();
  // The number selects the text key, here rank18.
  banner->Open(18);
  EXPECT_EQ(text->text, zv::Localization::Get("rank18"));
  EXPECT_TRUE(banner->warning_ani->IsPlaying("WarningRuby"));
  h.Step(30);
  // Copied as a number because the next Open sets the running animation back.
  const float halfway = banner->warning_ani->State("WarningRuby")->time;
  EXPECT_GT(halfway, 0.4f);
  banner->Open(5);  // not a listed number: the text stays
  EXPECT_EQ(text->text, zv::Localization::Get("rank18"));
  EXPECT_LT(banner->warning_ani->State("WarningRuby")->time, halfway);  // from the start
  EXPECT_EQ(panels().size(), 1u);                                       // pushed once
  SetLanguage("KR");
  // The text is looked up at opening, in the language set just before.
  banner->Open(13);
  EXPECT_EQ(text->text, zv::Localization::Get("rank13", "KR"));
  // Long enough for the animation to run out, which does not close the panel.
  h.Step(150);
  EXPECT_FALSE(banner->warning_ani->is_playing());
  EXPECT_TRUE(banner->isOpened);  // stays on the stack until something closes it
}

}  // namespace
