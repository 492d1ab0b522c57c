/*
 * Decides whether a stored unfinished-stage record may be resumed. The loader fetches the bytes,
 * parses them, gathers the limits of the stage and runs the check, which answers with the text of
 * the first rule that fails. An empty text means the record passed; in the loader any other text
 * leads to a log line and the erasing of the record.
 */
#include "play/stage_record_check.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/current_prefs.h"
#include "core/save_data_utility.h"
#include "platform/store/preference_store.h"
#include "play/stage_rules.h"
#include "playfield/stage/item_type.h"
#include "playfield/stage/map_id.h"
#include "playfield/stage/stage_map_cache.h"
#include "playfield/stage/stage_score.h"
#include "playfield/stage/state_in.h"
#include "playfield/units/game_unit_factory.h"

namespace {

// Both ends are inclusive, and the wide type lets bounds such as 3LL * kMaxRecordBalls compare
// without narrowing.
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
  // The cell and brick ranges below take map_cells as their upper bound, so a stage without a map
  // has to stop here.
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
  // 0 means no pass level; the resume treats 1 and up as active and looks up a multiplier for 2 to
  // 7.
  if (!InRange(r.ispassball, 0, 7)) return Field("brick pass", r.ispassball);
  if (!InRange(r.before_ballcount, 1, kMaxRecordBalls))
    return Field("ball count", r.before_ballcount);
  if (!InRange(r.m_buyball_count, 0, 3LL * kMaxRecordBalls))
    return Field("bought balls", r.m_buyball_count);
  if (!InRange(r.m_beforepassballcount, 0, 3LL * kMaxRecordBalls))
    return Field("balls before the pass", r.m_beforepassballcount);
  if (!InRange(r.continue_count, 0, kMaxRecordBalls)) return Field("continues", r.continue_count);
  // NaN would slip through both comparisons, so finiteness is tested as well. The cap of 5 per
  // ball sits just above the largest pass multiplier, 4.9.
  if (!std::isfinite(r.m_passballcount) || r.m_passballcount < 0.0f ||
      r.m_passballcount > 5.0f * kMaxRecordBalls)
    return "the brick-pass ball count is not a usable number";
  // The board steps down a cell a turn: at most once per map row, per board row and per line a
  // continue clears, with room for the brick pass; it never rises far above its start.
  const double cells_down =
      limits.map_cells / 11.0 + 13.0 + 3.0 * static_cast<double>(r.continue_count) + 16.0;
  // A map of 110 cells with no continues gives 10 + 13 + 0 + 16 = 39 cells, so the board may lie
  // between -2496 and 1024.
  if (!std::isfinite(r.BirckBoard_Y) || r.BirckBoard_Y > 64.0f * 16.0f ||
      static_cast<double>(r.BirckBoard_Y) < -64.0 * cells_down)
    return "the board position is outside the stage";
  if (!std::isfinite(r.Dummy_X) || std::fabs(r.Dummy_X) > 360.0f)
    return "the launcher position is outside the board";

  // The key is the wall flag with the exact position: a brick and an item in one place count
  // together, a wall object there counts apart.
  std::map<std::tuple<bool, float, float>, int> stacked;
  for (size_t i = 0; i < r.objectlist.size(); ++i) {
    const Save_Stage_Object& o = r.objectlist[i];
    const std::string at = "object " + std::to_string(i) + ": ";
    // Set_SaveStage writes kind 3 for a destroyed brick and fills in nothing else, so there is
    // nothing more to check.
    if (o.IsBlockOrItem == 3) continue;
    if (o.IsBlockOrItem == 1) {
      // An empty template name serves as the test for an unknown brick type.
      if (BrickTemplateName(static_cast<BrickType>(o.BrickOrItemType)).empty())
        return at + "unknown brick type " + std::to_string(o.BrickOrItemType);
      // Zero is allowed because the no-damage kinds are written whatever their hit points.
      if (!InRange(o.BlockHP, 0, 100'000'000)) return at + Field("hit points", o.BlockHP);
    } else if (o.IsBlockOrItem == 2) {
      if (!InRange(o.BrickOrItemType, 1, 5))
        return at + "unknown item type " + std::to_string(o.BrickOrItemType);
    } else {
      return at + "unknown object kind " + std::to_string(o.IsBlockOrItem);
    }
    // This has to precede the map lookup, since a NaN in the key would break the ordering of the
    // map.
    if (!std::isfinite(o.X) || !std::isfinite(o.Y)) return at + "position is not a number";
    if (++stacked[{o.IsWall, o.X, o.Y}] > kMaxStackedObjects)
      return at + "too many objects in one place";
  }
  return {};
}

// Starts from limits that CheckStageRecord refuses, so a missing map or score needs no error path
// of its own.
StageRecordLimits LimitsOfStage(int stagenum, int select_stagenum) {
  StageRecordLimits limits;
  limits.select_stagenum = select_stagenum;
  const auto id = StageMapId(stagenum);
  if (!id) return limits;
  StageMapCache& maps = *StageMapCache::Instance();
  maps.ReadFile(*id);
  if (const auto* cells = maps.GetMap(*id)) limits.map_cells = static_cast<int>(cells->size());
  const std::string score = StageScore::Instance()->GetScore(stagenum);
  const size_t comma = score.find(',');
  if (comma != std::string::npos) {
    const int first = std::atoi(score.c_str());
    const int second = std::atoi(score.c_str() + comma + 1);
    // For "1200,3000" atoi stops at the comma and gives 1200, then 3000. Text that is not a number
    // gives 0 and fails one of the two conditions.
    limits.has_score = first > 0 && second > first;
  }
  return limits;
}

std::optional<Save_Stage> LoadUnfinishedStage() {
  zv::PreferenceStore* store = CurrentPrefs();
  if (store == nullptr) return std::nullopt;
  const auto bytes = store->GetBytes(SaveDataUtility::kStageKey);
  // Fewer than two bytes count as no record, with no log line and no erasing.
  if (!bytes || bytes->size() < 2) return std::nullopt;
  std::string why;
  std::optional<Save_Stage> record = SaveDataUtility::ReadStage(*bytes, &why);
  // The record's own number is passed as the selected stage, so the stage match cannot fail here;
  // the resume tests it against the real selection.
  if (record) why = CheckStageRecord(*record, LimitsOfStage(record->stagenum, record->stagenum));
  if (!why.empty()) {
    spdlog::warn("the unfinished-stage record is refused and erased: {}", why);
    SaveDataUtility::Save_Stage_Clean();
    return std::nullopt;
  }
  return record;
}
