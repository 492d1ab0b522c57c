// The toolbar's dispatch (onBtnEvent_Make): view buttons keep the mode; every other button ends
// all modes first, then does its own action.
#include <charconv>
#include <map>

#include <spdlog/spdlog.h>

#include "editor/grid_snapshot.h"
#include "editor/map_text.h"
#include "editor/new_map_tool.h"
#include "platform/engine/node.h"
#include "platform/ui/label.h"
#include "platform/ui/text_input.h"

namespace {

// Maps a button to the sprite name that Place looks up, or to "Finger" for erasing. Btn_Brick1 to
// Btn_Brick4 give the same triangle: the button sets no turn, which comes from clicking the cell
// repeatedly.
const std::map<std::string, std::string, std::less<>>& PieceButtons() {
  static const std::map<std::string, std::string, std::less<>> kPieces = {
      {"Btn_Brick0", "brick_1"},
      {"Btn_Brick1", "brick_1_1"},
      {"Btn_Brick2", "brick_1_1"},
      {"Btn_Brick3", "brick_1_1"},
      {"Btn_Brick4", "brick_1_1"},
      {"Btn_Brick5", "Bluishgreen_A01"},
      {"Btn_Brick71", "GageStar"},
      {"Btn_Brick72", "LengthAttack"},
      {"Btn_Brick73", "BreadthAttack"},
      {"Btn_Brick74", "brick_Y_1"},
      {"Btn_Brick75", "brick_Y_3"},
      {"Btn_Brick76", "brick_Y_2"},
      {"Btn_Brick77", "brick_Y_4"},
      {"Btn_Brick80", "brick_lock_6"},
      {"Btn_Brick81", "brick_lock_6_1"},
      {"Btn_Brick82", "brick_lock_6_1"},
      {"Btn_Brick83", "brick_lock_6_1"},
      {"Btn_Brick84", "brick_lock_6_1"},
      {"Btn_Brick85", "brick_lock_0"},
      {"Btn_Brick86", "brick_lock_0_1"},
      {"Btn_Brick87", "brick_lock_0_1"},
      {"Btn_Brick88", "brick_lock_0_1"},
      {"Btn_Brick89", "brick_lock_0_1"},
      {"Btn_BrickHB", "brick_item_A_2"},
      {"Btn_BrickVB", "brick_item_A_1"},
      {"Btn_BrickSB", "brick_item_A_4"},
      {"Btn_BrickHVB", "brick_item_A_3"},
      {"Item", "item_plus1"},
      {"Item_H", "item_2"},
      {"Item_V", "item_1"},
      {"Item_HV", "item_3"},
      {"Spread", "item_4"},
      {"Erase", "Finger"},
  };
  return kPieces;
}

// plusnum is either a plain amount to add or one of the hp_step codes, and goes unchanged to
// ApplyHpStep; label is the mode text.
struct HpButton {
  int plusnum;
  const char* label;
};

const std::map<std::string, HpButton, std::less<>>& HpButtons() {
  static const std::map<std::string, HpButton, std::less<>> kHp = {
      {"PlusNum1", {1, "+1"}},
      {"PlusNum5", {5, "+5"}},
      {"PlusNum10", {10, "+10"}},
      {"PlusNum25", {25, "+25"}},
      {"MinusNum1", {-1, "-1"}},
      {"MinusNum5", {-5, "-5"}},
      {"MinusNum10", {-10, "-10"}},
      {"MultiNum2", {hp_step::kDouble, "MultiNum2"}},
      {"DivisionNum2", {hp_step::kHalve, "DivisionNum2"}},
      {"DivisionNum1_7", {hp_step::kDivide17, "DivisionNum1_7"}},
      {"MultiNum1_7", {hp_step::kMultiply17, "MultiNum1_7"}},
  };
  return kHp;
}

// Accepts a text only if all of it is a number that fits an int: "12" gives 12, while "12a", "
// 12", "+12" and an empty text give none.
std::optional<int> WholeNumber(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// As WholeNumber, for a float. from_chars ignores the locale, so the decimal mark is a dot: "1.5"
// is read and "1,5" is refused.
std::optional<float> DecimalNumber(const std::string& s) {
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Suffix after a prefix as a number in [lo, hi], or none.
std::optional<int> NumberedButton(std::string_view name, std::string_view prefix, int lo, int hi) {
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  // The prefix check above also proves the name is long enough; substr would throw for a start
  // past the end. "Btn_Wall1_3" with the range 1 to 5 gives 3, and "Btn_Wall1_9" gives none.
  auto n = WholeNumber(name.substr(prefix.size()));
  if (!n || *n < lo || *n > hi) return std::nullopt;
  return n;
}

}  // namespace

// EndAll clears this text, so it has to be called after EndAll; a button that shows no text leaves
// it empty.
void NewMapTool::ShowMode(const std::string& text) {
  modes_.SelectedLabel = text;
}

// Any press withdraws an armed quit. Paging and scaling return before EndAll, which is how they
// keep the mode; the other names go through one chain, and those it does not know end up in
// RunGenerator.
void NewMapTool::onBtnEvent_Make(const std::string& name) {
  quit_armed_ = false;
  if (name == "Page_Left" || name == "Page_Right") {
    PageMove(name == "Page_Right");
    return;
  }
  if (name == "Scale_Left" || name == "Scale_Right") {
    ScaleMove(name == "Scale_Right");
    return;
  }
  modes_.EndAll();

  if (auto p = PieceButtons().find(name); p != PieceButtons().end()) {
    // Setting the name is enough, as EndAll has just turned isselecteditem on.
    modes_.SelectedItem = p->second;
  } else if (auto wall = NumberedButton(name, "Btn_Wall1_", 1, 5)) {
    // Place returns early on an empty SelectedItem, so a name is needed even though isselectedwall
    // decides what is drawn.
    modes_.SelectedItem = "Huddle";
    modes_.isselectedwall = true;
    modes_.wallline = *wall;
  } else if (name == "Rotate") {
    modes_.SelectedItem = "ingame_clear_icon_re";
    // isselecteditem is still on, but onBtnEvent tests isrotate earlier, so a click turns the
    // piece and does not reach Place.
    modes_.isrotate = true;
  } else if (auto multi = NumberedButton(name, "Btn_Brick0_1_", 2, 6)) {
    modes_.multiblock = 1;
    modes_.multiblockcnt = *multi;
  } else if (auto hp = HpButtons().find(name); hp != HpButtons().end()) {
    // Has to be switched off here: onBtnEvent tests isselecteditem before isselectedplusnum, and
    // the step would otherwise never run.
    modes_.isselecteditem = false;
    modes_.isselectedplusnum = true;
    modes_.plusnum = hp->second.plusnum;
    ShowMode(hp->second.label);
  } else if (name == "BtnCopy") {
    modes_.iscopy = true;
    ShowMode("Copy");
  } else if (name == "BtnCopy2") {
    modes_.iscopy_num = true;
    ShowMode("Copy2");
  } else if (name == "BtnLineCopy") {
    modes_.ismoveline = 1;
    ShowMode("LineCopy");
  } else if (name == "BtnMove") {
    modes_.ismoveBlock = 1;
    ShowMode("Move");
  } else if (name == "BtnDeleteLine") {
    modes_.isdeleteline = true;
    ShowMode("DeleteLine");
  } else if (name == "BtnUndo") {
    const GridSnapshot undo = m_tempsavemap.GetUndoData();
    // With nothing stored, the grid stays as it is and no mode text appears.
    if (!undo.empty()) {
      grid_->ClearMap();
      CreateNewMap(*grid_, undo);
      m_tempsavemap.ClearData();
      ShowMode("Undo");
    }
  } else if (name == "BtnClear") {
    grid_->ClearMap();
    // The counters are reset by hand, the number together with its text, so that the next plus
    // item counts from 0.
    grid_->currnetpluscnt_num = 0;
    grid_->currnetpluscnt = "0";
    grid_->alllinecnt = "0";
    ShowMode("Clear");
  } else if (name == "BtnScroll") {
    // Read before the toggle: a panel that was shown is now hidden, hence "Scroll Off".
    const bool shown = m_Scroll->active_self();
    m_Scroll->SetActive(!shown);
    const char* text = shown ? "Scroll Off" : "Scroll On";
    if (scroll_text != nullptr) scroll_text->text = text;
    ShowMode(text);
  } else if (name == "BtnSave") {
    // A failed save keeps the undo store and says so; the old file stays whole.
    if (map_folder_->Save(*grid_, fileName_)) {
      // Updated only once Save has succeeded, so after a failure saved_text_ still describes the
      // last good save or load.
      saved_text_ = GridToMapText(*grid_);
      m_tempsavemap.ClearData();
      ShowMode("Save");
    } else {
      ShowMode("Save failed");
    }
  } else if (name == "BtnLoad") {
    // A name the folder does not hold loads nothing: that is no "Load", and the undo store
    // still belongs to the grid on screen.
    const MapLoadResult r = map_folder_->Load(*grid_, fileName_);
    if (r.outcome != MapLoad::Drawn) {
      ShowMode("Load failed");
      return;
    }
    saved_text_ = GridToMapText(*grid_);
    m_tempsavemap.ClearData();
    ShowMode("Load");
  } else if (name == "Btn_Left" || name == "Btn_Right") {
    const auto n = WholeNumber(fileName_);
    const bool left = name == "Btn_Left";
    // Stepping left stops at 1 and the last step right goes from 3000 to 3001. A name that is not
    // a whole number has no neighbours, so the press only ends the modes.
    if (!n || (left ? *n < 2 : *n > 3000)) return;
    const int next = left ? *n - 1 : *n + 1;
    // A number the folder does not hold keeps the old name, so a later save cannot write
    // this grid under the other number.
    const MapLoadResult r = map_folder_->Load(*grid_, std::to_string(next));
    if (r.outcome != MapLoad::Drawn) {
      ShowMode("Load failed");
      return;
    }
    saved_text_ = GridToMapText(*grid_);
    m_tempsavemap.ClearData();
    // The name changes last, after the neighbouring map has been drawn.
    fileName_ = std::to_string(next);
  } else if (name == "XMLCreate_Score") {
    // The export reads the folder only: the grid and the map name stay as they are.
    const auto r = map_folder_->ExportScores();
    // The table is kept even when the export reports failure below.
    m_stagescoredata = r.table;
    if (!r.counted) {
      ShowMode("ScoreSave failed");
      return;
    }
    ShowMode(r.ok ? "ScoreSave" : "ScoreSave failed");
  } else if (name == "PlusPercent") {
    if (auto p = DecimalNumber(fileName_percent_)) {
      // This branch calls the generator directly, so it sets the file name that RunGenerator would
      // otherwise pass on. A percentage that does not parse changes nothing.
      generator_->fileName = fileName_;
      generator_->ChangeHPBlock_Percent(*grid_, *p);
    }
  } else {
    RunGenerator(name);
  }
  // Puts the stored names back into the input fields, for the branches that did not return early;
  // a field that is null is skipped.
  if (m_inputfield != nullptr) m_inputfield->SetText(fileName_, false);
  if (m_inputfield_percent != nullptr) m_inputfield_percent->SetText(fileName_percent_, false);
}

// Finds the generator step by button name in two tables: one of member functions taking the grid,
// one of numbers handed to ChangeBlock. The file name is passed on before the lookup, so each step
// sees the current one. Only BtnResetLine shows a mode text.
void NewMapTool::RunGenerator(const std::string& name) {
  StageGenerator& g = *generator_;
  g.fileName = fileName_;
  EditorGrid& grid = *grid_;
  static const std::map<std::string, void (StageGenerator::*)(EditorGrid&), std::less<>> kSteps = {
      {"XMLCreate", &StageGenerator::createfile_xml},
      {"XMLCreate_1", &StageGenerator::createfile_xml_defaultblock},
      {"XMLCreate_2", &StageGenerator::createfile_xml_triangleblock},
      {"XMLCreate_3", &StageGenerator::createfile_xml_blockitemblock},
      {"XMLCreate_4", &StageGenerator::createfile_xml_itemblock},
      {"XMLCreateModel", &StageGenerator::createfile_xml_model},
      {"XMLCreateBonus", &StageGenerator::createfile_xml_bonusblock},
      {"XMLRanomBonus", &StageGenerator::createfile_xml_bonusblock_clear},
      {"XMLCreateNum", &StageGenerator::SetBlockHP},
      {"XMLCreateNum2", &StageGenerator::SetBlockHP_Clear},
      {"XMLChangePlus", &StageGenerator::ChangePlusItem},
      {"XMLChangePlus2", &StageGenerator::ChangePlusItem_Clear},
      {"BtnChangeBonus", &StageGenerator::ChangeBonusBlock},
  };
  static const std::map<std::string, int, std::less<>> kChangeBlock = {
      {"XMLChangeX2", 3},        {"XMLChangeTriangle", 4}, {"XMLChangeItem", 5},
      {"XMLChangeBlockItem", 6}, {"XMLChangeOnOff", 7},
  };
  if (auto s = kSteps.find(name); s != kSteps.end()) {
    (g.*(s->second))(grid);
  } else if (auto k = kChangeBlock.find(name); k != kChangeBlock.end()) {
    g.ChangeBlock(grid, k->second);
  } else if (name == "BtnResetLine") {
    g.createstage_changenum(grid);
    ShowMode("ResetLine");
  }
  // "Random" and names in no table only end the modes.
}
