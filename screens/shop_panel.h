#pragma once
// The shop ("Panel_Shop"): the skin page, a scrolling grid of the 24 ball skins (six theme
// rows by four sizes). A tap on an owned skin chooses it; on another one it buys it for 300
// carat when the balance allows. Closing rebuilds the ball pool when the skin in use changed,
// so the next volley flies the new skin. Each opener keeps its own shop for its scene.
#include <array>

#include "core/panel.h"
#include "platform/engine/math.h"
#include "play/play_screens.h"
#include "screens/ball_skin_catalogue.h"

namespace zv {
class Animation;
class Label;
class Localize;
class Node;
class ScrollView;
class Sprite;
class SpringPanel;
class Toggle;
class UiRoot;
}  // namespace zv

class ShopPanel : public Panel {
 public:
  static constexpr const char* kTemplate = "Panel_Shop";
  static constexpr int ball_carat = kBallSkinPrice;
  // The list at its top, and the position an over-pulled list springs back to.
  static constexpr zv::Vec3 kListTop{0, 209, 0};
  static constexpr float kListPullLimit = 563.0f;

  // One skin's cell: "Drag contents/Group_Item<row>/Button_<size>/ani" under the grid.
  struct SkinCell {
    int id = 0;
    zv::Node* m_buyball = nullptr;  // the animated node "ani"
    zv::Animation* m_buyball_ani = nullptr;
    zv::Label* m_buyball_label = nullptr;  // "possession" or "inuse", owned skins only
    zv::Localize* m_buyball_localize = nullptr;
    zv::Node* m_buyball_img = nullptr;  // the price, while neither owned nor in use
    zv::Sprite* m_buyball_bg = nullptr;
    zv::Sprite* m_buyball_size = nullptr;  // the size badge
  };

  PanelCallback callback;
  MessageBox::ResultType result = MessageBox::ResultType::Yes;
  zv::Label* myjewel = nullptr;
  zv::Toggle* m_toggle3 = nullptr;
  zv::Node* m_toggle3_img = nullptr;
  zv::Label* m_toggle3_label = nullptr;
  zv::Node* m_griditem3 = nullptr;
  zv::Node* m_Panel3 = nullptr;
  zv::UiRoot* m_scrollpanel_3 = nullptr;
  zv::ScrollView* m_scrollview_3 = nullptr;
  zv::Sprite* m_Scroll_Cut_3 = nullptr;
  zv::Vec3 m_scroll_bottompos_3{0, kListPullLimit, 0};
  int open_balluse = 1;
  std::array<SkinCell, 24> cells;

  zv::Color m_clickcolor{100 / 255.0f, 161 / 255.0f, 230 / 255.0f, 1.0f};
  zv::Color m_getball{53 / 255.0f, 107 / 255.0f, 168 / 255.0f, 1.0f};
  zv::Color m_getbackimg{228 / 255.0f, 255 / 255.0f, 222 / 255.0f, 1.0f};
  zv::Color m_useball{1.0f, 1.0f, 1.0f, 1.0f};
  zv::Color m_usebackimg{230 / 255.0f, 100 / 255.0f, 111 / 255.0f, 1.0f};

  void Awake() override;
  void Update() override;
  using Panel::Open;
  bool Open(int togglevalue);
  bool Close() override;
  void SetCallback(PanelCallback callback_) { callback = std::move(callback_); }
  // The exit button: the cancel sound, then Close.
  void ShopClose();
  void ChangeBallObj();
  void OnToggleClick3(bool value);

  // The skin page (see the catalogue): reset every cell, price images by ownership, then
  // the owned and in-use marks.
  void Setting_Tab3_Init();
  void Setting_Tab3_Default();
  void Setting_Tab3(int check_caratimg, int check_caratimg2);
  void ChangeUseMillile(int check_caratimg);
  // The tap on a skin's cell (OnBuyNewBall_<id>): chooses an owned skin, else buys it.
  void OnBuyNewBall(int id);

  SkinCell* Cell(int id);

 private:
  void ShowSkinPage();
  void PutListAtTop();
  void FitList();
  // An owned skin's price gives way to its caption (they share a place) once its pick
  // animation has ended, so a skin just bought does not show both.
  void HidePriceIfOwned(int id);
};

// Opens the opener's shop `kept` (built from "Panel_Shop" when null) on its skin page with
// `done` as its callback, and returns it for the opener to keep; null when the template could
// not be built.
ShopPanel* OpenShopPanel(ShopPanel* kept, PanelCallback done);
