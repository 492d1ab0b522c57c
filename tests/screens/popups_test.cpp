#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/message_box_panel.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "screens/child_popup.h"
#include "screens/game_popup_cloud_panel.h"
#include "screens/game_popup_panel.h"
#include "screens/game_popup_purchase_panel.h"
#include "tests/core/core_ui_fixture.h"

namespace {

using RT = MessageBox::ResultType;
using zv::Localization;

class PopupsTest : public CoreUiTest {
 protected:
  template <class T>
  T* Make() {
    T* popup = PanelUtility::CreatePanel<T>(T::kTemplate);
    h.Step();
    return popup;
  }
  // Records every answer a popup gives.
  PanelCallback Record() {
    return [this](RT r) { answers.push_back(r); };
  }
  std::string Path(const Panel* popup, const char* below) {
    return "UI Root/" + popup->node()->name() + "/Group_Content/Sprite_Background/" + below;
  }
  std::vector<RT> answers;
};

// One row per message value: the texts it shows and whether OK stands alone, centred.
TEST_F(PopupsTest, MessageValuesSetTheirTextsAndButtons) {
  struct Row {
    int value;
    const char* body;
    const char* ok;
    bool ok_alone;
  };
  const Row rows[] = {
      {5, "gload_complete", "ok", true},   {6, "gsave_complete", "ok", true},
      {7, "goverload", "yes", false},      {8, "gnosave", "ok", true},
      {9, "networkfail", "ok", true},      {10, "noreward", "ok", true},
      {11, "numberfactory25", "ok", true}, {20, "changelanguage", "ok", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    // A fresh popup each time: the template's layout is the starting point.
    auto* popup = Make<GamePopupPanel>();
    ASSERT_NE(popup, nullptr);
    const float template_x = popup->okbtn->local_position().x;
    EXPECT_TRUE(popup->Open(row.value));
    EXPECT_EQ(popup->bodytesxt->text, Localization::Get(row.body));
    EXPECT_EQ(popup->okbtn_text->text, Localization::Get(row.ok));
    EXPECT_EQ(popup->cancelbtn_text->text, Localization::Get("no"));
    EXPECT_EQ(popup->cancelbtn->active_self(), !row.ok_alone);
    EXPECT_FLOAT_EQ(popup->okbtn->local_position().x, row.ok_alone ? 0.0f : template_x);
    EXPECT_NE(template_x, 0.0f);
    popup->m_openvalue = 0;  // let value 20 go
    popup->Close();
    zv::Node::Destroy(popup->node());
    h.Step();
  }
}

// Texts and layout persist between openings: 7 after 9 changes the keys but keeps the
// centred OK alone; a value outside the table changes nothing.
TEST_F(PopupsTest, LaterOpeningsKeepWhatTheyDoNotSet) {
  auto* popup = Make<GamePopupPanel>();
  popup->Open(9);
  popup->Close();
  popup->Open(7);
  EXPECT_EQ(popup->bodytesxt->text, Localization::Get("goverload"));
  EXPECT_EQ(popup->okbtn_text->text, Localization::Get("yes"));
  EXPECT_FALSE(popup->cancelbtn->active_self());
  EXPECT_FLOAT_EQ(popup->okbtn->local_position().x, 0.0f);
  popup->Close();
  popup->Open(3);
  EXPECT_EQ(popup->bodytesxt->text, Localization::Get("goverload"));
  EXPECT_EQ(popup->m_openvalue, 3);
}

// OK answers Ok through the template's button, the back key the preset Yes; each close calls
// the callback once, and closing a closed popup calls nothing.
TEST_F(PopupsTest, AnswersOnceByButtonOrBackKey) {
  auto* popup = Make<GamePopupPanel>();
  popup->Open(10);
  popup->SetCallback(Record());
  ASSERT_TRUE(h.Press(Path(popup, "Button_ok")));
  EXPECT_EQ(answers, std::vector<RT>{RT::Ok});
  EXPECT_FALSE(popup->isOpened);
  EXPECT_FALSE(popup->node()->active_self());  // at once, no closing tweens
  EXPECT_FALSE(popup->Close());
  popup->OnClickOk();  // closed: ignored
  EXPECT_EQ(answers.size(), 1u);

  popup->Open(10);
  popup->SetCallback(Record());
  BackKey();
  EXPECT_EQ(answers, (std::vector<RT>{RT::Ok, RT::Yes}));
  EXPECT_EQ(panels().Peek(), nullptr);
}

// The language-change message stays up against the back key and the cancel control; its
// OK ends the app without answering.
TEST_F(PopupsTest, LanguageChangeCannotBeDismissedAndItsOkQuits) {
  auto* popup = Make<GamePopupPanel>();
  popup->Open(7);  // the cancel button was showing before
  popup->Close();
  popup->Open(GamePopupPanel::kChangeLanguage);
  popup->SetCallback(Record());
  EXPECT_FALSE(popup->cancelbtn->active_self());
  EXPECT_FLOAT_EQ(popup->okbtn->local_position().x, 0.0f);
  BackKey();
  popup->OnClickExit();
  EXPECT_FALSE(popup->Close());
  EXPECT_TRUE(popup->isOpened);
  EXPECT_EQ(panels().Peek(), popup);
  EXPECT_FALSE(h.engine().quit_requested());

  ASSERT_TRUE(h.Press(Path(popup, "Button_ok")));
  EXPECT_TRUE(h.engine().quit_requested());
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(popup->isOpened);
}

TEST_F(PopupsTest, CloudQuestionShowsTheStageAndCarat) {
  const std::string stage = Localization::Get("stage"), carat = Localization::Get("Carat");
  auto* popup = Make<GamePopupCloudPanel>();
  struct Row {
    int stage;
    const char* shown;
  };
  for (const Row& row : {Row{12001, "12000"}, Row{12000, "12000"}, Row{1, "1"}}) {
    popup->Open(1, row.stage, 250);
    EXPECT_EQ(popup->bodytext_text->text, stage + ": " + row.shown + "\n" + carat + ": 250");
  }
  EXPECT_EQ(popup->bodytesxt->text, Localization::Get("goversave"));
  EXPECT_EQ(popup->okbtn_text->text, Localization::Get("ok"));
  popup->Close();
  popup->Open(2, 8, 0);
  popup->SetCallback(Record());
  EXPECT_EQ(popup->bodytesxt->text, Localization::Get("goverload"));
  EXPECT_EQ(popup->okbtn_text->text, Localization::Get("yes"));
  EXPECT_EQ(popup->cancelbtn_text->text, Localization::Get("no"));
  ASSERT_TRUE(h.Press(Path(popup, "Button_cancel")));
  EXPECT_EQ(answers, std::vector<RT>{RT::Cancel});
}

// The stage and carat words are read once, at creation, and Arabic lays the line out right
// to left.
TEST_F(PopupsTest, CloudWordsComeFromTheLanguageAtCreation) {
  ASSERT_TRUE(Localization::SetLanguage("AR"));
  auto* popup = Make<GamePopupCloudPanel>();
  ASSERT_TRUE(Localization::SetLanguage("US"));
  popup->Open(1, 40, 7);
  EXPECT_EQ(popup->bodytext_text->text,
            Localization::Get("stage", "AR") + ": 40\n" + Localization::Get("Carat", "AR") + ": 7");
  EXPECT_EQ(popup->bodytesxt->text, Localization::Get("goversave", "US"));
}

TEST_F(PopupsTest, NoticeShowsTheGrantedRewards) {
  auto* popup = Make<GamePopupPurchasePanel>();
  popup->Open(2, "");
  popup->SetCallback(Record());
  EXPECT_EQ(popup->bodytesxt->text, Localization::Get("gerreward"));
  EXPECT_EQ(popup->bodytext_text->text, "");
  ASSERT_TRUE(h.Press(Path(popup, "Button_ok")));
  popup->Open(5, "Carat x 100\nBall x 3");
  popup->SetCallback(Record());
  EXPECT_EQ(popup->bodytesxt->text, Localization::Get("gerreward"));
  EXPECT_EQ(popup->bodytext_text->text, "Carat x 100\nBall x 3");
  ASSERT_TRUE(h.Press(Path(popup, "Button_close")));
  EXPECT_EQ(answers, (std::vector<RT>{RT::Ok, RT::Cancel}));
}

// An opener's child-open flag: set only while the popup is up, never by a template that
// cannot be built (the coming-soon box shows instead and the back key still works).
TEST_F(PopupsTest, ChildOpenFlagFollowsThePopup) {
  ChildPopup<GamePopupPanel> missing("Panel_popup_missing");
  EXPECT_EQ(missing.Open(Record(), 9), nullptr);
  EXPECT_FALSE(missing.is_open());
  h.Step();
  auto* box = dynamic_cast<MessageBoxPanel*>(panels().Peek());
  ASSERT_NE(box, nullptr);
  box->SetResult(RT::Ok);
  h.Step(30);

  ChildPopup<GamePopupPanel> child(GamePopupPanel::kTemplate);
  GamePopupPanel* popup = child.Open(Record(), 9);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(child.is_open());
  BackKey();
  EXPECT_FALSE(child.is_open());
  EXPECT_EQ(child.Open(Record(), 6), popup);  // the same object again
  EXPECT_TRUE(child.is_open());
  popup->OnClickOk();
  EXPECT_FALSE(child.is_open());
  EXPECT_EQ(answers, (std::vector<RT>{RT::Yes, RT::Ok}));
}

// A popup that goes down with its scene while open answers nobody: its opener may be gone.
TEST_F(PopupsTest, APopupDestroyedWhileOpenAnswersNobody) {
  auto* popup = Make<GamePopupPanel>();
  popup->Open(9);
  popup->SetCallback(Record());
  zv::Node::Destroy(popup->node());
  h.Step();
  EXPECT_TRUE(answers.empty());
}

// A picture of the cloud question for a look by eye (ZV_SHOTS_DIR, else the data folder).
class PopupPictureTest : public CoreUiTest {
 protected:
  PopupPictureTest() : CoreUiTest(true) {}
};

TEST_F(PopupPictureTest, CloudQuestion) {
  auto* popup = PanelUtility::CreatePanel<GamePopupCloudPanel>(GamePopupCloudPanel::kTemplate);
  ASSERT_NE(popup, nullptr);
  popup->Open(1, 12001, 250);
  h.Step(30);
  EXPECT_TRUE(h.Screenshot(h.ShotsDir() / "popup_cloud.png"));
}

}  // namespace
