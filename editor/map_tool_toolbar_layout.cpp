// The toolbar's buttons and where they sit: the status row, the map row (stepping, the two
// inputs, paging and zoom) and a grid of piece, hit-point, tool and generator buttons.
#include <map>

#include "editor/new_map_tool.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text_input.h"

namespace {

// Aggregate, so a table entry may stop early: {"brick_1"} leaves turn at 0 and caption null.
// BuildToolbar joins icon to a path without testing it, so an entry in the table below needs an
// icon.
struct ButtonLook {
  const char* icon = nullptr;  // a piece sprite (under editor/), or none
  // Degrees for the icon's rotation; the four brick_1_1 buttons share one picture at 0, 90, 180
  // and 270.
  int turn = 0;
  const char* caption = nullptr;  // a text key, or none
};

// Piece buttons show their piece; the others a short caption.
const std::map<std::string, ButtonLook, std::less<>>& Looks() {
  // Built on the first call and kept until exit, so references to an entry stay valid. Being in
  // this table is also what makes a name a piece button in BuildToolbar: it gets the grey
  // background and an icon.
  static const std::map<std::string, ButtonLook, std::less<>> kLooks = {
      {"Btn_Brick0", {"brick_1"}},
      {"Btn_Brick1", {"brick_1_1", 0}},
      {"Btn_Brick2", {"brick_1_1", 90}},
      {"Btn_Brick3", {"brick_1_1", 180}},
      {"Btn_Brick4", {"brick_1_1", 270}},
      {"Btn_Brick5", {"Bluishgreen_A01"}},
      {"Btn_Brick71", {"GageStar"}},
      {"Btn_Brick72", {"LengthAttack"}},
      {"Btn_Brick73", {"BreadthAttack"}},
      {"Btn_Brick74", {"brick_Y_1"}},
      {"Btn_Brick75", {"brick_Y_3"}},
      {"Btn_Brick76", {"brick_Y_2"}},
      {"Btn_Brick77", {"brick_Y_4"}},
      {"Btn_Brick80", {"brick_lock_6"}},
      {"Btn_Brick81", {"brick_lock_6_1", 0}},
      {"Btn_Brick82", {"brick_lock_6_1", 90}},
      {"Btn_Brick83", {"brick_lock_6_1", 180}},
      {"Btn_Brick84", {"brick_lock_6_1", 270}},
      {"Btn_Brick85", {"brick_lock_0"}},
      {"Btn_Brick86", {"brick_lock_0_1", 0}},
      {"Btn_Brick87", {"brick_lock_0_1", 90}},
      {"Btn_Brick88", {"brick_lock_0_1", 180}},
      {"Btn_Brick89", {"brick_lock_0_1", 270}},
      {"Btn_BrickHB", {"brick_item_A_2"}},
      {"Btn_BrickVB", {"brick_item_A_1"}},
      {"Btn_BrickSB", {"brick_item_A_4"}},
      {"Btn_BrickHVB", {"brick_item_A_3"}},
      {"Item", {"item_plus1"}},
      {"Item_H", {"item_2"}},
      {"Item_V", {"item_1"}},
      {"Item_HV", {"item_3"}},
      {"Spread", {"item_4"}},
      {"Erase", {"Finger"}},
      {"Rotate", {"ingame_clear_icon_re"}},
      {"Btn_Wall1_1", {"Huddle", 0, "editor_wall_1"}},
      {"Btn_Wall1_2", {"Huddle", 0, "editor_wall_2"}},
      {"Btn_Wall1_3", {"Huddle", 0, "editor_wall_3"}},
      {"Btn_Wall1_4", {"Huddle", 0, "editor_wall_4"}},
      {"Btn_Wall1_5", {"Huddle", 0, "editor_wall_5"}},
      {"Btn_Brick0_1_2", {"brick_1", 0, "editor_multi_2"}},
      {"Btn_Brick0_1_3", {"brick_1", 0, "editor_multi_3"}},
      {"Btn_Brick0_1_4", {"brick_1", 0, "editor_multi_4"}},
      {"Btn_Brick0_1_5", {"brick_1", 0, "editor_multi_5"}},
      {"Btn_Brick0_1_6", {"brick_1", 0, "editor_multi_6"}},
  };
  return kLooks;
}

}  // namespace

// Position in this list is position on screen: BuildToolbar puts ten to a row, so a name added in
// the middle shifts those after it. The same string is the node's name, the argument of
// onBtnEvent_Make, the key into Looks and, for buttons without a piece, the end of the caption
// key. Renaming one means changing each of those uses.
const std::vector<std::string>& NewMapTool::ToolbarButtons() {
  static const std::vector<std::string> kButtons = {
      // pieces
      "Btn_Brick0", "Btn_Brick1", "Btn_Brick2", "Btn_Brick3", "Btn_Brick4", "Btn_Brick5",
      "Btn_Brick80", "Btn_Brick81", "Btn_Brick82", "Btn_Brick83", "Btn_Brick84", "Btn_Brick85",
      "Btn_Brick86", "Btn_Brick87", "Btn_Brick88", "Btn_Brick89", "Btn_BrickHB", "Btn_BrickVB",
      "Btn_BrickSB", "Btn_BrickHVB", "Btn_Brick74", "Btn_Brick75", "Btn_Brick76", "Btn_Brick77",
      "Item", "Item_H", "Item_V", "Item_HV", "Spread", "Btn_Brick71", "Btn_Brick72", "Btn_Brick73",
      "Btn_Wall1_1", "Btn_Wall1_2", "Btn_Wall1_3", "Btn_Wall1_4", "Btn_Wall1_5", "Btn_Brick0_1_2",
      "Btn_Brick0_1_3", "Btn_Brick0_1_4", "Btn_Brick0_1_5", "Btn_Brick0_1_6", "Erase", "Rotate",
      // hit points
      "PlusNum1", "PlusNum5", "PlusNum10", "PlusNum25", "MinusNum1", "MinusNum5", "MinusNum10",
      "MultiNum2", "DivisionNum2", "DivisionNum1_7", "MultiNum1_7",
      // tools
      "BtnCopy", "BtnCopy2", "BtnLineCopy", "BtnMove", "BtnDeleteLine", "BtnUndo", "BtnClear",
      "BtnScroll", "BtnSave", "BtnLoad", "XMLCreate_Score", "Random",
      // generator
      "XMLCreate", "XMLCreate_1", "XMLCreate_2", "XMLCreate_3", "XMLCreate_4", "XMLCreateModel",
      "XMLCreateBonus", "XMLRanomBonus", "XMLCreateNum", "XMLCreateNum2", "XMLChangePlus",
      "XMLChangePlus2", "XMLChangeX2", "XMLChangeTriangle", "XMLChangeItem", "XMLChangeBlockItem",
      "XMLChangeOnOff", "BtnChangeBonus", "BtnResetLine", "PlusPercent"};
  return kButtons;
}

namespace {

// Gives the localization key for a button's caption. "BtnUndo" is not in Looks and gives
// "editor_BtnUndo", "Btn_Wall1_1" gives "editor_wall_1", and a piece without a caption, such as
// "Item", gives an empty key.
std::string CaptionKey(const std::string& name) {
  if (auto l = Looks().find(name); l != Looks().end())
    return l->second.caption != nullptr ? l->second.caption : "";
  return "editor_" + name;
}

// Adds the caption as a child named "Label", the name by which BuildToolbar later finds the scroll
// button's text. Depth 12 puts it over the background at 10 and the icon at 11. The label is
// returned so that the caller can move it.
zv::Label* Caption(zv::Node* parent, const std::string& key, float w, float h, int size) {
  zv::Node* n = parent->CreateChild("Label");
  auto* l = n->AddComponent<zv::Label>();
  l->font_size = size;
  l->width = w;
  l->height = h;
  l->depth = 12;
  l->overflow = zv::LabelOverflow::Shrink;
  l->max_lines = 2;
  l->color = {0.08f, 0.1f, 0.18f, 1};
  l->effect = zv::LabelEffect::None;
  // The translated text is needed before the test below, because it is the translation, not the
  // key, that decides between one line and two.
  l->text = zv::Localization::Get(key);
  // One word stays on one line (smaller) instead of breaking inside itself.
  if (l->text.find(' ') == std::string::npos) l->max_lines = 1;
  // The key is stored as well as the text, so the label stays tied to its entry and not just to
  // the words found now.
  n->AddComponent<zv::Localize>()->key = key;
  return l;
}

}  // namespace

// Builds the three parts from top to bottom under the given node and stores the labels and inputs
// that other methods use. BuildScreen calls it during Awake, so the inputs exist before Start puts
// text in them. The texts of the status row are left for Redraw to fill.
void NewMapTool::BuildToolbar(zv::Node* bar) {
  // Shared by the map row and the grid. It makes a button without a caption and returns its node,
  // so the caller can add a caption, an icon or both.
  auto button_at = [&](const std::string& name, zv::Vec2 at, float w, float h, const char* sprite) {
    zv::Node* n = bar->CreateChild(name);
    n->set_local_position({at.x, at.y, 0});
    auto* bg = n->AddComponent<zv::Sprite>();
    bg->sprite_name = sprite;
    bg->width = w;
    bg->height = h;
    bg->depth = 10;  // drawn whole: these buttons are smaller than the picture's slice border
    auto* b = n->AddComponent<zv::Button>();
    b->pressed_scale = 0.94f;
    // The name is captured by value because the parameter may refer to a temporary string made
    // from a literal, which is gone long before a click. Redraw follows the action so that the
    // board and the status row show its result.
    b->on_click.push_back([this, name] {
      onBtnEvent_Make(name);
      Redraw();
    });
    return n;
  };

  // Status row: the chosen piece, the mode, the +1 counter and the row counter.
  zv::Node* chosen = bar->CreateChild("SelectedItem");
  chosen->set_local_position({-330, -95, 0});
  SelectedItem = chosen->AddComponent<zv::Sprite>();
  SelectedItem->width = SelectedItem->height = 40;
  SelectedItem->depth = 11;
  // Makes an empty one-line label at the height of the chosen piece; long text shrinks to the
  // given width.
  auto status = [&](const char* name, float x, float w) {
    zv::Node* n = bar->CreateChild(name);
    n->set_local_position({x, -95, 0});
    auto* l = n->AddComponent<zv::Label>();
    l->width = w;
    l->height = 40;
    l->font_size = 26;
    l->depth = 11;
    l->markup = false;
    l->overflow = zv::LabelOverflow::Shrink;
    l->max_lines = 1;
    l->color = {0.96f, 0.94f, 0.9f, 1};
    return l;
  };
  SelectedLabel_ = status("SelectedLabel", -150, 300);
  currnetpluscnt = status("currnetpluscnt", 120, 120);
  alllinecnt = status("alllinecnt", 260, 120);

  // Map row: stepping round the name input, the percentage input, paging and zoom.
  const float y = -148;
  // Made without a caption here; the loop further down finds this button and Btn_Right by name and
  // adds theirs.
  button_at("Btn_Left", {-325, y}, 60, 44, "ui_button_blue");
  // Builds a sliced panel, a left-aligned text child and the text field on the panel's own node.
  // The text is 16 narrower than the panel, so it keeps clear of the frame: 154 for the name input
  // of 170.
  auto input = [&](const char* name, float x, float w) {
    zv::Node* n = bar->CreateChild(name);
    n->set_local_position({x, y, 0});
    auto* bg = n->AddComponent<zv::Sprite>();
    bg->sprite_name = "ui_panel_inner";
    bg->type = zv::SpriteType::Sliced;
    bg->border[0] = bg->border[1] = bg->border[2] = bg->border[3] = 18;
    bg->width = w;
    bg->height = 44;
    bg->depth = 10;
    zv::Node* t = n->CreateChild("Label");
    auto* l = t->AddComponent<zv::Label>();
    l->width = w - 16;
    l->height = 40;
    l->font_size = 26;
    l->depth = 11;
    l->align = zv::TextAlign::Left;
    l->overflow = zv::LabelOverflow::Shrink;
    l->max_lines = 1;
    l->color = {0.96f, 0.94f, 0.9f, 1};
    auto* field = n->AddComponent<zv::TextInput>();
    field->character_limit = 64;
    return field;
  };
  m_inputfield = input("MapID", -205, 170);
  button_at("Btn_Right", {-85, y}, 60, 44, "ui_button_blue");
  m_inputfield_percent = input("Percent", 15, 110);
  // Start copies fileName_ into the field; this handler carries typing the other way, so the
  // member follows the input. The percentage input works alike.
  m_inputfield->on_change.push_back([this](const std::string& v) { fileName_ = v; });
  m_inputfield_percent->on_change.push_back(
      [this](const std::string& v) { fileName_percent_ = v; });
  // Centres fall at 110, 173, 236 and 299; with buttons 58 wide, a step of 63 leaves a gap of 5.
  float x = 110;
  for (const char* name : {"Page_Left", "Page_Right", "Scale_Left", "Scale_Right"}) {
    zv::Node* n = button_at(name, {x, y}, 58, 44, "ui_button_grey");
    Caption(n, std::string("editor_") + name, 52, 40, 22);
    x += 63;
  }
  // Both nodes must already exist, since the result of Find is passed on without a test.
  for (const char* name : {"Btn_Left", "Btn_Right"})
    Caption(bar->Find(name), std::string("editor_") + name, 52, 40, 24);

  // The button grid: ten to a row.
  constexpr int kColumns = 10;
  // The steps are the button size plus a gap of 5 both ways.
  constexpr float kW = 66, kH = 44, kStepX = 71, kStepY = 49;
  const auto& names = ToolbarButtons();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const int col = static_cast<int>(i) % kColumns;
    const int row = static_cast<int>(i) / kColumns;
    // The first column at -319.5 and the tenth at -319.5 + 9 * 71 = 319.5 centre the grid on the
    // toolbar. Index 23 is column 3 of row 2, both counted from 0, so it sits at (-106.5, -303).
    const zv::Vec2 at{-319.5f + kStepX * static_cast<float>(col),
                      -205.0f - kStepY * static_cast<float>(row)};
    // Piece is tested before generator when the background is chosen, so an entry in Looks makes a
    // button grey whatever its name.
    const bool piece = Looks().count(name) > 0;
    // rfind with position 0 can match only at the start, so this is a prefix test. It also turns
    // XMLCreate_Score green, although the list has it among the tools.
    const bool generator = name.rfind("XML", 0) == 0 || name == "BtnChangeBonus" ||
                           name == "BtnResetLine" || name == "PlusPercent";
    zv::Node* n = button_at(name, at, kW, kH,
                            piece       ? "ui_button_grey"
                            : generator ? "ui_button_green"
                                        : "ui_button_blue");
    if (piece) {
      // at() cannot throw here, because piece is true only when the name is in the table.
      const ButtonLook& look = Looks().at(name);
      zv::Node* icon = n->CreateChild("Icon");
      auto* s = icon->AddComponent<zv::Sprite>();
      s->sprite_name = std::string("editor/") + look.icon;
      s->width = s->height = 34;
      s->depth = 11;
      // Only the icon's node turns; the background and the caption are outside it and stay
      // upright.
      icon->set_local_rotation(static_cast<float>(look.turn));
      // With a caption, the two share the 66 units of the button: the icon is centred at -14 and
      // the caption at 16, each 34 wide.
      if (look.caption != nullptr) {
        icon->set_local_position({-14, 0, 0});
        Caption(n, look.caption, 34, 40, 22)->node()->set_local_position({16, 0, 0});
      }
    } else {
      Caption(n, CaptionKey(name), kW - 6, kH - 4, 17);
    }
  }
  // BtnScroll has no entry in Looks, so it took the caption branch and has a "Label" child. If it
  // were dropped from the list, scroll_text would be null.
  zv::Node* scroll = bar->Find("BtnScroll");
  scroll_text = scroll != nullptr ? scroll->Find("Label")->GetComponent<zv::Label>() : nullptr;
}
