#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "core/account.h"
#include "core/panel_utility.h"
#include "online/cscroll_bar_flag.h"
#include "online/flag_pictures.h"
#include "online/ranking_mgr.h"
#include "online/ui_change_flag_panel.h"
#include "online/ui_rank_create_popup.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"
#include "tests/online/ranking_screens_rig.h"

namespace {

using namespace ranking_test;
using RT = MessageBox::ResultType;

const std::string kInput =
    ScreensRig::Under(UIRankCreatePopup::kTemplate, "inner_Background/NickNameBG_Input");
const std::string kCreate = ScreensRig::Under(UIRankCreatePopup::kTemplate, "Button_create");
const std::string kFlag =
    ScreensRig::Under(UIRankCreatePopup::kTemplate, "inner_Background/Flag_Texture");
const std::string kPopupClose = ScreensRig::Under(UIRankCreatePopup::kTemplate, "Button_close");
const std::string kChooserClose = ScreensRig::Under(UIChangeFlagPanel::kTemplate, "Button_close");

std::string Cell(int row, int i) {
  char name[64];
  std::snprintf(name, sizeof name, "inner_Background/Panel_Stage/Drag contents/Row_%02d/Stage-%d",
                row, i);
  return ScreensRig::Under(UIChangeFlagPanel::kTemplate, name);
}

class NicknamePopup : public ::testing::Test {
 protected:
  explicit NicknamePopup(ranking_peer::Options options = {}, Peer peer = Peer::Absent)
      : rig(std::move(options), peer) {}
  void SetUp() override {
    popup =
        dynamic_cast<UIRankCreatePopup*>(OpenNicknamePopup([this](RT r) { answers.push_back(r); }));
    ASSERT_NE(popup, nullptr);
    rig.h.Step(20);  // the opening tweens
  }
  bool Covered() const { return popup->m_CreateCover_Sprite->node()->active_self(); }
  void Type(const std::string& text) {
    ASSERT_TRUE(rig.h.Press(kInput));
    rig.h.TypeText(text);
  }

  ScreensRig rig;
  UIRankCreatePopup* popup = nullptr;
  std::vector<RT> answers;
};

// The create button follows the field: covered and off while it is empty, whatever the input
// method is still composing. The placeholder follows what the field shows: it gives way to
// the first composing syllable and comes back when the composition is dropped.
TEST_F(NicknamePopup, CreateButtonFollowsTheTypedText) {
  EXPECT_TRUE(Covered());
  EXPECT_TRUE(popup->m_Create_Collider->disabled);
  EXPECT_TRUE(popup->m_nickname_default->node()->active_self());

  ASSERT_TRUE(rig.h.Press(kInput));
  rig.h.ComposeText("ㅎ");
  EXPECT_FALSE(popup->m_nickname_default->node()->active_self());
  rig.h.ComposeText("");
  EXPECT_TRUE(popup->m_nickname_default->node()->active_self());
  rig.h.ComposeText("ㅎ");
  rig.h.ComposeText("하");
  rig.h.ComposeText("한");
  EXPECT_EQ(popup->fileName, "");  // composing only
  EXPECT_TRUE(Covered());
  rig.h.TypeText("한");  // the input method commits the syllable
  rig.h.ComposeText("");
  EXPECT_EQ(popup->fileName, "한");
  EXPECT_FALSE(Covered());
  EXPECT_FALSE(popup->m_Create_Collider->disabled);
  EXPECT_FALSE(popup->m_nickname_default->node()->active_self());

  rig.h.TypeText("a1");
  EXPECT_EQ(popup->fileName, "한a1");
  for (int i = 0; i < 3; ++i) rig.h.PressKey(zv::EditKey::Backspace);
  EXPECT_EQ(popup->fileName, "");
  EXPECT_TRUE(Covered());
  EXPECT_TRUE(popup->m_Create_Collider->disabled);
  EXPECT_TRUE(popup->m_nickname_default->node()->active_self());
}

// The create button's dispatch: the first failing check gives its warning, and only a
// nickname that passes them all becomes the candidate and starts the exchange the version
// verdict calls for.
TEST_F(NicknamePopup, CreateDispatch) {
  struct Case {
    const char* name;
    bool network;
    const char* nickname;
    int connected;
    int warning;                  // 0: none
    Server_ConnectType exchange;  // what the manager set out to send
  };
  Account& a = *rig.account;
  a.Filter_KO = {"운영"};
  a.Filter_US = {"admin"};
  a.Filter_JA = {"運営"};
  const Case cases[] = {
      {"no network", false, "good", 1, 18, Server_ConnectType{}},
      {"no network beats a bad name", false, "a b", 1, 18, Server_ConnectType{}},
      {"a space", true, "a b", 1, 8, Server_ConnectType{}},
      {"too long", true, "abcdefghijk", 1, 8, Server_ConnectType{}},
      {"Korean filter", true, "나운영자", 1, 17, Server_ConnectType{}},
      {"English filter", true, "xadminx", 1, 17, Server_ConnectType{}},
      {"Japanese filter", true, "運営です", 1, 17, Server_ConnectType{}},
      {"other case passes the filter", true, "ADMIN", 1, 0, Server_ConnectType::CreateNickname},
      {"no verdict yet", true, "good", 0, 0, Server_ConnectType::VersionCheck_CreateNickname},
      {"too old", true, "good", 2, 15, Server_ConnectType{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.SetNetwork(c.network);
    a.Connected_Server = c.connected;
    RankingMgr::Instance()->state().m_Server_ConnectType = Server_ConnectType{};
    a.m_SendServer_TempNickname.clear();
    rig.warnings.clear();
    popup->m_nickname_input->SetText(c.nickname);
    ASSERT_TRUE(rig.h.Press(kCreate));
    EXPECT_EQ(rig.warnings, c.warning != 0 ? std::vector<int>{c.warning} : std::vector<int>{});
    EXPECT_EQ(RankingMgr::Instance()->state().m_Server_ConnectType, c.exchange);
    const bool candidate = c.warning == 0 || c.warning == 15;
    EXPECT_EQ(a.m_SendServer_TempNickname, candidate ? c.nickname : "");
    EXPECT_TRUE(popup->isOpened);  // the popup stays up for another try
    rig.client().Destroy();
    rig.StepFrames(2);
  }
}

// Reopening starts empty again; the close button answers Yes once.
TEST_F(NicknamePopup, ReopensEmptyAndAnswersOnce) {
  Type("name");
  ASSERT_TRUE(rig.h.Press(kPopupClose));
  rig.h.Step(30);
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
  EXPECT_FALSE(popup->node()->active_self());
  popup->OnClickResume();  // closed: nothing
  EXPECT_EQ(answers.size(), 1u);

  EXPECT_EQ(OpenNicknamePopup(nullptr), popup);  // the same popup again
  EXPECT_EQ(popup->m_nickname_input->value(), "");
  EXPECT_EQ(popup->fileName, "");
  EXPECT_TRUE(Covered());
}

// Every number a screen can show has its picture, and any other shows the flag of no country.
TEST(FlagPictures, EveryShownNumberHasAPicture) {
  HarnessOptions options;
  options.draw = false;
  Harness h(options);
  for (int flag = 0; flag <= 255; ++flag) {
    const std::string name = flag_pictures::SpriteName(flag);
    EXPECT_TRUE(h.engine().resources().Find("sprites/" + name + ".svg").has_value()) << name;
  }
  for (int flag : {-1, 194, 254, 256, 100000}) EXPECT_EQ(flag_pictures::ShownFlag(flag), 255);
}

// Each picture fills its rounded outline: the corners are clear, as the rounded frames the
// flags sit in; the centre and the middle of every edge are painted, so no layer is lost to
// the cut.
TEST(FlagPictures, EachFillsItsRoundedOutline) {
  HarnessOptions options;
  options.draw = false;
  Harness h(options);
  std::set<int> shown;
  for (int flag = 0; flag <= 255; ++flag) shown.insert(flag_pictures::ShownFlag(flag));
  for (int flag : shown) {
    const std::string name = flag_pictures::SpriteName(flag);
    const auto path = h.engine().resources().Find("sprites/" + name + ".svg");
    ASSERT_TRUE(path.has_value()) << name;
    SDL_Surface* loaded = IMG_Load(path->c_str());
    ASSERT_NE(loaded, nullptr) << name << ": " << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    const auto alpha = [s](int x, int y) {
      return static_cast<const Uint8*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    const int w = s->w, ht = s->h;
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, ht - 1}, {w - 1, ht - 1}})
      EXPECT_EQ(alpha(x, y), 0) << name << " at " << x << "," << y;
    for (const auto& [x, y] :
         {std::pair{w / 2, ht / 2}, {w / 2, 1}, {w / 2, ht - 2}, {1, ht / 2}, {w - 2, ht / 2}})
      EXPECT_EQ(alpha(x, y), 255) << name << " at " << x << "," << y;
    SDL_FreeSurface(s);
  }
  EXPECT_EQ(shown.size(), 195u);  // 0 to 193 and the flag of no country
}

TEST(FlagRows, FlagOfEachCell) {
  struct Case {
    int row, cell, flag;  // flag 0: hidden
  };
  const Case cases[] = {{0, 1, 1},    {0, 8, 8},    {1, 1, 9},  {23, 8, 192},
                        {24, 1, 193}, {24, 2, 255}, {24, 3, 0}, {24, 8, 0},
                        {31, 6, 0},   {32, 1, 257}, {-3, 2, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(CScrollBar_Flag::FlagOfCell(c.row, c.cell), c.flag) << c.row << "/" << c.cell;
}

class FlagChooser : public NicknamePopup {
 protected:
  void SetUp() override {
    NicknamePopup::SetUp();
    rig.account->RankingFlag = 18;
    ASSERT_TRUE(rig.h.Press(kFlag));
    rig.h.Step(20);
    chooser = popup->m_ChangeFlagpanel.get();
    ASSERT_NE(chooser, nullptr);
  }
  zv::Node* CellNode(int row, int i) { return rig.h.Find(Cell(row, i)); }
  std::string Picture(int row, int i) {
    return CellNode(row, i)->Find("texture")->GetComponent<zv::Sprite>()->sprite_name;
  }
  bool CoverOn(int row, int i) { return CellNode(row, i)->Find("cover")->active_self(); }
  UIChangeFlagPanel* chooser = nullptr;
};

// Every row draws the flags of the MemIndex its template gives it: 1 to 193 and 255 are
// offered once each, nothing else, and only the player's flag is uncovered.
TEST_F(FlagChooser, RowsOfferTheFlagsByTheirMemIndex) {
  std::multiset<std::string> offered;
  int uncovered = 0;
  for (int row = 0; row < 25; ++row) {
    auto* bar = rig.h.Find(Cell(row, 1))->parent()->GetComponent<CScrollBar_Flag>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->MemIndex, row);  // the list's own index does not replace it
    for (int i = 1; i <= 8; ++i) {
      if (!CellNode(row, i)->active_self()) continue;
      offered.insert(Picture(row, i));
      if (!CoverOn(row, i)) ++uncovered;
    }
  }
  std::multiset<std::string> expected{"flag_255"};
  for (int f = 1; f <= 193; ++f) expected.insert("flag_" + std::to_string(f));
  EXPECT_EQ(offered, expected);
  EXPECT_EQ(uncovered, 1);
  EXPECT_FALSE(CoverOn(2, 2));  // flag 18
  EXPECT_EQ(Picture(24, 2), "flag_255");
}

// A click makes the flag the player's at once; closing the chooser saves it, and the popup
// shows it even when no nickname is made.
TEST_F(FlagChooser, ChosenFlagIsSavedOnCloseAndShown) {
  ASSERT_TRUE(rig.h.Press(Cell(0, 3)));
  EXPECT_EQ(rig.account->RankingFlag, 3);
  EXPECT_FALSE(CoverOn(0, 3));
  EXPECT_TRUE(CoverOn(2, 2));
  EXPECT_NE(rig.StoredFlag(), 3);  // not saved while the chooser is up

  ASSERT_TRUE(rig.h.Press(kChooserClose));
  rig.h.Step(30);
  EXPECT_EQ(rig.StoredFlag(), 3);
  EXPECT_EQ(popup->m_FlagTexture->sprite_name, "flag_3");
  ASSERT_TRUE(rig.h.Press(kPopupClose));
  EXPECT_EQ(rig.StoredFlag(), 3);
}

// The back key is a way out of the chooser too: the flag is saved all the same.
TEST_F(FlagChooser, BackKeySavesTheFlagToo) {
  ASSERT_TRUE(rig.h.Press(Cell(1, 1)));
  EXPECT_EQ(rig.account->RankingFlag, 9);
  rig.h.engine().input().QueueBackKey();
  rig.h.Step(30);
  EXPECT_FALSE(chooser->isOpened);
  EXPECT_TRUE(popup->isOpened);
  EXPECT_EQ(rig.StoredFlag(), 9);
  EXPECT_EQ(popup->m_FlagTexture->sprite_name, "flag_9");
}

// With two choosers in the scene, a cell answers its own: the other one, made later, is not
// the one redrawn.
TEST_F(FlagChooser, CellsAnswerTheirOwnChooser) {
  auto* later = PanelUtility::CreatePanel<UIChangeFlagPanel>(UIChangeFlagPanel::kTemplate);
  ASSERT_NE(later, nullptr);
  ASSERT_EQ(UIChangeFlagPanel::instance.get(), later);
  later->Close();
  rig.h.Step(30);
  ASSERT_TRUE(rig.h.Press(Cell(1, 5)));
  EXPECT_EQ(rig.account->RankingFlag, 13);
  EXPECT_FALSE(CoverOn(1, 5));
  EXPECT_TRUE(CoverOn(2, 2));
}

// The whole way: typed nickname and chosen flag reach the server as the request's NickName
// and Country; on success the popup closes with Yes and the rank lists are asked for.
class NicknameToServer : public NicknamePopup {
 protected:
  NicknameToServer() : NicknamePopup({}, Peer::Scripted) {}
};

TEST_F(NicknameToServer, CreateRequestCarriesTheTypedNicknameAndFlag) {
  ASSERT_TRUE(rig.h.Press(kFlag));
  rig.h.Step(20);
  ASSERT_TRUE(rig.h.Press(Cell(5, 4)));  // flag 44
  ASSERT_TRUE(rig.h.Press(kChooserClose));
  rig.h.Step(30);
  Type("별빛Zé9");
  // The game's own loading cover, as no screen registers another.
  CurrentRankingUiHooks().open_loading = nullptr;
  CurrentRankingUiHooks().close_loading = nullptr;
  ASSERT_TRUE(rig.h.Press(kCreate));
  bool covered = false;
  ASSERT_GE(rig.StepUntil(
                [&] {
                  covered = covered || rig.account->m_isloadpanelon;
                  return rig.account->RankingNickname == "별빛Zé9";
                },
                2400),
            0);
  rig.StepUntilIdle();
  EXPECT_TRUE(covered);
  EXPECT_FALSE(rig.account->m_isloadpanelon);

  std::vector<ranking_peer::Request> nick;
  for (const auto& r : rig.server->Requests())
    if (r.type == "RequestRankData_v93") nick.push_back(r);
  ASSERT_EQ(nick.size(), 1u);
  EXPECT_EQ(nick[0].fields.at("NickName"), "별빛Zé9");
  EXPECT_EQ(nick[0].fields.at("Country"), "44");
  EXPECT_FALSE(popup->isOpened);
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
  EXPECT_EQ(rig.opened, std::vector<std::string>{"Title rank list"});
}

}  // namespace
