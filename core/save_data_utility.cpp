// The binary player record: snapshot, packing, reading, the boot copy and its store.
#include "core/save_data_utility.h"

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/byte_codec.h"
#include "core/current_prefs.h"
#include "core/record_mirror.h"
#include "core/record_store.h"
#include "core/save_data_layout.h"
#include "platform/store/preference_store.h"

namespace {

// Moves the player record between the account, its packed bytes and the preference store. Saving
// runs from Snapshot through Pack to record_store::WriteRecord; loading runs through
// record_store::Read and Read, and ApplyLoaded then copies the fields into the account. Pack and
// Read walk the fields with the same visitors from the layout header, with Packer or Unpacker as
// the io, so the order is kept in one place. Saves are refused until the account's record is
// marked ready, which ApplyLoaded does last. The batch globals let several save requests end in
// one write.
struct Packer {
  ByteWriter& w;
  void Bool(bool v) { w.Bool(v); }
  void Int(int v) { w.Int(v); }
  void Float(float v) { w.Float(v); }
  void Text(const std::string& v) { w.Text(v); }
  void Stars(const std::optional<std::vector<StageStar>>& stars) {
    // A missing list and an empty one both pack as a count of 0, so the difference does not
    // survive: Unpacker gives back an empty list for either.
    if (!stars) {
      w.Int(0);
      return;
    }
    if (stars->size() > static_cast<size_t>(INT32_MAX)) throw RecordError("too many stages");
    w.Int(static_cast<int32_t>(stars->size()));
    for (const StageStar& s : *stars) {
      w.Int(s.stagename);
      w.Int(s.clearstar);
    }
  }
  void Ints(const std::vector<int>& list) {
    if (list.size() > static_cast<size_t>(INT32_MAX)) throw RecordError("too many products");
    w.Int(static_cast<int32_t>(list.size()));
    for (int v : list) w.Int(v);
  }
};

// Each simple field is assigned only after its read has returned, so a read that throws leaves
// that field at its initial value. Read relies on this for the partial records it returns.
struct Unpacker {
  ByteReader& r;
  void Bool(bool& v) { v = r.Bool(); }
  void Int(int& v) { v = r.Int(); }
  void Float(float& v) { v = r.Float(); }
  void Text(std::string& v) { v = r.Text(); }
  void Stars(std::optional<std::vector<StageStar>>& stars) {
    stars.emplace();  // made before its count is read
    // 8 is the width of one entry, two 4-byte ints as Packer::Stars writes them; Ints passes 4 for
    // the same reason.
    const size_t n = r.Count(8, "stages");
    stars->reserve(n);
    for (size_t i = 0; i < n; ++i) {
      StageStar s;
      s.stagename = r.Int();
      s.clearstar = r.Int();
      stars->push_back(s);
    }
  }
  void Ints(std::vector<int>& list) {
    list.clear();
    const size_t n = r.Count(4, "products");
    list.reserve(n);
    for (size_t i = 0; i < n; ++i) list.push_back(r.Int());
  }
};

// Called for groups that were never reached, counted from 0 for A. Groups without a case depend on
// `d` having started as a fresh SaveData whose fields there are untouched.
void DefaultGroup(int group, SaveData& d) {
  switch (group) {
    case 3:  // D
      d.state_brickpass_possible = true;
      d.rankingnickname.clear();
      d.rankflag = 0;
      break;
    case 5:  // F
      d.RankingNicknameTime = "1900-01-01 AM 12:00:00";
      break;
    case 8:  // I
      d.purchasingList.clear();
      break;
    default:
      break;  // the initial values are the defaults
  }
}

// The depth counts the open batches. The two pointers are set only while a save is due and own
// nothing, so the account and the store must outlive the outermost batch.
int g_batch_depth = 0;
Account* g_batch_account = nullptr;
zv::PreferenceStore* g_batch_store = nullptr;

// With no engine current the result may be null; Save() then logs a warning and gives false.
Account* CurrentAccount() {
  if (zv::Engine::current_or_null() != nullptr) return Account::Instance();
  return Account::InstanceOrNull();
}

// The value is encoded apart first, so a writer that throws leaves `bytes` and `index` as they
// were. The array grows only when the value passes its end: with 10 bytes and index 8, a 4-byte
// int resizes it to 12, fills bytes 8 to 11 and moves the index to 12. An index beyond the end
// leaves a gap of zeros.
template <class Fn>
void Encode(std::vector<uint8_t>& bytes, size_t& index, Fn&& write) {
  ByteWriter w(SIZE_MAX);
  write(w);
  const std::vector<uint8_t>& encoded = w.bytes();
  if (bytes.size() < index + encoded.size()) bytes.resize(index + encoded.size());
  std::copy(encoded.begin(), encoded.end(), bytes.begin() + static_cast<std::ptrdiff_t>(index));
  index += encoded.size();
}

// The index moves only after the read has succeeded, so a caller that catches RecordError still
// holds the position of the value that failed.
template <class T, class Fn>
T Decode(std::span<const uint8_t> bytes, size_t& index, Fn&& read) {
  ByteReader r(bytes);
  r.Seek(index);
  T value = read(r);
  index = r.position();
  return value;
}

}  // namespace

// ---- Saving

bool SaveDataUtility::Save() {
  Account* account = CurrentAccount();
  if (account == nullptr) {
    spdlog::warn("SaveDataManager.Save: there is no player record to save");
    return false;
  }
  return Save(*account);
}

bool SaveDataUtility::Save(Account& account) {
  zv::PreferenceStore* store = CurrentPrefs();
  if (store == nullptr) {
    spdlog::warn("SaveDataManager.Save: no preference store; the record is not saved");
    return false;
  }
  return Save(account, *store);
}

bool SaveDataUtility::Save(Account& account, zv::PreferenceStore& store) {
  // This comes before the batch check, so an account that is not ready never becomes a batch's due
  // save.
  if (!account.record_ready()) {
    spdlog::warn("SaveDataManager.Save: the player record is not loaded yet; not saved");
    return false;
  }
  // True here means due, not stored. A later request replaces the account and store noted before,
  // and the snapshot is taken when the batch closes, so changes made until then are included.
  if (g_batch_depth > 0) {
    g_batch_account = &account;
    g_batch_store = &store;
    return true;
  }
  const SaveData data = Snapshot(account);
  return Save(store, kSaveDataKey, &data);
}

bool SaveDataUtility::Save(zv::PreferenceStore& store, std::string_view key, const SaveData* data) {
  return record_store::WriteRecord(store, key, "SaveDataManager.Save", data, &Pack);
}

SaveDataUtility::SaveBatch::SaveBatch() {
  ++g_batch_depth;
}

SaveDataUtility::SaveBatch::~SaveBatch() {
  // The depth drops before the save, otherwise Save would only mark it due again. With two nested
  // batches the inner close goes from 2 to 1 and returns; the outer one reaches 0 and writes once,
  // or not at all if nothing was requested.
  if (--g_batch_depth > 0 || g_batch_account == nullptr) return;
  Account* account = g_batch_account;
  zv::PreferenceStore* store = g_batch_store;
  g_batch_account = nullptr;
  g_batch_store = nullptr;
  Save(*account, *store);
}

SaveData SaveDataUtility::Snapshot(Account& account) {
  SaveData d;
  d.isPlaying = true;
  // ApplyLoaded puts this value back into lastclearstage.
  d.level = account.Last_ClearStageNum();
  d.mapstars = account.mapstars;
  CopyToRecord(account, d);
  return d;
}

std::vector<uint8_t> SaveDataUtility::Pack(const SaveData& data) {
  const size_t stars = data.mapstars ? data.mapstars->size() : 0;
  // The second argument is a size estimate: 100 stages and 3 products give 1024 + 800 + 12 = 1836.
  // The limit is the first argument.
  ByteWriter w(kMaxSaveDataBytes, 1024 + 8 * stars + 4 * data.purchasingList.size());
  Packer io{w};
  VisitSaveDataMandatory(data, io);
  for (int g = 0; g < kSaveDataGroupCount; ++g) VisitSaveDataGroup(g, data, io);
  return w.Take();
}

// ---- Reading

SaveDataUtility::ReadResult SaveDataUtility::Read(std::span<const uint8_t> bytes) {
  ReadResult result;
  ByteReader r(bytes);
  Unpacker io{r};
  int group = -1;  // the group being read; -1 for the mandatory part
  try {
    VisitSaveDataMandatory(result.data, io);
    for (group = 0; group < kSaveDataGroupCount; ++group) {
      // The end is accepted only between groups. A record that stops after group C arrives here
      // with group 3, takes the defaults for 3 to 10 and still counts as whole.
      if (r.at_end()) {
        for (int rest = group; rest < kSaveDataGroupCount; ++rest) DefaultGroup(rest, result.data);
        break;
      }
      VisitSaveDataGroup(group, result.data, io);
    }
    result.ok = true;
  } catch (const RecordError& e) {
    result.error = e.what();
    // If D (3) fails, groups 4 to 10 take their defaults. If the mandatory part fails, `group` is
    // still -1 and the defaults start at 0.
    for (int rest = group + 1; rest < kSaveDataGroupCount; ++rest) DefaultGroup(rest, result.data);
  }
  return result;
}

std::optional<SaveData> SaveDataUtility::Load(std::string_view key) {
  zv::PreferenceStore* store = CurrentPrefs();
  if (store == nullptr) return std::nullopt;
  return Load(*store, key);
}

std::optional<SaveData> SaveDataUtility::Load(zv::PreferenceStore& store, std::string_view key) {
  auto bytes = record_store::Read(store, key, kMaxSaveDataBytes, "SaveDataManager.Load");
  if (!bytes) return std::nullopt;
  // The fields of a record that fails here are dropped; LoadForBoot hands them out as `partial`.
  ReadResult result = Read(*bytes);
  if (!result.ok) {
    // Not the player's profile: the caller starts as without a record, and the bytes stay.
    record_store::KeepAsideUnreadable(store, key, "SaveDataManager.Load", result.error);
    return std::nullopt;
  }
  return std::move(result.data);
}

SaveDataUtility::BootLoad SaveDataUtility::LoadForBoot(std::string_view key) {
  zv::PreferenceStore* store = CurrentPrefs();
  if (store == nullptr) return {};
  return LoadForBoot(*store, key);
}

SaveDataUtility::BootLoad SaveDataUtility::LoadForBoot(zv::PreferenceStore& store,
                                                       std::string_view key) {
  BootLoad out;
  const auto info = store.Inspect(key);
  if (!info) return out;
  // The raw bytes before the checks, in case they keep the record aside.
  std::optional<std::vector<uint8_t>> raw;
  // The type and size are checked first, so GetBytes is asked only for a byte entry within the
  // limit.
  if (info->type == static_cast<int>(zv::PrefType::Bytes) && info->size <= kMaxSaveDataBytes)
    raw = store.GetBytes(key);
  if (auto bytes = record_store::Read(store, key, kMaxSaveDataBytes, "SaveDataManager.Load")) {
    ReadResult result = Read(*bytes);
    if (result.ok) {
      out.record = std::move(result.data);
      return out;
    }
    // Here record_store accepted the entry but its fields did not read to the end, so this
    // function has to set it aside itself.
    record_store::KeepAsideUnreadable(store, key, "SaveDataManager.Load", result.error);
    out.damaged = true;
    out.partial = std::move(result.data);
    return out;
  }
  if (raw && raw->size() < 2) return out;  // the blank record: none stored
  // Kept aside: of another type, too long, or not matching its check value.
  out.damaged = true;
  // The fields go to `partial` even if they all read, because the entry as a whole was refused. An
  // entry of another type or over the size limit has no raw bytes and leaves `partial` empty.
  if (raw) out.partial = Read(*raw).data;
  return out;
}

void SaveDataUtility::ApplyLoaded(const SaveData& data, Account& account, DateTime now) {
  if (data.mapstars) account.MergeMapStars(*data.mapstars);
  account.lastclearstage = data.level;
  // Everything else, the star counters overwriting what the merge added up.
  CopyFromRecord(data, account, now);
  // Set after the copy, so these start at 2, 3 and 3 after each load, whatever the copy did to
  // them.
  account.m_adcount = 2;
  account.m_adcount_fail = 3;
  account.m_adcount_goout = 3;
  account.RepairAchievementIndexes();
  // Last, because this opens the gate in Save: until the copy is complete, a save request is
  // refused and cannot store a half-filled record.
  account.MarkRecordReady();
}

// ---- Typed writers and readers

void SaveDataUtility::SetBoolean(std::vector<uint8_t>& bytes, size_t& index, bool value) {
  Encode(bytes, index, [&](ByteWriter& w) { w.Bool(value); });
}
void SaveDataUtility::SetInteger(std::vector<uint8_t>& bytes, size_t& index, int32_t value) {
  Encode(bytes, index, [&](ByteWriter& w) { w.Int(value); });
}
void SaveDataUtility::SetFloat(std::vector<uint8_t>& bytes, size_t& index, float value) {
  Encode(bytes, index, [&](ByteWriter& w) { w.Float(value); });
}
void SaveDataUtility::SetVector2(std::vector<uint8_t>& bytes, size_t& index, zv::Vec2 value) {
  Encode(bytes, index, [&](ByteWriter& w) {
    w.Float(value.x);
    w.Float(value.y);
  });
}
// The index advances by the encoded length, which varies with the text. Bytes after it are not
// shifted, so writing a longer text over a shorter one runs into the value that follows.
void SaveDataUtility::SetString(std::vector<uint8_t>& bytes, size_t& index,
                                std::string_view value) {
  Encode(bytes, index, [&](ByteWriter& w) { w.Text(value); });
}
bool SaveDataUtility::GetBoolean(std::span<const uint8_t> bytes, size_t& index) {
  return Decode<bool>(bytes, index, [](ByteReader& r) { return r.Bool(); });
}
int32_t SaveDataUtility::GetInteger(std::span<const uint8_t> bytes, size_t& index) {
  return Decode<int32_t>(bytes, index, [](ByteReader& r) { return r.Int(); });
}
float SaveDataUtility::GetFloat(std::span<const uint8_t> bytes, size_t& index) {
  return Decode<float>(bytes, index, [](ByteReader& r) { return r.Float(); });
}
zv::Vec2 SaveDataUtility::GetVector2(std::span<const uint8_t> bytes, size_t& index) {
  return Decode<zv::Vec2>(bytes, index, [](ByteReader& r) {
    // x comes first, in the order SetVector2 writes.
    const float x = r.Float();
    return zv::Vec2{x, r.Float()};
  });
}
std::string SaveDataUtility::GetString(std::span<const uint8_t> bytes, size_t& index) {
  return Decode<std::string>(bytes, index, [](ByteReader& r) { return r.Text(); });
}
