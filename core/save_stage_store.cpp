// The unfinished-stage record: its byte layout, writer, reader and erasure.
#include <spdlog/spdlog.h>

#include "core/byte_codec.h"
#include "core/current_prefs.h"
#include "core/record_store.h"
#include "core/save_data_utility.h"
#include "platform/store/preference_store.h"

namespace {

// Turns an unfinished stage into a byte record with a fixed field order, and back. The 21-argument
// Save_Stage joins its counters with the objects from the registered board source, then passes
// through the key and store overloads to record_store, which packs with PackStage. Load_Stage goes
// the other way through ReadStage and sets aside bytes that do not unpack. PackStage and ReadStage
// each spell out the order by hand, so a change to one must be made in the other and in the size
// constants.
constexpr size_t kHeadBytes = 32;
// Seven 4-byte values and two 1-byte flags: 7 * 4 + 2 = 30. The head above is six ints, a float
// and the object count: 8 * 4 = 32.
constexpr size_t kObjectBytes = 30;
// Ten 4-byte values and three flags: 10 * 4 + 3 = 43.
constexpr size_t kTailBytes = 43;
constexpr size_t kTailWithoutContinue = 39;

// Not owned: whoever registers a source must replace it or set null before the source is
// destroyed. While it is null, stages are saved without objects.
StageBoardSource* g_board_source = nullptr;

}  // namespace

void SaveDataUtility::SetStageBoardSource(StageBoardSource* source) {
  g_board_source = source;
}

void SaveDataUtility::Save_Stage(int _stagenum, int _stagescore, int _fireballcount,
                                 int _stage_lastcreateblockcount, int _stage_maxcreateblockcount,
                                 int _stage_nextcreateline, float _BirckBoard_Y, float _dummy_x,
                                 int _blockcount, int _start_plusballcount, bool _isballplus,
                                 bool _islinedestroy, int _ispassball, int _before_ballcount,
                                 int _buyball_count, int _m_beforepassballcount,
                                 bool _m_passballison, float _m_passballcount,
                                 float /*_m_destroylineballcount*/, int _before_blockcount,
                                 int _continue_count) {
  ::Save_Stage data;
  data.stagenum = _stagenum;
  data.stage_score = _stagescore;
  data.fireballcount = _fireballcount;
  data.stage_lastcreateblockcount = _stage_lastcreateblockcount;
  data.stage_maxcreateblockcount = _stage_maxcreateblockcount;
  data.stage_nextcreateline = _stage_nextcreateline;
  data.BirckBoard_Y = _BirckBoard_Y;
  data.Dummy_X = _dummy_x;
  data.remainblockcount = _blockcount;
  data.start_plusballcount = _start_plusballcount;
  data.isballplus = _isballplus;
  data.islinedestroy = _islinedestroy;
  data.ispassball = _ispassball;
  data.m_buyball_count = _buyball_count;
  data.m_beforepassballcount = _m_beforepassballcount;
  data.m_passballison = _m_passballison;
  data.m_passballcount = _m_passballcount;
  data.before_blockcount = _before_blockcount;
  data.continue_count = _continue_count;
  // Only the starting value: unless _islinedestroy is set, the flying extra balls are added below.
  // With 10 balls and 3 flying the record holds 13; with _islinedestroy it stays at 10.
  data.before_ballcount = _before_ballcount;
  if (g_board_source != nullptr) {
    data.objectlist = g_board_source->Set_SaveStage();
    // Extra balls still flying to the launcher belong to the next volley.
    if (!_islinedestroy) data.before_ballcount += g_board_source->Set_SaveStage_GetAniItemCount();
  } else {
    spdlog::warn("SaveDataManager.Save_Stage: no board to save; the record has no objects");
  }
  Save_Stage(kStageKey, &data);
}

bool SaveDataUtility::Save_Stage(std::string_view key, const ::Save_Stage* data) {
  zv::PreferenceStore* store = CurrentPrefs();
  if (store == nullptr) {
    spdlog::warn("SaveDataManager.Save_Stage: no preference store; the stage is not saved");
    return false;
  }
  return Save_Stage(*store, key, data);
}

// Null `data` stores the blank record, which is how Save_Stage_Clean erases a stage.
bool SaveDataUtility::Save_Stage(zv::PreferenceStore& store, std::string_view key,
                                 const ::Save_Stage* data) {
  return record_store::WriteRecord(store, key, "SaveDataManager.Save_Stage", data, &PackStage);
}

void SaveDataUtility::Save_Stage_Clean() {
  Save_Stage_Clean(kStageKey);
}

// The key is not removed from the store. It is overwritten with the blank record through the
// normal write path, and Load_Stage gives none for that.
bool SaveDataUtility::Save_Stage_Clean(std::string_view key) {
  Save_Stage(key, nullptr);
  return true;
}

std::vector<uint8_t> SaveDataUtility::PackStage(const ::Save_Stage& d) {
  // The estimate is the exact size of the finished record: two objects give 32 + 60 + 43 = 135
  // bytes.
  ByteWriter w(kMaxStageBytes, kHeadBytes + kObjectBytes * d.objectlist.size() + kTailBytes);
  w.Int(d.stagenum);
  w.Int(d.stage_score);
  w.Int(d.fireballcount);
  w.Int(d.stage_lastcreateblockcount);
  w.Int(d.stage_maxcreateblockcount);
  w.Int(d.stage_nextcreateline);
  w.Float(d.BirckBoard_Y);
  // Checked before the count and the objects are written, so the error names the number of
  // objects. At 665 objects the record would take 32 + 19,950 + 43 = 20,025 bytes, over the limit
  // of 20,000.
  if (d.objectlist.size() > kMaxStageObjects) {
    throw RecordError(std::to_string(d.objectlist.size()) + " objects do not fit in " +
                      std::to_string(kMaxStageBytes) + " bytes");
  }
  w.Int(static_cast<int32_t>(d.objectlist.size()));
  for (const Save_Stage_Object& o : d.objectlist) {
    w.Int(o.IsBlockOrItem);
    w.Int(o.BrickOrItemType);
    w.Float(o.X);
    w.Float(o.Y);
    w.Int(o.BlockHP);
    // The zeros keep their 8 bytes in the layout, so every object stays 30 bytes wide and the two
    // flags sit where ReadStage looks for them.
    w.Int(0);  // ArrayX and ArrayY are always written as 0
    w.Int(0);
    w.Bool(o.IsWall);
    w.Bool(o.reverse_onoff);
  }
  w.Float(d.Dummy_X);
  w.Int(d.remainblockcount);
  w.Int(d.start_plusballcount);
  w.Bool(d.isballplus);
  w.Bool(d.islinedestroy);
  w.Int(d.ispassball);
  w.Int(d.before_ballcount);
  w.Int(d.m_buyball_count);
  w.Int(d.m_beforepassballcount);
  w.Bool(d.m_passballison);
  w.Float(d.m_passballcount);
  w.Int(d.before_blockcount);
  // This has to remain the last field: ReadStage takes a record that ends just before it as one
  // with a count of 0.
  w.Int(d.continue_count);
  return w.Take();
}

// All or nothing, unlike Read for the player record: a stage that breaks off partway gives none,
// and the fields already read are dropped.
std::optional<::Save_Stage> SaveDataUtility::ReadStage(std::span<const uint8_t> bytes,
                                                       std::string* error) {
  ::Save_Stage d;
  ByteReader r(bytes);
  try {
    d.stagenum = r.Int();
    d.stage_score = r.Int();
    d.fireballcount = r.Int();
    d.stage_lastcreateblockcount = r.Int();
    d.stage_maxcreateblockcount = r.Int();
    d.stage_nextcreateline = r.Int();
    d.BirckBoard_Y = r.Float();
    // The width passed here must match what PackStage writes for one object.
    const size_t n = r.Count(kObjectBytes, "stage objects");
    d.objectlist.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      Save_Stage_Object o;
      o.IsBlockOrItem = r.Int();
      o.BrickOrItemType = r.Int();
      o.X = r.Float();
      o.Y = r.Float();
      o.BlockHP = r.Int();
      o.ArrayX = r.Int();
      o.ArrayY = r.Int();
      o.IsWall = r.Bool();
      o.reverse_onoff = r.Bool();
      d.objectlist.push_back(o);
    }
    d.Dummy_X = r.Float();
    d.remainblockcount = r.Int();
    d.start_plusballcount = r.Int();
    d.isballplus = r.Bool();
    d.islinedestroy = r.Bool();
    d.ispassball = r.Int();
    d.before_ballcount = r.Int();
    d.m_buyball_count = r.Int();
    d.m_beforepassballcount = r.Int();
    d.m_passballison = r.Bool();
    d.m_passballcount = r.Float();
    // Such a shorter record has a tail of 39 bytes, so with two objects it is 131 bytes long
    // instead of 135. The end is tested only at this point; a record that stops at any earlier
    // field fails.
    d.before_blockcount = r.Int();
    // Records written before the continue count existed end here.
    d.continue_count = r.at_end() ? 0 : r.Int();
  } catch (const RecordError& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
  // Ties the two tail sizes at compile time: they differ by exactly the one int that may be
  // absent.
  static_assert(kTailWithoutContinue + 4 == kTailBytes);
  return d;
}

std::optional<::Save_Stage> SaveDataUtility::Load_Stage(std::string_view key) {
  zv::PreferenceStore* store = CurrentPrefs();
  if (store == nullptr) return std::nullopt;
  return Load_Stage(*store, key);
}

std::optional<::Save_Stage> SaveDataUtility::Load_Stage(zv::PreferenceStore& store,
                                                        std::string_view key) {
  auto bytes = record_store::Read(store, key, kMaxStageBytes, "SaveDataManager.Load_Stage");
  // None covers both an entry with nothing usable to resume and one that record_store refused
  // before any field was read.
  if (!bytes) return std::nullopt;
  std::string error;
  auto record = ReadStage(*bytes, &error);
  // The bytes were accepted by record_store but do not form a stage, so they are set aside with
  // the reader's message, and the caller gets none, as if no stage were stored.
  if (!record) record_store::KeepAsideUnreadable(store, key, "SaveDataManager.Load_Stage", error);
  return record;
}
