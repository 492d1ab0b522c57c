#include <gtest/gtest.h>

#include "core/message_box.h"
#include "core/message_box_panel.h"
#include "core/object_pool_manager.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "tests/core/core_ui_fixture.h"

namespace {

using RT = MessageBox::ResultType;
using BT = MessageBox::ButtonType;

class MessageBoxTest : public CoreUiTest {
 protected:
  MessageBoxPanel* Box() { return dynamic_cast<MessageBoxPanel*>(panels().Peek()); }
  void Show(BT type, const std::string& text = "Sure?") {
    MessageBox::Show(text, type, [this](RT r) { answers.push_back(r); });
  }
  static std::string PathOf(RT r) {
    const char* base = "UI Root/Panel_MessageBox/Group_Content/";
    switch (r) {
      case RT::Ok:
        return std::string(base) + "Grid_Button/Button_OK";
      case RT::Yes:
        return std::string(base) + "Grid_Button/Button_Yes";
      case RT::No:
        return std::string(base) + "Grid_Button/Button_No";
      default:
        return std::string(base) + "Button_Cancel";
    }
  }
  std::vector<RT> answers;
};

TEST_F(MessageBoxTest, EachButtonSetShowsItsButtonsAndAnswersWithThePressedOne) {
  struct Case {
    BT type;
    std::vector<RT> shown;
  };
  const Case cases[] = {
      {BT::None, {}},
      {BT::Ok, {RT::Ok}},
      {BT::OkCancel, {RT::Ok, RT::Cancel}},
      {BT::YesNo, {RT::Yes, RT::No}},
      {BT::YesNoCancel, {RT::Yes, RT::No, RT::Cancel}},
      {static_cast<BT>(9), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    for (RT press : {RT::Ok, RT::Cancel, RT::Yes, RT::No}) {
      answers.clear();
      Show(c.type);
      MessageBoxPanel* box = Box();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->messageLabel->text, "Sure?");
      for (RT r : {RT::Ok, RT::Cancel, RT::Yes, RT::No}) {
        const bool want = std::find(c.shown.begin(), c.shown.end(), r) != c.shown.end();
        EXPECT_EQ(box->buttons[static_cast<size_t>(r)]->node()->active_self(), want);
      }
      h.Step(20);  // opened and settled
      const bool shown = std::find(c.shown.begin(), c.shown.end(), press) != c.shown.end();
      if (shown) {
        EXPECT_TRUE(h.Press(PathOf(press)));
        EXPECT_EQ(answers, std::vector<RT>{press});
        EXPECT_FALSE(box->isOpened);
      } else {
        EXPECT_TRUE(answers.empty());
        EXPECT_FALSE(box->SetResult(press));  // a hidden button answers nothing
        EXPECT_TRUE(box->isOpened);
        BackKey();  // the only way out of a box without buttons; no answer
        EXPECT_TRUE(answers.empty());
      }
      h.Step(20);  // hidden after its closing tweens
      EXPECT_FALSE(time().IsPaused());
    }
  }
}

TEST_F(MessageBoxTest, TheOpenBoxHoldsOnePauseSharedWithOthers) {
  time().Pause();  // the pause menu's
  Show(BT::YesNo);
  EXPECT_EQ(time().GetPauseCount(), 2);
  Box()->SetResult(RT::No);
  EXPECT_EQ(time().GetPauseCount(), 1);
  EXPECT_TRUE(time().IsPaused());
  time().Resume();
  EXPECT_EQ(h.engine().time().time_scale, 1.0f);
  // While the closing box still fades out it is the copy in use: another box is refused.
  Show(BT::Ok);
  EXPECT_EQ(answers, (std::vector<RT>{RT::No, RT::None}));
  answers.clear();
  h.Step(20);
  Show(BT::Ok);
  EXPECT_EQ(h.engine().time().time_scale, 0.0f);
  BackKey();  // closes without an answer and lets time run
  EXPECT_EQ(time().GetPauseCount(), 0);
  EXPECT_EQ(h.engine().time().time_scale, 1.0f);
  EXPECT_TRUE(answers.empty());
}

TEST_F(MessageBoxTest, OkSitsInTheGridAndCancelKeepsItsOwnPlace) {
  Show(BT::OkCancel);
  h.Step(20);
  const auto ok = h.ReferenceCenter(PathOf(RT::Ok));
  const auto cancel = h.ReferenceCenter(PathOf(RT::Cancel));
  ASSERT_TRUE(ok && cancel);
  EXPECT_NEAR(ok->x, 0.0f, 0.5f);  // alone in the grid: centred
  EXPECT_GT(cancel->x, 200.0f);    // the corner close button
  Box()->SetResult(RT::Cancel);
  h.Step(20);
  Show(BT::YesNo);
  h.Step(20);
  EXPECT_LT(h.ReferenceCenter(PathOf(RT::Yes))->x, -50.0f);
  EXPECT_GT(h.ReferenceCenter(PathOf(RT::No))->x, 50.0f);
}

TEST_F(MessageBoxTest, ASecondBoxOrNoUiRootAnswersNoneAtOnce) {
  Show(BT::Ok, "first");
  Show(BT::Ok, "second");
  EXPECT_EQ(answers, std::vector<RT>{RT::None});
  EXPECT_EQ(Box()->messageLabel->text, "first");
  Box()->SetResult(RT::Ok);
  ASSERT_TRUE(h.Start("NoUi"));
  answers.clear();
  Show(BT::Ok);
  EXPECT_EQ(answers, std::vector<RT>{RT::None});
  MessageBox::Show("no callback", BT::Ok, nullptr);  // and nothing breaks without one
}

// Captions follow the interface language, Hindi included (the string table has no Hindi).
TEST_F(MessageBoxTest, ACaptionIsTheInterfaceTextOfItsAnswer) {
  ASSERT_TRUE(zv::Localization::SetLanguage("HI"));
  Show(BT::YesNoCancel);
  MessageBoxPanel* box = Box();
  // Cancel is the close icon, with no caption.
  for (const auto& [r, key] : {std::pair{RT::Yes, "yes"}, {RT::No, "no"}}) {
    const zv::Label* label = box->buttons[static_cast<size_t>(r)]->label;
    ASSERT_NE(label, nullptr);
    const std::string caption = label->text;
    EXPECT_EQ(caption, zv::Localization::Get(key, "HI"));
    EXPECT_NE(caption, zv::Localization::Get(key, "US"));
  }
  zv::Localization::SetLanguage("US");
  MessageBox::Show(StringIndex::CommingSoon, BT::Ok, nullptr);  // already open: ignored
  box->SetResult(RT::Yes);
}

// A box open while its scene unloads gives its pause back, and the next scene can show one.
TEST_F(MessageBoxTest, SceneChangesNeitherStrandThePauseNorLoseTheBox) {
  Show(BT::YesNo);
  EXPECT_TRUE(time().IsPaused());
  h.engine().scenes().Load("PanelTestNext");
  h.Step();
  EXPECT_FALSE(time().IsPaused());
  EXPECT_EQ(panels().Peek(), nullptr);
  Show(BT::Ok, "again");
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Box()->messageLabel->text, "again");
  EXPECT_EQ(ObjectPoolManager::Instance()->LiveCount("Prefab/UI", "Panel_MessageBox"), 1);

  // A closed box goes back to the pool's keeping, so it survives the next change too.
  Box()->SetResult(RT::Ok);
  h.Step(20);
  zv::Node* copy = h.Find("ObjectPoolManager/Panel_MessageBox");
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->active_self());
  h.engine().scenes().Load("PanelTest");
  h.Step();
  answers.clear();
  Show(BT::Ok);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Box()->node(), copy);
}

}  // namespace
