#include <gtest/gtest.h>

#include "core/account.h"
#include "core/loading_panel.h"
#include "core/message_box_panel.h"
#include "core/panel.h"
#include "core/panel_utility.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"
#include "tests/core/core_ui_fixture.h"

namespace {

// A screen that reports like the game's screens: one callback, once, when it closes.
struct ReportingPanel : Panel {
  std::vector<std::string>* log = nullptr;
  std::string name;
  MessageBox::Callback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;
  BackKeyAction on_back = BackKeyAction::Close;
  int back_answers = 0;

  void OnSetFocus(bool value) override {
    if (log) log->push_back(name + (value ? " focus" : " blur"));
  }
  bool Close() override {
    const bool closed = Panel::Close();
    if (closed && callback) {
      auto cb = std::move(callback);
      callback = nullptr;
      cb(result);
    }
    return closed;
  }
  BackKeyAction back_key_action() const override { return on_back; }
  void OnBackKey() override { ++back_answers; }
};

class PanelTest : public CoreUiTest {
 protected:
  ReportingPanel* Open(const std::string& name, const char* file = "TestPanel") {
    auto* p = PanelUtility::CreatePanel<ReportingPanel>(file);
    if (p == nullptr) return nullptr;
    p->name = name;
    p->log = &log;
    p->callback = [this, name](MessageBox::ResultType r) {
      log.push_back(name + " answered " + std::to_string(static_cast<int>(r)));
    };
    return p;
  }
  std::vector<Panel*> Stack() {
    std::vector<Panel*> out;
    for (auto& p : panels().panels) out.push_back(p.get());
    return out;
  }
  std::vector<std::string> log;
};

TEST_F(PanelTest, TwoPanelsClosedInEitherOrderKeepTheStackAndFocusRight) {
  // Last opened, first closed.
  ReportingPanel* a = Open("A");
  ReportingPanel* b = Open("B");
  ASSERT_TRUE(a && b);
  h.Step();  // their first frame finds them open
  EXPECT_EQ(Stack(), (std::vector<Panel*>{a, b}));
  EXPECT_EQ(panels().Peek(), b);
  EXPECT_TRUE(b->Close());
  EXPECT_FALSE(b->Close());  // closed already: nothing happens
  EXPECT_EQ(Stack(), (std::vector<Panel*>{a}));
  EXPECT_TRUE(a->Close());
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(log, (std::vector<std::string>{"A blur", "A focus", "B answered 3", "A answered 3"}));

  // First opened, first closed: the closed one leaves, the top stays open and focused.
  log.clear();
  EXPECT_TRUE(a->Open());
  EXPECT_TRUE(b->Open());
  a->callback = [this](MessageBox::ResultType) { log.push_back("A answered"); };
  b->callback = [this](MessageBox::ResultType) { log.push_back("B answered"); };
  EXPECT_TRUE(a->Close());
  EXPECT_EQ(Stack(), (std::vector<Panel*>{b}));
  EXPECT_TRUE(b->isOpened);
  BackKey();  // acts on B, the real top
  EXPECT_FALSE(b->isOpened);
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(log, (std::vector<std::string>{"A blur", "A answered", "B answered"}));
}

TEST_F(PanelTest, ClosingRunsTheOpenTweensBackwardAndHidesWhenTheyAreOverEvenWhilePaused) {
  ReportingPanel* p = Open("A");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->oncePlayTweeners.size(), 2u);  // the looping pulse is not one of them
  EXPECT_FLOAT_EQ(p->GetTweenDuration(), 0.3f);
  h.Step(30);
  EXPECT_NEAR(p->node()->local_scale().x, 1.0f, 1e-4f);
  time().Pause();
  p->Close();
  h.Step(9);  // 0.15 s of real time: still visible while the tweens run back
  EXPECT_TRUE(p->node()->active_self());
  EXPECT_LT(p->node()->GetComponent<zv::UiRoot>()->alpha, 0.5f);
  h.Step(11);
  EXPECT_FALSE(p->node()->active_self());
  time().Resume();

  // Opening again inside the closing time cancels the hiding.
  p->Open();
  h.Step(30);
  p->Close();
  h.Step(6);
  p->Open();
  h.Step(40);
  EXPECT_TRUE(p->node()->active_self());
  EXPECT_TRUE(p->isOpened);

  // Without play-once tweens the panel is hidden inside Close.
  ReportingPanel* plain = Open("Plain", "TestPanelPlain");
  ASSERT_TRUE(plain);
  plain->Close();
  EXPECT_FALSE(plain->node()->active_self());
  // Closed before its first frame, while its tweens still show it: it stays closed.
  ReportingPanel* quick = Open("Quick");
  quick->Close();
  h.Step();
  EXPECT_FALSE(quick->isOpened);
  EXPECT_TRUE(quick->node()->active_self());
}

TEST_F(PanelTest, TheBackKeyClosesTheTopPanelAndLeavesTheOthersAlone) {
  BackKey();  // nothing open: nothing to do
  ReportingPanel* a = Open("A");
  ReportingPanel* lobby = Open("Lobby");
  lobby->on_back = BackKeyAction::Ignore;  // as the lobby and the play-scene menus do
  BackKey();
  EXPECT_TRUE(lobby->isOpened);
  lobby->on_back = BackKeyAction::Custom;  // as the language chooser does
  BackKey();
  EXPECT_TRUE(lobby->isOpened);
  EXPECT_EQ(lobby->back_answers, 1);
  lobby->on_back = BackKeyAction::Close;
  BackKey();
  EXPECT_FALSE(lobby->isOpened);
  EXPECT_TRUE(a->isOpened);

  // The loading cover cannot be dismissed; it marks the record while it is up.
  auto* loading = PanelUtility::CreatePanel<LoadingPanel>("loading");
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(Account::Instance()->m_isloadpanelon);
  BackKey();
  EXPECT_TRUE(loading->isOpened);
  loading->Close();
  EXPECT_FALSE(Account::Instance()->m_isloadpanelon);
  BackKey();
  EXPECT_FALSE(a->isOpened);
}

TEST_F(PanelTest, OneBackKeyClosesOnePanelAfterTheHandlersSceneIsLoadedAgain) {
  ASSERT_TRUE(h.Start("PanelTest"));  // brings a second handler; the first one is kept
  h.Step();
  ReportingPanel* a = Open("A");
  ReportingPanel* b = Open("B");
  BackKey();
  EXPECT_FALSE(b->isOpened);
  EXPECT_TRUE(a->isOpened);
  BackKey();
  EXPECT_FALSE(a->isOpened);
}

TEST_F(PanelTest, APanelDestroyedWithItsSceneLeavesTheStackAndTheAppQuitClosesNothing) {
  ReportingPanel* a = Open("A");
  ASSERT_TRUE(a);
  h.engine().scenes().Load("PanelTestNext");
  h.Step();
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(log, std::vector<std::string>{"A answered 3"});
  ReportingPanel* b = Open("B");
  b->isApplicationQuitting = true;
  zv::Node::DestroyImmediate(b->node());
  EXPECT_EQ(panels().size(), 1u);  // its entry stays until it is found dead
  EXPECT_EQ(panels().Peek(), nullptr);
}

TEST_F(PanelTest, CreatePanelAddsAMissingComponentAndAMissingTemplateSaysComingSoon) {
  auto* bare = PanelUtility::CreatePanel<ReportingPanel>("TestPanelPlain");
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(bare->isOpened);
  EXPECT_EQ(bare->node()->parent(), h.Find("UI Root"));
  EXPECT_EQ(PanelUtility::CreatePanel<ReportingPanel>("NoSuchScreen"), nullptr);
  auto* box = dynamic_cast<MessageBoxPanel*>(panels().Peek());
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->messageLabel->text.empty());
  EXPECT_TRUE(box->buttons[1]->node()->active_self());
  EXPECT_FALSE(box->buttons[3]->node()->active_self());
  box->SetResult(MessageBox::ResultType::Ok);
  // No UI root: nothing is shown at all.
  ASSERT_TRUE(h.Start("NoUi"));
  EXPECT_EQ(PanelUtility::CreatePanel<ReportingPanel>("TestPanel"), nullptr);
  EXPECT_EQ(PanelUtility::CreatePanel<ReportingPanel>("NoSuchScreen"), nullptr);
  EXPECT_EQ(panels().Peek(), nullptr);
}

}  // namespace
