#include "play/stage_record_check.h"

#include <cmath>
#include <map>
#include <tuple>

#include "play/stage_rules.h"
#include "playfield/game_unit_factory.h"
#include "playfield/item_type.h"

namespace {

bool InRange(long long v, long long lo, long long hi) {
  return v >= lo && v <= hi;
}

std::string Field(const char* name, long long value) {
  return std::string(name) + " " + std::to_string(value) + " is out of range";
}

}  // namespace

std::string CheckStageRecord(const Save_Stage& r, const StageRecordLimits& limits) {
  if (!InRange(r.stagenum, 1, stage_rules::kHighestStage)) return Field("stage", r.stagenum);
  if (r.stagenum != limits.select_stagenum)
    return "the record is of stage " + std::to_string(r.stagenum) + ", not of stage " +
           std::to_string(limits.select_stagenum);
  if (limits.map_cells <= 0) return "stage " + std::to_string(r.stagenum) + " has no map";
  if (!limits.has_score) return "stage " + std::to_string(r.stagenum) + " has no score record";

  if (r.stage_score < 0) return Field("score", r.stage_score);
  if (!InRange(r.stage_maxcreateblockcount, 0, limits.map_cells))
    return Field("cell count", r.stage_maxcreateblockcount);
  if (!InRange(r.stage_lastcreateblockcount, 0, limits.map_cells))
    return Field("cells created", r.stage_lastcreateblockcount);
  if (!InRange(r.stage_nextcreateline, 0, 14))
    return Field("rows to create", r.stage_nextcreateline);
  if (!InRange(r.remainblockcount, 0, limits.map_cells))
    return Field("bricks left", r.remainblockcount);
  if (!InRange(r.before_blockcount, 0, limits.map_cells))
    return Field("bricks at the turn start", r.before_blockcount);
  if (!InRange(r.start_plusballcount, 0, 2)) return Field("turn index", r.start_plusballcount);
  if (!InRange(r.ispassball, 0, 7)) return Field("brick pass", r.ispassball);
  if (!InRange(r.before_ballcount, 1, kMaxRecordBalls))
    return Field("ball count", r.before_ballcount);
  if (!InRange(r.m_buyball_count, 0, 3LL * kMaxRecordBalls))
    return Field("bought balls", r.m_buyball_count);
  if (!InRange(r.m_beforepassballcount, 0, 3LL * kMaxRecordBalls))
    return Field("balls before the pass", r.m_beforepassballcount);
  if (!InRange(r.continue_count, 0, kMaxRecordBalls)) return Field("continues", r.continue_count);
  if (!std::isfinite(r.m_passballcount) || r.m_passballcount < 0.0f ||
      r.m_passballcount > 5.0f * kMaxRecordBalls)
    return "the brick-pass ball count is not a usable number";
  if (!std::isfinite(r.BirckBoard_Y)) return "the board position is not a number";
  if (!std::isfinite(r.Dummy_X) || std::fabs(r.Dummy_X) > 360.0f)
    return "the launcher position is outside the board";

  std::map<std::tuple<bool, float, float>, int> stacked;
  for (size_t i = 0; i < r.objectlist.size(); ++i) {
    const Save_Stage_Object& o = r.objectlist[i];
    const std::string at = "object " + std::to_string(i) + ": ";
    if (o.IsBlockOrItem == 3) continue;
    if (o.IsBlockOrItem == 1) {
      if (BrickTemplateName(static_cast<BrickType>(o.BrickOrItemType)).empty())
        return at + "unknown brick type " + std::to_string(o.BrickOrItemType);
      if (!InRange(o.BlockHP, 0, 100'000'000)) return at + Field("hit points", o.BlockHP);
    } else if (o.IsBlockOrItem == 2) {
      if (!InRange(o.BrickOrItemType, 1, 5))
        return at + "unknown item type " + std::to_string(o.BrickOrItemType);
    } else {
      return at + "unknown object kind " + std::to_string(o.IsBlockOrItem);
    }
    if (!std::isfinite(o.X) || !std::isfinite(o.Y)) return at + "position is not a number";
    if (++stacked[{o.IsWall, o.X, o.Y}] > kMaxStackedObjects)
      return at + "too many objects in one place";
  }
  return {};
}
