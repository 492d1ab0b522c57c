#include <cmath>

#include "core/save_data_utility.h"
#include "menus/game_language_panel.h"
#include "platform/ui/widget.h"
#include "tests/menus/setting_fixture.h"

namespace {

using zv::Localization;

class LanguagePanel : public SettingTest {
 protected:
  GameLanguagePanel& Chooser() {
    if (!panel_) Open();
    EXPECT_TRUE(Press(GameSettingPanel::kLanguage));
    h.Step(20);
    GameLanguagePanel* chooser = panel_->languagePanel.get();
    EXPECT_NE(chooser, nullptr);
    return *chooser;
  }
  bool Pick(int n) {
    const bool pressed =
        h.Press("UI Root/Panel_Language/" + GameLanguagePanel::ButtonPath(n, "Btnimg"));
    h.Step();
    return pressed;
  }
  bool CloseButton() {
    const bool pressed =
        h.Press(std::string("UI Root/Panel_Language/") + GameLanguagePanel::kClose);
    h.Step();
    return pressed;
  }
  // The buttons marked as the current language, by number.
  std::vector<int> Marked(const GameLanguagePanel& c) {
    std::vector<int> out;
    for (int i = 0; i < GameLanguagePanel::kButtons; ++i)
      if (c.bgs[i]->color == c._colos_select_bg && c.labels[i]->color == c._colos_select_label)
        out.push_back(i + 1);
      else
        EXPECT_TRUE(c.bgs[i]->color == c._colos_nselect_bg) << i + 1;
    return out;
  }
  bool RestartAsked() {
    GamePopupPanel* p = chooser_popup();
    return p != nullptr && p->isOpened && p->m_openvalue == GamePopupPanel::kChangeLanguage;
  }
  GamePopupPanel* chooser_popup() { return panel_->languagePanel->m_PopupPanel.popup(); }
};

// Relative luminance contrast of two opaque colours (1 to 21).
double Contrast(const zv::Color& a, const zv::Color& b) {
  auto lum = [](const zv::Color& c) {
    auto lin = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  const double x = lum(a), y = lum(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Every button's name reads on its background, marked or not (bold captions: 3 to 1).
TEST_F(LanguagePanel, EveryNameReadsOnItsButton) {
  account().m_LastLanguage = "US";
  GameLanguagePanel& c = Chooser();
  EXPECT_GE(Contrast(c._colos_nselect_label, c._colos_nselect_bg), 3.0);
  EXPECT_GE(Contrast(c._colos_select_label, c._colos_select_bg), 3.0);
  EXPECT_EQ(c.labels[0]->color, c._colos_nselect_label);  // what the template sets is shown
}

TEST_F(LanguagePanel, APickAppliesAtOnceAndMarksItsButton) {
  account().m_LastLanguage = "US";
  GameLanguagePanel& c = Chooser();
  EXPECT_EQ(Marked(c), std::vector<int>{2});
  ASSERT_TRUE(Pick(8));
  EXPECT_EQ(Localization::language(), "FR");
  EXPECT_EQ(account().m_LastLanguage, "FR");
  EXPECT_EQ(c.LastLanguage, "FR");
  EXPECT_EQ(Marked(c), std::vector<int>{8});
  // Rows 18 and 19 store other keys than their names; "IN" has no button.
  ASSERT_TRUE(Pick(18));
  EXPECT_EQ(account().m_LastLanguage, "HI");
  EXPECT_EQ(Marked(c), std::vector<int>{18});
  ASSERT_TRUE(Pick(19));
  EXPECT_EQ(account().m_LastLanguage, "VI");
  account().m_LastLanguage = "IN";
  c.ChangeCurrentLan();
  EXPECT_EQ(Marked(c), std::vector<int>{});
}

TEST_F(LanguagePanel, BackToTheStartLanguageClosesWithoutAsking) {
  GameLanguagePanel& c = Chooser();
  ASSERT_TRUE(Pick(8));
  ASSERT_TRUE(Pick(2));
  ASSERT_TRUE(CloseButton());
  EXPECT_FALSE(c.isOpened);
  EXPECT_FALSE(RestartAsked());
  EXPECT_EQ(Top(), panel_.get());
  EXPECT_FALSE(c.Close());  // closed, nothing pending

  // Nothing picked: closes as well.
  Chooser();
  ASSERT_TRUE(CloseButton());
  EXPECT_FALSE(c.isOpened);
}

TEST_F(LanguagePanel, TheBackKeyUndoesThePick) {
  GameLanguagePanel& c = Chooser();
  ASSERT_TRUE(Pick(8));
  BackKey();
  EXPECT_EQ(Localization::language(), "US");
  EXPECT_EQ(account().m_LastLanguage, "US");
  EXPECT_FALSE(c.isOpened);
  EXPECT_FALSE(RestartAsked());
  EXPECT_TRUE(panel_->isOpened);
}

// Leaving with another language saves it and asks for a restart that cannot be dismissed;
// its OK ends the run, and the stored record starts the next one in French.
TEST_F(LanguagePanel, LeavingWithAChangeSavesAndAsksForARestart) {
  GameLanguagePanel& c = Chooser();
  ASSERT_TRUE(Pick(8));
  ASSERT_TRUE(CloseButton());
  ASSERT_TRUE(RestartAsked());
  EXPECT_TRUE(c.isOpened);  // stays beneath the question
  const auto stored = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->lastlanguage, "FR");
  BackKey();
  EXPECT_TRUE(RestartAsked());
  ASSERT_TRUE(h.Press("UI Root/" + chooser_popup()->node()->name() +
                      "/Group_Content/Sprite_Background/Button_ok"));
  EXPECT_TRUE(h.engine().quit_requested());
}

}  // namespace
