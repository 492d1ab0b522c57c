// The controller's look-up of the play scene's nodes by path. Every binding is needed: a
// missing one is logged with its path and the controller refuses to start play, instead of
// failing later on a null node.
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "platform/engine/node.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "play/play_screens.h"

namespace {

// Turns paths into node, component and pause-menu pointers, and clears the caller's flag on a
// failure. It carries on afterwards, so one run logs all the bindings that are missing. The flag
// is held by reference and must outlive the binder; nothing in here sets it back to true.
class Binder {
 public:
  explicit Binder(bool& complete) : complete_(complete) {}

  // Accepts a null `under` and reports it as missing, so calls can be nested without a check
  // between them. If "Panel_Game" is absent, for example, BindScene logs that node and then
  // "Anchor_Center" under "(missing parent)".
  zv::Node* Node(zv::Node* under, std::string_view path) {
    zv::Node* n = under != nullptr ? under->Find(path) : nullptr;
    if (n == nullptr) Missing(under, path, "node");
    return n;
  }
  // Finds the node first and then asks it for a T. The log tells the two failures apart: "node"
  // comes from Node(), "component" from here, and the early return keeps an absent node from being
  // reported twice.
  template <class T>
  T* Get(zv::Node* under, std::string_view path) {
    zv::Node* n = Node(under, path);
    if (n == nullptr) return nullptr;
    T* c = n->GetComponent<T>();
    if (c == nullptr) Missing(under, path, "component");
    return c;
  }
  // The pause menu, through the registered screens.
  PauseMenuScreen* Screen(zv::Node* under, std::string_view path) {
    zv::Node* n = Node(under, path);
    if (n == nullptr) return nullptr;
    // The node alone is not enough: an empty opener or a null result also makes the bindings
    // incomplete. The pause_menu opener must therefore be registered before BindScene runs.
    const auto& find = CurrentPlayScreens().pause_menu;
    PauseMenuScreen* screen = find ? find(*n) : nullptr;
    if (screen == nullptr) Missing(under, path, "pause menu");
    return screen;
  }

 private:
  void Missing(zv::Node* under, std::string_view path, const char* what) {
    complete_ = false;
    spdlog::error("play scene: no {} at \"{}\" under \"{}\"", what, path,
                  under != nullptr ? under->name() : std::string("(missing parent)"));
  }
  bool& complete_;
};

}  // namespace

// Fills the controller's pointers from the outside in, then attaches the press handlers if
// everything was found. Earlier results serve as parents for later look-ups (`board` under
// _anchor_center, `muzzle` under `weapon`), so a parent must stay above its children. Call it once
// per scene: the handlers are appended, and a second run on the same nodes would make one click
// act twice.
void Game::BindScene() {
  // Must be true before the look-ups, because the binder can only clear it.
  bindings_complete_ = true;
  Binder b(bindings_complete_);
  zv::Node* self = node();

  gamePausePanel = b.Screen(self, "Panel_GamePause");
  _anchor_center = b.Node(b.Node(self, "Panel_Game"), "Anchor_Center");
  zv::Node* ac = _anchor_center;
  board = b.Node(ac, "Board");
  ballContainer = b.Get<zv::UiRoot>(board, "BallContainer");
  // The outer "BrickBoard" node is the cover and supplies both a sprite and its fade. The inner
  // node of the same name holds the brick and item containers. "WallContainer" is nested in the
  // same way.
  brickBoardCover = b.Get<zv::Sprite>(board, "BrickBoard");
  m_coverani_board = b.Get<zv::TweenAlpha>(board, "BrickBoard");
  brickBoard = b.Node(board, "BrickBoard/BrickBoard");
  brickContainer = b.Node(brickBoard, "BrickContainer");
  itemContainer = b.Node(brickBoard, "ItemContainer");
  wallBoardCover = b.Get<zv::Sprite>(board, "WallContainer");
  m_coverani_wall = b.Get<zv::TweenAlpha>(board, "WallContainer");
  wallContainer = b.Node(board, "WallContainer/WallContainer");
  WallsContainer = b.Node(board, "Wall");
  noclickobj = b.Node(board, "noclick");
  WarningPosition = b.Node(board, "WarningPosition");
  warningline_tf = b.Node(board, "Warningline");
  lastline_tf = b.Node(board, "Deadline");
  blockstartline = b.Node(board, "StartLine");
  m_LastLine = b.Node(board, "LastLine");
  m_LastLine1 = b.Node(board, "LastLine1");
  m_LastLine2 = b.Node(board, "LastLine2");
  // The index equals the number in the node's name, "PassLine2" to "PassLine8", so entries 0 and 1
  // are not set here.
  for (int k = 2; k <= 8; ++k) m_PassLine[k] = b.Node(board, "PassLine" + std::to_string(k));
  // The first row of save positions: index 1 is "SaveStart/1_1" and index 11 is "SaveStart/1_11".
  // Index 0 is not set here.
  for (int c = 1; c <= 11; ++c)
    m_savestart_pos_1[c] = b.Node(board, "SaveStart/1_" + std::to_string(c));
  // The first column, from "SaveStart/2_1" to "SaveStart/13_1". It starts at 2 because the corner
  // "1_1" is already in the row array above.
  for (int r = 2; r <= 13; ++r)
    m_savestart_pos_col1[r] = b.Node(board, "SaveStart/" + std::to_string(r) + "_1");
  m_Item_Ball_Get_Line = b.Node(board, "Item_Ball_Get_Line");
  zv::Node* character_node = b.Node(board, "Character");
  ballContainer_mgr = b.Get<zv::UiRoot>(character_node, "BallContainer_mgr");
  weapon = b.Node(character_node, "Weapon");
  muzzle = b.Node(weapon, "Muzzle");
  muzzleDot = b.Node(muzzle, "Dot");
  muzzleDot2 = b.Node(muzzle, "Dot2");
  // The same two dots again, this time as sprites; the nodes and the sprites must keep pointing at
  // the same paths.
  muzzleDotSprite = b.Get<zv::Sprite>(muzzle, "Dot");
  muzzleDot2Sprite = b.Get<zv::Sprite>(muzzle, "Dot2");
  muzzle_refelct = b.Node(muzzle, "refelct");
  airplaneObj = b.Node(board, "airplane");
  // Each ball count is bound as a node, a fade and the label nested inside it. The stage-clear
  // flow uses them separately: it checks the labels' alpha before fading and later scales the
  // nodes to zero.
  ballCountObj_R = b.Node(board, "airplane/airplaneobj/BallCount_R");
  ballCountObj_L = b.Node(board, "airplane/airplaneobj/BallCount_L");
  changeairplane_tweenalpha_R = b.Get<zv::TweenAlpha>(board, "airplane/airplaneobj/BallCount_R");
  changeairplane_tweenalpha_L = b.Get<zv::TweenAlpha>(board, "airplane/airplaneobj/BallCount_L");
  ballCountText_R = b.Get<zv::Label>(board, "airplane/airplaneobj/BallCount_R/Text_BallCount_R");
  ballCountText_L = b.Get<zv::Label>(board, "airplane/airplaneobj/BallCount_L/Text_BallCount_L");

  // The member names are shifted against the node names: acceliconobj_up is the node
  // "acceliconobj", and the member acceliconobj is its child "accelicon". The speed-up code reads
  // both as state, the outer sprite's alpha to decide on the fade-out and the child's active flag
  // to refuse a second start.
  acceliconobj_up = b.Node(ac, "accelicon/acceliconobj");
  acceliconobj_up_sprite = b.Get<zv::Sprite>(ac, "accelicon/acceliconobj");
  acceliconobj_up_alpha = b.Get<zv::TweenAlpha>(ac, "accelicon/acceliconobj");
  acceliconobj = b.Node(ac, "accelicon/acceliconobj/accelicon");
  acceliconobj_sprite = b.Get<zv::Sprite>(ac, "accelicon/acceliconobj/accelicon");
  acceliconobj_alpha = b.Get<zv::TweenAlpha>(ac, "accelicon/acceliconobj/accelicon");
  m_objtop_panel = b.Get<zv::UiRoot>(ac, "Tops");
  // This panel is also the parent of both button groups, "Btn1" and "Btn2", bound further down.
  m_objbottom_panel = b.Get<zv::UiRoot>(ac, "Background/BackgroundAni/BackgroundPanel");
  Panel_passnavi = b.Node(ac, "Tops/TopsAni/Panel_passnavi");
  // The headers of all three modes are bound whatever the current mode is, so a scene that lacks
  // one of them counts as incomplete even if that mode is not being played.
  ModeNormal = b.Node(ac, "Tops/TopsAni/mode_normal");
  Mode100ball = b.Node(ac, "Tops/TopsAni/mode_100ball");
  ModeClassic = b.Node(ac, "Tops/TopsAni/mode_classic");
  score_label_normal = b.Get<zv::Label>(ac, "Tops/TopsAni/mode_normal/Score/Label");
  score_label_100ball = b.Get<zv::Label>(ac, "Tops/TopsAni/mode_100ball/Score/Label");
  score_label_classic = b.Get<zv::Label>(ac, "Tops/TopsAni/mode_classic/Score/Label");
  score_label_classic_best = b.Get<zv::Label>(ac, "Tops/TopsAni/mode_classic/stage/Label");
  // The title line of the mode's own header: the stage in the stage mode, the best score in the
  // hundred-ball mode (the classic header keeps its best in score_label_classic_best).
  StageName = b.Get<zv::Label>(ac, Account::Instance()->_gamemode == 1
                                       ? "Tops/TopsAni/mode_100ball/stage/Label"
                                       : "Tops/TopsAni/mode_normal/stage/Label");
  starsgroup = b.Node(ac, "Tops/TopsAni/mode_normal/Star");
  // Star1 is at index 0, so the index is one less than the number in the name.
  stars = {b.Get<zv::Sprite>(starsgroup, "Star1"), b.Get<zv::Sprite>(starsgroup, "Star2"),
           b.Get<zv::Sprite>(starsgroup, "Star3")};
  star_GageInner = b.Get<zv::Sprite>(starsgroup, "Gage");
  m_remainblockcountobj = b.Node(ac, "Tops/TopsAni/bricks_count");
  m_remainblock = b.Get<zv::Label>(ac, "Tops/TopsAni/bricks_count/number/Label");
  m_my_carat = b.Get<zv::Label>(ac, "Tops/TopsAni/carat/Label");
  m_GamePause = b.Node(ac, "Tops/TopsAni/Button_Pause");
  m_GamePause_ts = b.Get<zv::TweenScale>(ac, "Tops/TopsAni/Button_Pause/img");
  m_warningobj = b.Get<zv::Animation>(ac, "Warning");
  m_warningtxt = b.Get<zv::Label>(ac, "Warning/Sprite_Background/Label");

  // "Btn1" holds the item buttons and the aiming bar; "Btn2" holds the reset, return and
  // acceleration buttons.
  btngroup1 = b.Node(ac, "Background/BackgroundAni/BackgroundPanel/Btn1");
  btngroup1_tweenscale = b.Get<zv::TweenScale>(btngroup1, "");
  btngroup1_tweenalpha = b.Get<zv::TweenAlpha>(btngroup1, "");
  btngroup2 = b.Node(ac, "Background/BackgroundAni/BackgroundPanel/Btn2");
  btngroup2_tweenscale = b.Get<zv::TweenScale>(btngroup2, "");
  btngroup2_tweenalpha = b.Get<zv::TweenAlpha>(btngroup2, "");
  zv::Node* items = b.Node(btngroup1, "Items");
  // The outer "btn_item_ballplus" takes the press, while the picture, count and carat mark sit
  // under an inner node of the same name.
  ballplusbtn = b.Get<zv::PressTarget>(items, "btn_item_ballplus");
  ballplus_img = b.Get<zv::Sprite>(items, "btn_item_ballplus/btn_item_ballplus");
  // This member is a TweenAlpha in spite of its name; ballplus_ad_tscale below is a real
  // TweenScale.
  ballplus_tscale = b.Get<zv::TweenAlpha>(items, "btn_item_ballplus/btn_item_ballplus/img");
  ballplustext = b.Get<zv::Label>(items, "btn_item_ballplus/btn_item_ballplus/number/Label");
  ballplus_ruby = b.Node(items, "btn_item_ballplus/btn_item_ballplus/carat");
  ballthunderbtn = b.Get<zv::PressTarget>(items, "btn_item_damage");
  ballthundertext = b.Get<zv::Label>(items, "btn_item_damage/number/Label");
  ballthunder_ruby = b.Node(items, "btn_item_damage/carat");
  linedestroy_btn = b.Get<zv::PressTarget>(items, "btn_item_removeline");
  linedestroy_sprite = b.Get<zv::Sprite>(items, "btn_item_removeline/bg");
  linedestroy_carat_sprite = b.Get<zv::Sprite>(items, "btn_item_removeline/bg/carat/bg");
  linedestroy_linecount_sprite = b.Get<zv::Sprite>(items, "btn_item_removeline/bg/fx/img_20");
  linedestroy_linecount_ts = b.Get<zv::TweenScale>(items, "btn_item_removeline/bg/fx/img_20");
  linedestroy_linefx_ta = b.Get<zv::TweenAlpha>(items, "btn_item_removeline/bg/fx/img-line");
  linedestroy_linefx_ts = b.Get<zv::TweenScale>(items, "btn_item_removeline/bg/fx/img-line");
  // The video variant of the ball-plus button is the node "btn_item_get", bound both as a node and
  // as a press target.
  ballplus_ad = b.Node(items, "btn_item_get");
  ballplusbtn_ad = b.Get<zv::PressTarget>(items, "btn_item_get");
  ballplus_ad_img = b.Get<zv::Sprite>(items, "btn_item_get/btn_item_get");
  ballplus_ani_ad = b.Node(items, "btn_item_get/btn_item_get/ballplus_get");
  ballplus_ad_tscale = b.Get<zv::TweenScale>(items, "btn_item_get/btn_item_get/img");
  boardbarangle = b.Get<zv::Sprite>(btngroup1, "BarBtn/BarAngle");
  ballresetBtn = b.Get<zv::PressTarget>(btngroup2, "BallReset");
  ballresetBtn_scale = b.Get<zv::TweenScale>(btngroup2, "BallReset/Icon");
  ballresetBtn_scale2 = b.Get<zv::TweenScale>(btngroup2, "BallReset/Icon/img");
  ballreturnBtn = b.Get<zv::PressTarget>(btngroup2, "BallReturn");
  ballaccelBtn = b.Get<zv::PressTarget>(btngroup2, "BallAccel");
  // Written from the scene root, but this is the same subtree that `ac` points to.
  _airplanepanel = b.Node(self, "Panel_Game/Anchor_Center/Panel_airplane");
  _temppanel = b.Node(self, "Panel_Game/Anchor_Center/Panel_temp");
  boardPress = b.Get<zv::PressTarget>(board, "");
  // Stops before any handler is attached, because the lines below use the pointers without a null
  // check.
  if (!bindings_complete_) return;

  // Presses: the board and the aiming bar, the pause button, the in-flight buttons.
  zv::Ref<Game> me(this);
  // The handlers hold a zv::Ref instead of a plain pointer and test it at each press, so a press
  // that finds no controller does nothing.
  boardPress->on_press.push_back([me](bool pressed) {
    if (Game* g = me.get()) g->OnBoardPress(pressed);
  });
  // The pause button's press target is optional. m_GamePause is bound as a node only, so a missing
  // component is not logged and just leaves the click without a handler.
  if (auto* pause = m_GamePause->GetComponent<zv::PressTarget>())
    pause->on_click.push_back([me]() {
      if (Game* g = me.get()) g->OnClickPause();
    });
  // Repeated clicks are tolerated here: BallReset itself decides whether a recall may start.
  ballresetBtn->on_click.push_back([me]() {
    if (Game* g = me.get()) g->BallReset();
  });
  ballaccelBtn->on_click.push_back([me]() {
    if (Game* g = me.get()) g->BallAccelBoost();
  });
  // The item bar and the turn cancel.
  ballplusbtn->on_click.push_back([me]() {
    if (Game* g = me.get()) g->BallBuy();
  });
  ballplusbtn_ad->on_click.push_back([me]() {
    if (Game* g = me.get()) g->BallBuy_AD();
  });
  ballthunderbtn->on_click.push_back([me]() {
    if (Game* g = me.get()) g->BallThunder();
  });
  linedestroy_btn->on_click.push_back([me]() {
    if (Game* g = me.get()) g->Item_LineDestroy();
  });
  // Not the same as the reset button: this one calls BallReturn, while "BallReset" starts the
  // recall.
  ballreturnBtn->on_click.push_back([me]() {
    if (Game* g = me.get()) g->BallReturn();
  });
}
