/*
 * Reflects the same incoming direction off one or both normals and returns the mix without
 * normalizing it, so its length varies.
 */
#include "playfield/board/rebound.h"

#include "playfield/board/board_hit.h"

zv::Vec3 BrickRebound(zv::Vec3 d, zv::Vec3 n, bool diagonal_group, bool diagonal_linegroup,
                      zv::Vec3 n2) {
  const zv::Vec3 r = Reflect(d, n);
  if (!diagonal_group) return r;
  const zv::Vec3 R = Reflect(d, n2);
  zv::Vec3 mixed = r;
  // With d.y exactly 0, neither weighted branch runs and r stands.
  if (!diagonal_linegroup) {
    mixed = r + R;
  } else if (d.y > 0.0f) {
    mixed = R.y > r.y ? r * 2.0f + R : r + R * 2.0f;
  } else if (d.y < 0.0f) {
    mixed = r.y > R.y ? r * 2.0f + R : r + R * 2.0f;
  }
  return SqLength3(NormalizeOrZero(mixed)) == 0.0f ? r : mixed;
}
