/*
 * Translates the piece shown in one grid cell into the brick type and hit points recorded for it.
 * RecordForCell starts from a default record and switches on the sprite; triangle sprites also
 * pass through TriangleForTurn, which picks one of four corner types by the turn. Nothing is kept
 * between calls.
 */
#include "editor/piece_catalogue.h"

// Matches the turn exactly: 360 or -90 is not wrapped and returns false. In that case out is left
// as it was, so read it only after a true result.
bool TriangleForTurn(int turn, BrickType t0, BrickType t90, BrickType t180, BrickType t270,
                     BrickType& out) {
  switch (turn) {
    case 0:
      out = t0;
      return true;
    case 90:
      out = t90;
      return true;
    case 180:
      out = t180;
      return true;
    case 270:
      out = t270;
      return true;
    default:
      return false;
  }
}

CellRecord RecordForCell(const EditorCell& cell) {
  CellRecord r;
  // A hidden piece keeps has_map_code true, unlike a wall, although both record None and 0.
  if (!cell.piece_shown) return r;
  using B = BrickType;
  auto with_label = [&](B type) {
    r.type = type;
    r.hp = cell.label;
  };
  auto without_hp = [&](B type) { r.type = type; };
  auto triangle = [&](B t0, B t90, B t180, B t270, bool hp) {
    B type = B::None;
    // The type goes through a local, so an odd turn leaves r at None with 0 hit points and only
    // clears the flag.
    if (!TriangleForTurn(cell.turn, t0, t90, t180, t270, type)) {
      r.has_map_code = false;
      return;
    }
    r.type = type;
    if (hp) r.hp = cell.label;
  };
  switch (cell.sprite) {
    case PieceSprite::brick_1:
    case PieceSprite::Bluishgreen_A01:
      with_label(B::Normal);
      break;
    case PieceSprite::brick_8:
      with_label(B::Normal);
      r.temphp2 = 2;
      break;
    case PieceSprite::brick_1_1:
      // The corner follows the turn: turn 90 with label 12 gives Triangle_RB and hp 12.
      triangle(B::Triangle_LB, B::Triangle_RB, B::Triangle_RT, B::Triangle_LT, true);
      break;
    case PieceSprite::brick_8_1:
      triangle(B::Triangle_LB, B::Triangle_RB, B::Triangle_RT, B::Triangle_LT, true);
      // Skipped for an odd turn, so that a None record carries no doubling mark.
      if (r.has_map_code) r.temphp2 = 2;
      break;
    case PieceSprite::brick_5:
      with_label(B::NormalBonus);
      break;
    case PieceSprite::brick_lock_6:
      with_label(B::NMNormal);
      break;
    case PieceSprite::brick_lock_6_1:
      triangle(B::NMTriangle_LB, B::NMTriangle_RB, B::NMTriangle_RT, B::NMTriangle_LT, true);
      break;
    case PieceSprite::brick_lock_0:
      without_hp(B::NMNormal_ND);
      break;
    case PieceSprite::brick_lock_0_1:
      triangle(B::NMTriangle_LB_ND, B::NMTriangle_RB_ND, B::NMTriangle_RT_ND, B::NMTriangle_LT_ND,
               false);
      break;
    // Bomb sprite 2 is the horizontal one and 1 the vertical; item_2 and item_1 below pair up the
    // same way.
    case PieceSprite::brick_item_A_2:
      with_label(B::HorizontalBomb);
      break;
    case PieceSprite::brick_item_A_1:
      with_label(B::VerticalBomb);
      break;
    case PieceSprite::brick_item_A_4:
      with_label(B::SurroundBomb);
      break;
    case PieceSprite::brick_item_A_3:
      with_label(B::HoriVerticalBomb);
      break;
    case PieceSprite::brick_Y_2:
      with_label(B::TurnChange);
      break;
    case PieceSprite::brick_Y_1:
      with_label(B::TurnChange_Close);
      break;
    case PieceSprite::brick_Y_4:
      with_label(B::TurnChange_NM);
      break;
    case PieceSprite::brick_Y_3:
      with_label(B::TurnChange_NM_Close);
      break;
    case PieceSprite::item_plus1:
      without_hp(B::ItemPlus1);
      break;
    case PieceSprite::item_2:
      without_hp(B::HorizontalDamage);
      break;
    case PieceSprite::item_1:
      without_hp(B::VerticalDamage);
      break;
    case PieceSprite::item_3:
      without_hp(B::HoriVerticalDamage);
      break;
    case PieceSprite::item_4:
      without_hp(B::Spread);
      break;
    case PieceSprite::Huddle:
    case PieceSprite::GageStar:
    case PieceSprite::LengthAttack:
    case PieceSprite::BreadthAttack:
      r.has_map_code = false;
      break;
  }
  return r;
}
