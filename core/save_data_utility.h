#pragma once
// Persistence of the player record: the binary record under "SaveData", the unfinished stage
// under "SaveData_Stage" and the cloud text. Every write is one store transaction, so a crash
// leaves the old or the new record, never a mix.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "core/record_store.h"
#include "core/save_data.h"
#include "core/save_data_cloud.h"
#include "core/save_stage.h"
#include "platform/engine/math.h"

namespace zv {
class PreferenceStore;
}
class Account;
class GlobalVariables;

class SaveDataUtility {
 public:
  static constexpr size_t kMaxSaveDataBytes = 500'000;
  static constexpr size_t kMaxStageBytes = 20'000;
  // 32 + 30 * 664 + 43 = 19,995 bytes; one more object no longer fits.
  static constexpr size_t kMaxStageObjects = 664;
  static constexpr const char* kSaveDataKey = "SaveData";
  static constexpr const char* kStageKey = "SaveData_Stage";
  // Records the game cannot use are kept under the key + this suffix + a timestamp.
  static constexpr const char* kUnreadableSuffix = record_store::kUnreadableSuffix;

  // ---- Binary player record

  // Snapshots the Account instance into the preference store under "SaveData".
  static bool Save();
  static bool Save(Account& account);
  // Refuses (false, logged) while the record has not been loaded, restored or made new, so a
  // default record never replaces a stored one. Inside a SaveBatch only marks the save due.
  static bool Save(Account& account, zv::PreferenceStore& store);
  // Packs `data` (none stores the blank record) and stores it under `key`; a record that does
  // not pack stores nothing and gives false.
  static bool Save(zv::PreferenceStore& store, std::string_view key, const SaveData* data);

  // None when nothing, or fewer than 2 bytes, is stored, and when the record cannot be used
  // (another value type, more than kMaxSaveDataBytes, a check value it does not match, or it
  // cannot be read whole): then the entry is kept under key + kUnreadableSuffix + timestamp, a
  // warning is logged and the store's kept_aside() names it, so the next save cannot destroy it.
  static std::optional<SaveData> Load(std::string_view key);
  static std::optional<SaveData> Load(zv::PreferenceStore& store, std::string_view key);

  // The boot's read: as Load, and a record that is stored but cannot be used is told apart
  // from none, with the fields it held up to the damage when its bytes could be read.
  struct BootLoad {
    std::optional<SaveData> record;   // read whole
    bool damaged = false;             // a stored record could not be used (it is kept aside)
    std::optional<SaveData> partial;  // a damaged record's fields up to the damage
  };
  static BootLoad LoadForBoot(std::string_view key);
  static BootLoad LoadForBoot(zv::PreferenceStore& store, std::string_view key);

  static SaveData Snapshot(Account& account);
  // Throws RecordError when the record exceeds kMaxSaveDataBytes.
  static std::vector<uint8_t> Pack(const SaveData& data);
  struct ReadResult {
    // The fields read so far; the groups after the one that failed take their defaults, the
    // rest of that group keeps its initial values.
    SaveData data;
    bool ok = false;    // read whole (a shorter record ending at a group boundary is whole)
    std::string error;  // why not
  };
  static ReadResult Read(std::span<const uint8_t> bytes);

  // The boot copy of a loaded record into the player record; marks the record ready.
  static void ApplyLoaded(const SaveData& data, Account& account, DateTime now);

  // Saves requested while a batch is open are done once, when the outermost batch closes.
  class SaveBatch {
   public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
  };

  // Typed writers and readers at an index that advances by the value's width. The writers grow
  // the array as needed; the readers throw RecordError past its end.
  static void SetBoolean(std::vector<uint8_t>& bytes, size_t& index, bool value);
  static void SetInteger(std::vector<uint8_t>& bytes, size_t& index, int32_t value);
  static void SetFloat(std::vector<uint8_t>& bytes, size_t& index, float value);
  static void SetVector2(std::vector<uint8_t>& bytes, size_t& index, zv::Vec2 value);
  static void SetString(std::vector<uint8_t>& bytes, size_t& index, std::string_view value);
  static bool GetBoolean(std::span<const uint8_t> bytes, size_t& index);
  static int32_t GetInteger(std::span<const uint8_t> bytes, size_t& index);
  static float GetFloat(std::span<const uint8_t> bytes, size_t& index);
  static zv::Vec2 GetVector2(std::span<const uint8_t> bytes, size_t& index);
  static std::string GetString(std::span<const uint8_t> bytes, size_t& index);

  // ---- Unfinished-stage record

  // Builds a record from the arguments and the registered board source, and stores it under
  // "SaveData_Stage". `_m_destroylineballcount` is not stored.
  static void Save_Stage(int _stagenum, int _stagescore, int _fireballcount,
                         int _stage_lastcreateblockcount, int _stage_maxcreateblockcount,
                         int _stage_nextcreateline, float _BirckBoard_Y, float _dummy_x,
                         int _blockcount, int _start_plusballcount, bool _isballplus,
                         bool _islinedestroy, int _ispassball, int _before_ballcount,
                         int _buyball_count, int _m_beforepassballcount, bool _m_passballison,
                         float _m_passballcount, float _m_destroylineballcount,
                         int _before_blockcount, int _continue_count);
  static bool Save_Stage(std::string_view key, const ::Save_Stage* data);
  static bool Save_Stage(zv::PreferenceStore& store, std::string_view key,
                         const ::Save_Stage* data);
  static void Save_Stage_Clean();
  static bool Save_Stage_Clean(std::string_view key);
  static std::optional<::Save_Stage> Load_Stage(std::string_view key);
  static std::optional<::Save_Stage> Load_Stage(zv::PreferenceStore& store, std::string_view key);
  // Throws RecordError for more than kMaxStageObjects objects.
  static std::vector<uint8_t> PackStage(const ::Save_Stage& data);
  // None (with `error` filled) for a record too short for its head, objects or tail.
  static std::optional<::Save_Stage> ReadStage(std::span<const uint8_t> bytes,
                                               std::string* error = nullptr);
  static void SetStageBoardSource(StageBoardSource* source);

  // ---- Cloud record

  // The last cloud text built.
  static inline std::string m_savestring;
  static void SaveCloudData();
  static void Save_Cloud();
  static const std::string& GetSaveData() { return m_savestring; }
  static SaveData_Cloud BuildCloud(Account& account, const GlobalVariables* globals);
  struct CloudRestore {
    bool attendance_counted = false;  // the stored attendance date was taken
    bool daily_reset = false;         // a new day since then: the daily missions were cleared
  };
  // Applies a cloud record to the player record as a restore does and marks the record ready;
  // the caller schedules the reminders again and saves.
  static CloudRestore ApplyCloud(const SaveData_Cloud& cloud, Account& account,
                                 GlobalVariables* globals, DateTime now, int device_rank_flag);
};
