/*
 * Shows the grid of ball skins and turns taps into choices and purchases. Awake binds the cells;
 * Open redraws them from Account and notes the skin in use in open_balluse. A tap that succeeds
 * changes Account, redraws the marks and saves, while the ball pool stays as it is until Close
 * compares the two skins. A redraw needs its steps in order: reset the cells, set the price
 * images, then lay the owned and in-use marks over them.
 */
#include "screens/shop_panel.h"

#include <string>

#include "core/account.h"
#include "core/panel_parts.h"
#include "core/panel_utility.h"
#include "core/save_data_utility.h"
#include "core/screen_fit.h"
#include "core/sound_manager.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "platform/engine/node.h"
#include "platform/ui/anchor.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sprite.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/game_unit_factory.h"
#include "screens/play_screen_openers.h"
#include "screens/shop_list_fit.h"

namespace {

using panel_parts::PlayEffect;
using panel_parts::Under;

constexpr const char* kGrid = "Group_Content/Grid_Item3";
constexpr zv::Vec2 kListTopClipOffset{0, -9};
constexpr zv::Color kWhite{1, 1, 1, 1};

void SetActive(zv::Node* n, bool on) {
  if (n != nullptr) n->SetActive(on);
}

void Colour(zv::Widget* w, zv::Color c) {
  if (w != nullptr) w->color = c;
}

void SetKey(zv::Localize* local, const char* key) {
  if (local == nullptr) return;
  local->key = key;
  local->ReflashLocalize();
}

// BallSkinOwned points at the skin's flag in Account; an id for which it gives null counts as not
// owned.
bool Owned(Account& account, int id) {
  const bool* owned = BallSkinOwned(account, id);
  return owned != nullptr && *owned;
}

}  // namespace

void ShopPanel::Awake() {
  Panel::Awake();
  zv::Node* root = node();
  myjewel = Under<zv::Label>(root, "Group_Content/carat/Label");
  if (zv::Node* tab = root->Find("Group_Content/Sprite_Background/Btnmissile")) {
    m_toggle3 = tab->GetComponent<zv::Toggle>();
    m_toggle3_img = tab->Find("tap");
    m_toggle3_label = Under<zv::Label>(tab, "Label");
  }
  m_griditem3 = root->Find(kGrid);
  m_Panel3 = m_griditem3;
  m_scrollpanel_3 = Under<zv::UiRoot>(root, kGrid);
  m_scrollview_3 = Under<zv::ScrollView>(root, kGrid);
  m_Scroll_Cut_3 = Under<zv::Sprite>(root, "Group_Content/Scroll_Cut");

  zv::Ref<ShopPanel> self(this);
  for (size_t i = 0; i < kBallSkinIds.size(); ++i) {
    SkinCell& cell = cells[i];
    cell.id = kBallSkinIds[i];
    zv::Node* ani = m_griditem3 != nullptr ? m_griditem3->Find(BallSkinCellPath(cell.id)) : nullptr;
    cell.m_buyball = ani;
    // A cell whose node is absent keeps null parts; Cell() leaves it out, and the loops over the
    // cells test for null.
    if (ani == nullptr) continue;
    cell.m_buyball_ani = ani->GetComponent<zv::Animation>();
    cell.m_buyball_label = Under<zv::Label>(ani, "Label");
    cell.m_buyball_localize = Under<zv::Localize>(ani, "Label");
    cell.m_buyball_img = ani->Find("img");
    cell.m_buyball_bg = Under<zv::Sprite>(ani, "Background");
    cell.m_buyball_size = Under<zv::Sprite>(ani, "img_size");
    if (cell.m_buyball_ani != nullptr)
      cell.m_buyball_ani->on_finished.push_back([self, id = cell.id](const std::string&) {
        if (self) self->HidePriceIfOwned(id);
      });
    // The button is the cell's parent ("Button_<size>").
    if (auto* press =
            ani->parent() != nullptr ? ani->parent()->GetComponent<zv::PressTarget>() : nullptr)
      press->on_click.push_back([self, id = cell.id] {
        if (self) self->OnBuyNewBall(id);
      });
  }
  if (auto* exit = Under<zv::PressTarget>(root, "Group_Content/Button_Exit"))
    exit->on_click.push_back([self] {
      if (self) self->ShopClose();
    });
  if (m_toggle3 != nullptr)
    m_toggle3->on_change.push_back([self](bool value) {
      if (self) self->OnToggleClick3(value);
    });
}

ShopPanel::SkinCell* ShopPanel::Cell(int id) {
  for (SkinCell& cell : cells)
    if (cell.id == id && cell.m_buyball != nullptr) return &cell;
  return nullptr;
}

bool ShopPanel::Open(int /*togglevalue*/) {
  Panel::Open();  // already open: the page is still set up again
  Account& account = *Account::Instance();
  if (myjewel != nullptr) myjewel->text = std::to_string(account.m_myjewel);
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog("shop_a_open");
  ShowSkinPage();
  if (account.m_adfreebuy)
    if (AdMgr* ads = AdMgr::InstanceOrNull()) ads->Destroy_banner();
  // The reference for ChangeBallObj at closing: choosing another skin and then the first one again
  // rebuilds nothing.
  open_balluse = account.m_use_millile;
  FitList();
  return true;
}

void ShopPanel::ShowSkinPage() {
  if (m_toggle3 != nullptr) m_toggle3->Set(true, false);
  SetActive(m_toggle3_img, true);
  Colour(m_toggle3_label, m_clickcolor);
  SetActive(m_griditem3, true);
  PutListAtTop();
  Setting_Tab3_Init();
  Setting_Tab3_Default();
  const int in_use = Account::Instance()->m_use_millile;
  // Passing the skin in use twice leaves its image in the state Setting_Tab3_Default just gave it.
  Setting_Tab3(in_use, in_use);
}

void ShopPanel::PutListAtTop() {
  if (m_Panel3 == nullptr) return;
  auto* spring = m_Panel3->GetComponent<zv::SpringPanel>();
  // A spring still running, such as the pull-back begun in Update, would carry the list on to its
  // old target, so the list is put in place and the spring retargeted.
  if (spring != nullptr && spring->enabled()) {
    m_Panel3->set_local_position(kListTop);
    if (m_scrollpanel_3 != nullptr) m_scrollpanel_3->clip_offset = kListTopClipOffset;
    spring->target = kListTop;
    spring->strength = 1000.0f;
  } else {
    zv::SpringPanel::Begin(m_Panel3, kListTop, 1000.0f);
  }
}

// Assigns finished values rather than adding to the current ones, so fitting again at each opening
// does not shift the list further.
void ShopPanel::FitList() {
  const ScreenFit& fit = ActiveScreenFit();
  const ShopListFit list = FitShopList(fit.fY_Reverse, fit.movepos);
  if (!list.changes) return;
  if (m_scrollpanel_3 != nullptr) {
    m_scrollpanel_3->clip_center = list.clip_center;
    m_scrollpanel_3->clip_size = list.clip_size;
  }
  if (auto* anchor =
          m_Scroll_Cut_3 != nullptr ? m_Scroll_Cut_3->GetComponent<zv::WidgetAnchor>() : nullptr)
    anchor->bottom.absolute = static_cast<float>(list.anchor_bottom);
}

void ShopPanel::Update() {
  if (m_Panel3 == nullptr) return;
  // Beyond 563 the list is over-pulled: let go at 600, it springs back to 563. During a drag it is
  // left to the finger.
  if (m_Panel3->local_position().y <= kListPullLimit) return;
  if (m_scrollview_3 != nullptr && m_scrollview_3->is_dragging()) return;
  auto* spring = m_Panel3->GetComponent<zv::SpringPanel>();
  if (spring != nullptr && spring->enabled()) {
    spring->target = m_scroll_bottompos_3;
  } else {
    zv::SpringPanel::Begin(m_Panel3, m_scroll_bottompos_3, 8.0f);
  }
}

bool ShopPanel::Close() {
  if (!Panel::Close()) return false;
  // The pool is rebuilt before the callback, so the opener carries on with the new skin's balls in
  // place.
  ChangeBallObj();
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) {
    result = MessageBox::ResultType::Yes;
    cb(result);
  }
  return true;
}

void ShopPanel::ShopClose() {
  if (!isOpened) return;
  PlayEffect(SoundManager::EffectType::sound_btn_cancel);
  Close();
}

void ShopPanel::ChangeBallObj() {
  Account& account = *Account::Instance();
  if (open_balluse == account.m_use_millile) return;
  GameUnitFactory& factory = *GameUnitFactory::Instance();
  // open_balluse still names the skin in use before the change, so its balls are deleted before
  // the new pool is made.
  factory.DeleteBallObj(open_balluse);
  factory.CreatePool(account.m_use_millile);
  account.m_datais_created = true;  // the ball pool of this run is filled
  open_balluse = account.m_use_millile;
}

void ShopPanel::OnToggleClick3(bool value) {
  if (!value) return;
  ShowSkinPage();
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
}

void ShopPanel::Setting_Tab3_Init() {
  for (SkinCell& cell : cells) {
    if (cell.m_buyball == nullptr) continue;
    cell.m_buyball->set_local_position({0, 0, 0});
    cell.m_buyball->set_local_scale({1, 1, 1});
  }
}

void ShopPanel::Setting_Tab3_Default() {
  Account& account = *Account::Instance();
  // The skin in use is tested apart from ownership, so its price stays hidden even when its owned
  // flag is not set.
  for (SkinCell& cell : cells)
    SetActive(cell.m_buyball_img, !Owned(account, cell.id) && cell.id != account.m_use_millile);
}

// The arguments name the skin whose image is left alone, the first in the pass over owned skins,
// the second in ChangeUseMillile. A purchase passes the bought id twice, so its price stays up
// while the pick animation plays.
void ShopPanel::Setting_Tab3(int check_caratimg, int check_caratimg2) {
  Account& account = *Account::Instance();
  for (SkinCell& cell : cells)
    if (cell.m_buyball_label != nullptr) cell.m_buyball_label->node()->SetActive(false);
  for (SkinCell& cell : cells) {
    if (cell.m_buyball == nullptr || !Owned(account, cell.id)) continue;
    if (cell.id != check_caratimg) SetActive(cell.m_buyball_img, false);
    if (cell.m_buyball_label != nullptr) cell.m_buyball_label->node()->SetActive(true);
    Colour(cell.m_buyball_label, m_getball);
    SetKey(cell.m_buyball_localize, "possession");
    Colour(cell.m_buyball_bg, m_getbackimg);
    Colour(cell.m_buyball_size, m_clickcolor);
  }
  // Comes last because the skin in use can be owned too, and its colours and caption must replace
  // the owned ones just set.
  ChangeUseMillile(check_caratimg2);
}

// Restyles the caption without switching it on; that is left to the owned pass in Setting_Tab3.
void ShopPanel::ChangeUseMillile(int check_caratimg) {
  const int in_use = Account::Instance()->m_use_millile;
  SkinCell* cell = Cell(in_use);
  if (cell == nullptr) return;
  if (in_use != check_caratimg) SetActive(cell->m_buyball_img, false);
  Colour(cell->m_buyball_label, m_useball);
  SetKey(cell->m_buyball_localize, "inuse");
  Colour(cell->m_buyball_bg, m_usebackimg);
  Colour(cell->m_buyball_size, kWhite);
}

// Tells a choice from a purchase by the owned flag, reached through a pointer into Account so that
// a purchase sets it in place. An id without a cell or a flag is dropped before any sound.
void ShopPanel::OnBuyNewBall(int id) {
  SkinCell* cell = Cell(id);
  bool* owned = BallSkinOwned(*Account::Instance(), id);
  if (cell == nullptr || owned == nullptr) return;
  Account& account = *Account::Instance();
  PlayEffect(SoundManager::EffectType::sound_btn_nomal);
  if (*owned) {
    SetActive(cell->m_buyball_img, false);
    if (cell->m_buyball_ani != nullptr) cell->m_buyball_ani->Play();
    account.m_use_millile = id;
    Setting_Tab3(id, id);
    SaveDataUtility::Save();
    return;
  }
  // A balance of exactly the price is enough: 300 carat leaves 0, while with 299 the tap ends here
  // after its click sound.
  if (account.m_myjewel < ball_carat) return;
  if (cell->m_buyball_ani != nullptr) cell->m_buyball_ani->Play();
  *owned = true;
  account.m_myjewel -= ball_carat;
  if (myjewel != nullptr) myjewel->text = std::to_string(account.m_myjewel);
  account.m_shopbuyjewel = true;
  PlayEffect(SoundManager::EffectType::sound_shop_ball_sell);
  account.m_use_millile = id;
  Setting_Tab3(id, id);
  // Saved once the flag, the balance and the skin in use have all changed, so the save does not
  // catch a half-made purchase.
  SaveDataUtility::Save();
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull())
    analytics->FireBaseLog_ShopContent(BallSkinContentName(id));
  account.balance_changed.Notify();
  // Without an animation there is no end to wait for, so the price is hidden at once.
  if (cell->m_buyball_ani == nullptr) HidePriceIfOwned(id);
}

void ShopPanel::HidePriceIfOwned(int id) {
  SkinCell* cell = Cell(id);
  const bool* owned = BallSkinOwned(*Account::Instance(), id);
  if (cell != nullptr && owned != nullptr && *owned) SetActive(cell->m_buyball_img, false);
}

ShopPanel* OpenShopPanel(ShopPanel* kept, PanelCallback done) {
  ShopPanel* shop =
      kept != nullptr ? kept : PanelUtility::CreatePanel<ShopPanel>(ShopPanel::kTemplate);
  if (shop == nullptr) return nullptr;
  shop->Open(3);
  shop->SetCallback(std::move(done));
  return shop;
}

// The casts give null for a null pointer or a panel of another type, so the search moves from the
// caller's shop to play's and then to building one. A shop built here is not stored in Game; the
// caller must keep the returned pointer to reuse it.
Panel* OpenPlayShop(Panel* kept_by_caller, int tab, PanelCallback done) {
  // One shop a scene: the caller's own, else the one play keeps for all its screens.
  auto* kept = dynamic_cast<ShopPanel*>(kept_by_caller);
  if (kept == nullptr && Game::instance != nullptr)
    kept = dynamic_cast<ShopPanel*>(Game::instance->ShopPanel);
  (void)tab;  // the shop has its skin page only
  return OpenShopPanel(kept, std::move(done));
}
