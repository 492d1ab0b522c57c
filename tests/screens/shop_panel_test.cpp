/*
 * Runs the skin shop from its layout arithmetic and skin catalogue up to buying, choosing, closing
 * and dragging in a live scene. The fixture installs a recording ball pool, starts analytics and
 * puts the account in a known state, with skin 2 owned and in use and 300 carat to spend. Tests
 * adjust the account, open the panel, press cells by their scene path, and then compare the
 * account, the cells' look, the analytics trace, the pool log and the close answers. What a cell
 * shows on opening depends on the account at that moment, so such state is set before the panel is
 * opened.
 */
#include "screens/shop_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/save_data_utility.h"
#include "core/screen_fit.h"
#include "platform/engine/node.h"
#include "platform/ui/anchor.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"
#include "playfield/units/unit_pools.h"
#include "screens/play_screen_openers.h"
#include "screens/shop_list_fit.h"
#include "tests/screens/screens_services_fixture.h"

namespace {

using RT = MessageBox::ResultType;

// With M = 0, an R of 1.0 or 0.8 must report no change, while M = 40 causes one even at R = 0.9.
// At R = 1.2, raising M from 0 to 40 moves the bottom anchor from -46 to -116.
TEST(ShopListFitTest, WorkedExamples) {
  struct Row {
    float R, M;
    int anchor;
  };
  for (const Row& row : {Row{1.2f, 0, -46}, Row{1.5f, 0, -89}, Row{1.02f, 0, -162},
                         Row{1.2f, 40, -116}, Row{0.9f, 40, -81}}) {
    SCOPED_TRACE(testing::Message() << "R " << row.R << " M " << row.M);
    const ShopListFit fit = FitShopList(row.R, row.M);
    EXPECT_TRUE(fit.changes);
    EXPECT_EQ(fit.anchor_bottom, row.anchor);
    EXPECT_FLOAT_EQ(fit.clip_size.x, 720.0f);
  }
  // R = 1.2, M = 0 in full: E = -761.2, E × t = -372.988, h = 34.6.
  const ShopListFit fit = FitShopList(1.2f, 0);
  // Here t is 0.49, since -761.2 × 0.49 = -372.988, and the height is 1000 + 34.6. A tolerance is
  // used because float arithmetic does not hit these decimals exactly.
  EXPECT_NEAR(fit.clip_center.y, -372.988f, 1e-3f);
  EXPECT_NEAR(fit.clip_size.y, 1034.6f, 1e-3f);
  for (float R : {1.0f, 0.8f}) EXPECT_FALSE(FitShopList(R, 0).changes);
}

// Records what the shop does to the ball pool.
class BallPoolLog : public UnitPoolAccess {
 public:
  // Answers true so the caller sees a created pool. Other pools are left out of the log, which
  // keeps the exact sequence compared in the closing test about balls alone.
  bool CreatePool(UnitPool pool, const std::string&, const std::string&, int) override {
    if (pool == UnitPool::Ball) calls.push_back("create");
    return true;
  }
  zv::Node* GetObject(UnitPool, std::string_view, std::string_view, zv::Vec3, bool,
                      zv::Node*) override {
    return nullptr;
  }
  int FreeCount(UnitPool, std::string_view, std::string_view, const zv::Node*) override {
    return 0;
  }
  void ReleaseObject(UnitPool, zv::Node&) override {}
  void DeleteObject(UnitPool pool, const std::string&, const std::string&) override {
    if (pool == UnitPool::Ball) calls.push_back("delete");
  }
  // Kept in call order, because the closing test requires the old pool to be deleted before the
  // new one is created.
  std::vector<std::string> calls;
};

class ShopPanelTest : public ScreensServicesTest {
 protected:
  // The base set-up comes first because it prepares the scene and the account changed here.
  // BallSkinOwned gives a pointer to the account's flag for an id, so one loop can clear the whole
  // catalogue before skin 2 is handed back. The 300 carat pay for exactly one skin.
  void SetUp() override {
    ScreensServicesTest::SetUp();
    SetUnitPools(&pools);
    StartAnalytics();
    Account& a = account();
    for (int id : kBallSkinIds) *BallSkinOwned(a, id) = false;
    a.m_shop_millile_2 = true;
    a.m_use_millile = 2;
    a.m_myjewel = 300;
  }
  // The pool log is a member of this fixture, so its pointer is withdrawn before the fixture is
  // destroyed and the pointer would dangle.
  void TearDown() override {
    SetUnitPools(nullptr);
    ScreensServicesTest::TearDown();
  }
  // Passes the previous panel back in, so a second call within a test reopens that shop. Each
  // opening hands over a callback that appends to the answers, and 20 frames run before the caller
  // looks at the panel.
  ShopPanel* Open() {
    shop = OpenShopPanel(shop, [this](RT r) { answers.push_back(r); });
    h.Step(20);
    return shop;
  }
  // The catalogue path ends in "/ani"; cutting those 4 characters leaves the button to press. For
  // 32, "Drag contents/Group_Item4/Button_2/ani" becomes "Drag contents/Group_Item4/Button_2". The
  // shop must have been opened first, since its node's name is part of the path.
  std::string CellPath(int id) {
    return "UI Root/" + shop->node()->name() + "/Group_Content/Grid_Item3/" +
           BallSkinCellPath(id).substr(0, BallSkinCellPath(id).size() - 4);
  }
  // A node under a hidden parent counts as not shown, and so does a null one.
  bool Shown(zv::Node* n) { return n != nullptr && n->active_in_hierarchy(); }
  int Purchases() {
    int n = 0;
    for (const std::string& e : Events()) n += e == "shop_b_content";
    return n;
  }
  // Lines without an event name read as "" and are skipped, so the result holds just the
  // purchases, in the order they were logged.
  std::vector<std::string> Bought() {
    std::vector<std::string> names;
    for (const auto& line : zv::ReadJsonLines(h.data_dir() / "analytics.jsonl"))
      if (line.value("event", "") == "shop_b_content")
        names.push_back(line["params"]["Shop_Content_"].get<std::string>());
    return names;
  }

  BallPoolLog pools;
  ShopPanel* shop = nullptr;
  std::vector<RT> answers;
};

// The ids have gaps: 5, 10 and 15 lie between valid ones and must be refused like 0, 55 or -1. An
// id outside the catalogue gives an empty content name.
TEST(BallSkinCatalogueTest, IdsNamesAndCells) {
  EXPECT_EQ(BallSkinContentName(1), "BuyBall_A_Default_18");
  EXPECT_EQ(BallSkinContentName(32), "BuyBall_D_BaseBall_22");
  EXPECT_EQ(BallSkinContentName(54), "BuyBall_F_Rainbow_30");
  EXPECT_EQ(BallSkinCellPath(32), "Drag contents/Group_Item4/Button_2/ani");
  for (int id : {0, 5, 10, 15, 55, 60, -1}) {
    EXPECT_FALSE(IsBallSkinId(id)) << id;
    EXPECT_EQ(BallSkinContentName(id), "") << id;
  }
}

// Every skin has its cell in the template; the carat count and the page set-up on opening.
TEST_F(ShopPanelTest, OpensOnTheSkinPageWithEveryCellMarked) {
  account().m_myjewel = 0;
  account().m_shop_millile_13 = true;
  Open();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->myjewel->text, "0");
  EXPECT_EQ(Events().back(), "shop_a_open");
  for (int id : kBallSkinIds) {
    SCOPED_TRACE(id);
    ShopPanel::SkinCell* cell = shop->Cell(id);
    ASSERT_NE(cell, nullptr);
    // The price image and the caption exclude each other: an owned skin shows its caption, any
    // other shows its price.
    const bool owned = id == 2 || id == 13;
    EXPECT_EQ(Shown(cell->m_buyball_img), !owned);
    EXPECT_EQ(Shown(cell->m_buyball_label->node()), owned);
  }
  // Skin 2 is both owned and in use, and being in use wins; skin 13 is merely owned and reads as a
  // possession.
  EXPECT_EQ(shop->Cell(2)->m_buyball_label->text, zv::Localization::Get("inuse"));
  EXPECT_EQ(shop->Cell(2)->m_buyball_bg->color, shop->m_usebackimg);
  EXPECT_EQ(shop->Cell(13)->m_buyball_label->text, zv::Localization::Get("possession"));
  EXPECT_EQ(shop->Cell(13)->m_buyball_bg->color, shop->m_getbackimg);
  EXPECT_EQ(shop->Cell(13)->m_buyball_size->color, shop->m_clickcolor);
}

// 300 carat buys (once, logged once, saved), 299 buys nothing, an owned skin is chosen free.
TEST_F(ShopPanelTest, BuyingAndChoosing) {
  Open();
  // Changed after opening on purpose: the press must judge the account's current carat, not the
  // amount shown when the shop opened. One carat short leaves everything as it was.
  account().m_myjewel = 299;
  ASSERT_TRUE(h.Press(CellPath(32)));
  EXPECT_FALSE(account().m_shop_millile_32);
  EXPECT_EQ(account().m_myjewel, 299);
  EXPECT_EQ(account().m_use_millile, 2);
  EXPECT_FALSE(account().m_shopbuyjewel);

  account().m_myjewel = 300;
  ASSERT_TRUE(h.Press(CellPath(32)));
  EXPECT_TRUE(account().m_shop_millile_32);
  EXPECT_EQ(account().m_myjewel, 0);
  EXPECT_EQ(shop->myjewel->text, "0");
  EXPECT_TRUE(account().m_shopbuyjewel);
  EXPECT_EQ(account().m_use_millile, 32);
  EXPECT_EQ(shop->Cell(32)->m_buyball_label->text, zv::Localization::Get("inuse"));
  EXPECT_EQ(shop->Cell(32)->m_buyball_bg->color, shop->m_usebackimg);
  EXPECT_EQ(shop->Cell(2)->m_buyball_label->text, zv::Localization::Get("possession"));
  EXPECT_EQ(shop->Cell(2)->m_buyball_bg->color, shop->m_getbackimg);
  // A single entry also proves that the refused press at 299 carat logged nothing.
  EXPECT_EQ(Bought(), std::vector<std::string>{"BuyBall_D_BaseBall_22"});
  // Once the cell's pick has played, its caption stands alone where the price was.
  h.Step(30);
  EXPECT_FALSE(Shown(shop->Cell(32)->m_buyball_img));
  EXPECT_TRUE(Shown(shop->Cell(32)->m_buyball_label->node()));

  // Back to the owned skin 2 and again onto 32: free, nothing logged.
  account().m_shopbuyjewel = false;
  // The flag cleared just above was set by the first purchase, so a second one would raise it
  // again. With 0 carat left, choosing an owned skin must not depend on having the price.
  ASSERT_TRUE(h.Press(CellPath(2)));
  EXPECT_EQ(account().m_use_millile, 2);
  ASSERT_TRUE(h.Press(CellPath(32)));
  EXPECT_EQ(account().m_use_millile, 32);
  EXPECT_EQ(account().m_myjewel, 0);
  EXPECT_FALSE(account().m_shopbuyjewel);
  EXPECT_EQ(Purchases(), 1);

  // What was bought and chosen is in the stored record.
  const auto saved = SaveDataUtility::Load(SaveDataUtility::kSaveDataKey);
  ASSERT_TRUE(saved.has_value());
  // Memory is overwritten with values that differ from the expected ones, so the checks after
  // loading can pass only if the stored record supplies them.
  account().m_shop_millile_32 = false;
  account().m_use_millile = 1;
  account().m_myjewel = 999;
  SaveDataUtility::ApplyLoaded(*saved, account(), DateTime::Now());
  EXPECT_TRUE(account().m_shop_millile_32);
  EXPECT_EQ(account().m_use_millile, 32);
  EXPECT_EQ(account().m_myjewel, 0);
}

// A skin in use that is not owned shows neither caption nor price; with 300 carat it is bought.
TEST_F(ShopPanelTest, SkinInUseButNotOwnedCanBeBought) {
  // Skin 1 is already in use, so the press cannot be taken for a mere choice: it must still charge
  // 300 and set ownership.
  account().m_shop_millile_2 = false;
  account().m_use_millile = 1;
  Open();
  EXPECT_FALSE(Shown(shop->Cell(1)->m_buyball_img));
  EXPECT_FALSE(Shown(shop->Cell(1)->m_buyball_label->node()));
  ASSERT_TRUE(h.Press(CellPath(1)));
  EXPECT_TRUE(account().m_shop_millile_1);
  EXPECT_EQ(account().m_myjewel, 0);
  EXPECT_EQ(Bought(), std::vector<std::string>{"BuyBall_A_Default_18"});
}

TEST_F(ShopPanelTest, AllOwnedShowsNoPrice) {
  for (int id : kBallSkinIds) *BallSkinOwned(account(), id) = true;
  account().m_use_millile = 99;  // outside the catalogue: no cell is in use
  Open();
  for (int id : kBallSkinIds) {
    EXPECT_FALSE(Shown(shop->Cell(id)->m_buyball_img)) << id;
    EXPECT_EQ(shop->Cell(id)->m_buyball_label->text, zv::Localization::Get("possession")) << id;
  }
}

// The pool is rebuilt on close only when the skin changed; every close answers Yes once.
TEST_F(ShopPanelTest, ClosingRebuildsTheBallPoolOnlyForANewSkin) {
  account().m_shop_millile_13 = true;
  Open();
  // Skin 13 is owned, so this is a free choice. Skin 2 was in use at opening and is again at
  // closing, so two changes in between add up to no rebuild.
  ASSERT_TRUE(h.Press(CellPath(13)));
  ASSERT_TRUE(h.Press(CellPath(2)));  // changed back before closing
  ASSERT_TRUE(h.Press("UI Root/" + shop->node()->name() + "/Group_Content/Button_Exit"));
  EXPECT_TRUE(pools.calls.empty());
  EXPECT_EQ(answers, std::vector<RT>{RT::Yes});
  // Closing an already closed shop returns false and sends no second answer.
  EXPECT_FALSE(shop->Close());  // closed: nothing more
  EXPECT_EQ(answers.size(), 1u);

  h.Step(30);
  Open();
  ASSERT_TRUE(h.Press(CellPath(13)));
  BackKey();
  EXPECT_EQ(pools.calls, (std::vector<std::string>{"delete", "create"}));
  EXPECT_EQ(answers, (std::vector<RT>{RT::Yes, RT::Yes}));
  // The skin remembered from opening was 2; after the close it has moved on to 13.
  EXPECT_EQ(shop->open_balluse, 13);
}

// A screen outside play (the lobby) that opens the shop again gets its first shop back, not
// another copy beside the hidden one.
TEST_F(ShopPanelTest, OpeningAgainReopensTheCallersShop) {
  auto open = [this](Panel* kept) {
    Panel* p = OpenPlayShop(kept, 3, [this](RT r) { answers.push_back(r); });
    h.Step(20);
    return p;
  };
  Panel* first = open(nullptr);
  ASSERT_NE(first, nullptr);
  BackKey();
  h.Step(30);
  EXPECT_EQ(open(first), first);
  EXPECT_TRUE(first->node()->active_in_hierarchy());
  int copies = 0;
  // Looks at all children of the root, hidden ones included, so a second shop left inactive would
  // still be counted.
  for (const auto& child : h.engine().scenes().active().Find("UI Root")->children())
    copies += child->GetComponent<ShopPanel>() != nullptr;
  EXPECT_EQ(copies, 1);
  BackKey();
  EXPECT_EQ(answers, (std::vector<RT>{RT::Yes, RT::Yes}));
}

// The list fits from the scene's screen-fit values; R = 1 keeps the template's layout.
TEST_F(ShopPanelTest, ListFitsFromTheActiveScenesScreenFit) {
  ScreenFits& fits = CurrentScreenFits();
  // The fits are shared beyond this test, so a copy is kept and put back at the end.
  const ScreenFits saved = fits;
  Open();
  const zv::Vec2 template_size = shop->m_scrollpanel_3->clip_size;
  auto* anchor = shop->m_Scroll_Cut_3->GetComponent<zv::WidgetAnchor>();
  ASSERT_NE(anchor, nullptr);
  const float template_offset = anchor->bottom.absolute;
  // An R of 1.5 with M = 0 would give an anchor of -89, so an unchanged offset shows that these
  // values were ignored.
  fits.play = {1, 1, 1.5f, 0};  // another scene's: not read here
  shop->Close();
  Open();
  EXPECT_EQ(shop->m_scrollpanel_3->clip_size.y, template_size.y);
  EXPECT_EQ(anchor->bottom.absolute, template_offset);
  // The last two numbers are R and M: 1.2 and 40 must give the -116 of the worked examples. The
  // fit is applied on opening, hence the close and reopen.
  fits.lobby = {1, 1, 1.2f, 40};
  shop->Close();
  Open();
  EXPECT_EQ(anchor->bottom.absolute, -116.0f);
  fits = saved;
}

// Pulled past its lower limit the list springs back there once let go, not while held.
TEST_F(ShopPanelTest, OverPulledListSpringsBack) {
  Open();
  zv::Node* list = shop->m_Panel3;
  EXPECT_FLOAT_EQ(list->local_position().y, ShopPanel::kListTop.y);
  const auto centre = h.ReferenceCenter(CellPath(22));
  ASSERT_TRUE(centre.has_value());
  h.engine().input().QueuePointer(zv::PointerPhase::Down, *centre);
  h.Step();
  // Thirty moves of 25 drag the list by 750 in total. The pointer is later released at that same
  // 750, so letting go adds no movement of its own.
  for (int i = 1; i <= 30; ++i) {
    h.engine().input().QueuePointer(zv::PointerPhase::Move, *centre + zv::Vec2{0, 25.0f * i});
    h.Step();
  }
  EXPECT_GT(list->local_position().y, ShopPanel::kListPullLimit);
  const float held = list->local_position().y;
  h.Step(10);
  EXPECT_FLOAT_EQ(list->local_position().y, held);
  h.engine().input().QueuePointer(zv::PointerPhase::Up, *centre + zv::Vec2{0, 750});
  // At 60 frames a second this is four seconds for the list to settle, and the check allows it to
  // rest within 1 of the limit.
  h.Step(240);
  EXPECT_NEAR(list->local_position().y, ShopPanel::kListPullLimit, 1.0f);
}

}  // namespace
