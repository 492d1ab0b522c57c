// The unfinished-stage record of a numbered stage: the counters of the controller and the
// units on the board, written at each turn start after the first and after the items and the
// continue that change the board or the ball count.
#include "core/account.h"
#include "core/save_data_utility.h"
#include "platform/ui/ui_root.h"
#include "play/game.h"
#include "playfield/units/brick.h"
#include "playfield/units/item.h"

namespace {

// Answers the record writer's two questions about the board while one write runs.
class BoardSource : public StageBoardSource {
 public:
  explicit BoardSource(Game& game) : game_(game) {}
  std::vector<Save_Stage_Object> Set_SaveStage() override { return game_.Set_SaveStage(); }
  int Set_SaveStage_GetAniItemCount() override { return game_.Set_SaveStage_GetAniItemCount(); }

 private:
  Game& game_;
};

bool ReverseFlag(const Brick& b) {
  switch (b.brickType) {
    case BrickType::TurnChange_Close:
    case BrickType::TurnChange_NM_Close:
      return b.changemode;
    case BrickType::TurnChange:
    case BrickType::TurnChange_NM:
      return !b.changemode;
    default:
      return false;
  }
}

bool IsNoDamageKind(BrickType t) {
  const int v = static_cast<int>(t);
  return v >= 16 && v <= 20;
}

}  // namespace

void Game::Save_StageData(bool isturnon) {
  if (_gamemode != 0) return;
  BoardSource source(*this);
  SaveDataUtility::SetStageBoardSource(&source);
  SaveDataUtility::Save_Stage(
      Account::Instance()->select_stagenum, currentscore, basicBallCount + playbonusballcount,
      stage_lastcreateblockcount, stage_maxcreateblockcount, stage_nextcreateline,
      brickBoard->local_position().y, ballContainer->node()->local_position().x, blockcount,
      start_plusballcount, isballplus, isturnon ? false : islinedestroy, _ballpass,
      before_ballcount + playbonusballcount, isturnon ? 0 : m_buyball_count, m_beforepassballcount,
      m_passballison, m_passballcount, m_destroylineballcount, before_blockcount, continue_count);
  SaveDataUtility::SetStageBoardSource(nullptr);
}

std::vector<Save_Stage_Object> Game::Set_SaveStage() {
  // Notes in board order: the item layer, the brick layer, then the wall layer.
  struct Note {
    Brick* brick = nullptr;
    Item* item = nullptr;
    bool wall = false;
  };
  std::vector<Note> notes;
  auto note_item = [&](Item* it, bool wall) {
    if (it->itemType == ItemType::None) return;
    // A ball item whose pick-up is flying is counted in the ball count instead.
    if (it->itemType == ItemType::Ball && it->_aniplay) return;
    notes.push_back({nullptr, it, wall});
  };
  for (const auto& child : itemContainer->children())
    if (Item* it = child->GetComponent<Item>()) note_item(it, false);
  for (const auto& child : brickContainer->children())
    if (Brick* b = child->GetComponent<Brick>()) notes.push_back({b, nullptr, false});
  for (const auto& child : wallContainer->children()) {
    if (Brick* b = child->GetComponent<Brick>()) {
      notes.push_back({b, nullptr, true});
    } else if (Item* it = child->GetComponent<Item>()) {
      note_item(it, true);
    }
  }

  std::vector<Save_Stage_Object> list;
  list.reserve(notes.size());
  for (const Note& n : notes) {
    Save_Stage_Object o;
    if (n.brick != nullptr) {
      const Brick& b = *n.brick;
      if (b.GetHP() > 0 || IsNoDamageKind(b.brickType)) {
        const zv::Vec3 p = b.node()->local_position();
        o.IsBlockOrItem = 1;
        o.BrickOrItemType = static_cast<int>(b.brickType);
        o.X = p.x;
        o.Y = p.y;
        o.BlockHP = b.GetHP();
        o.IsWall = n.wall;
        o.reverse_onoff = ReverseFlag(b);
      } else {
        o.IsBlockOrItem = 3;
      }
    } else {
      const zv::Vec3 p = n.item->node()->local_position();
      o.IsBlockOrItem = 2;
      o.BrickOrItemType = static_cast<int>(n.item->itemType);
      o.X = p.x;
      o.Y = p.y;
      o.IsWall = n.wall;
    }
    list.push_back(o);
  }
  saveddata_forreturn_savestage.clear();
  return list;
}

int Game::Set_SaveStage_GetAniItemCount() {
  int n = 0;
  for (const auto& child : itemContainer->children())
    if (const Item* it = child->GetComponent<Item>();
        it != nullptr && it->itemType == ItemType::Ball && it->_aniplay)
      ++n;
  return n;
}
