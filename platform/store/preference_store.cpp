/*
 * Keeps typed preferences in SQLite behind an in-memory layer of staged changes. Open checks the
 * file, moves a damaged one aside once, and prepares three statements that live as long as the
 * store. Setters only touch `pending_`; reads ask it first and then the table, and Save writes it
 * out in one transaction, emptying it only after the commit. Inspect, KeepAside and SameEntry can
 * work on rows in SQL without decoding them, so they also serve entries the typed getters cannot
 * return. The prepared statements are shared by all calls, so each use must reset them before the
 * next.
 */
#include "platform/store/preference_store.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>

#include "platform/os/timestamp.h"

namespace zv {
namespace fs = std::filesystem;

namespace {

// Damaged lets Open move the file aside and try again; Failed leaves the file alone, since a
// locked or unreachable file may hold good data.
enum class OpenOutcome { Ok, Damaged, Failed };

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Failed;
  std::string reason;
};

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
// 0xff is 11, SQLITE_CORRUPT. TryOpen turns extended codes on, so a plain comparison would miss
// such cases.
bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement without parameters, handing each row's first column to `row`.
// Gives the SQLite result code of the first failure, or SQLITE_OK.
template <class RowFn>
int RunQuery(sqlite3* db, const char* sql, RowFn&& row) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    // A NULL column reaches `row` as an empty string, so callbacks need no null check. The pointer
    // is good only until the next step; callbacks must copy what they keep.
    row(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Joins the general text for the code with the connection's own message, unless both are the same.
// It must run before another call on the connection replaces that message.
std::string ErrorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* msg = sqlite3_errmsg(db);
    if (msg != nullptr && text != msg) text += std::string(": ") + msg;
  }
  return text;
}

constexpr const char* kSelectSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

// Why the game cannot use the prefs table, or empty: only what its statements need is checked
// (extra columns and tables are left alone).
std::string UnusablePrefsTable(sqlite3* db) {
  // Preparing compiles a statement against the real schema without running it. A missing column
  // shows up here, and so does a key without the unique constraint that ON CONFLICT needs.
  for (const char* sql : {kSelectSql, kUpsertSql, kDeleteSql}) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return "the prefs table does not fit: " + ErrorText(db, rc);
  }
  return {};
}

// Opens `path` and checks that it is a sound database holding our table (or nothing yet).
OpenResult TryOpen(const fs::path& path, sqlite3** out) {
  OpenResult result;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Every exit goes through here, so the connection is either handed to the caller or closed.
  // SQLite can give a handle even when opening fails, and that one needs closing too.
  auto finish = [&](OpenOutcome outcome, std::string reason) {
    result.outcome = outcome;
    result.reason = std::move(reason);
    if (outcome == OpenOutcome::Ok) {
      *out = db;
    } else {
      sqlite3_close(db);
    }
    return result;
  };
  // SQLite reads the file lazily: one that is not a database can still open here and is caught by
  // the first query below.
  if (rc != SQLITE_OK) return finish(OpenOutcome::Failed, ErrorText(db, rc));
  sqlite3_extended_result_codes(db, 1);
  // Waits up to 2000 ms for another connection's lock before a statement gives up as busy.
  sqlite3_busy_timeout(db, 2000);

  std::string first_problem;
  bool healthy = false;
  // A sound file gives the single row "ok"; otherwise each row names a problem, and the first is
  // kept for the log.
  rc = RunQuery(db, "PRAGMA integrity_check", [&](const char* line) {
    if (std::string_view(line) == "ok") {
      healthy = true;
    } else if (first_problem.empty()) {
      first_problem = line;
    }
  });
  if (IsDamageCode(rc)) return finish(OpenOutcome::Damaged, ErrorText(db, rc));
  if (rc != SQLITE_OK) return finish(OpenOutcome::Failed, ErrorText(db, rc));
  if (!healthy || !first_problem.empty()) {
    return finish(OpenOutcome::Damaged, "integrity check: " + first_problem);
  }

  // Our table (beside anything a later version added), or an empty database. Tables without
  // ours belong to another program.
  std::vector<std::string> tables;
  rc = RunQuery(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name",
                [&](const char* name) { tables.emplace_back(name); });
  if (rc != SQLITE_OK) {
    return finish(IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed, ErrorText(db, rc));
  }
  // No tables at all means a new or empty file, which goes on to the CREATE TABLE below.
  if (!tables.empty()) {
    if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
      return finish(OpenOutcome::Damaged, "the file holds tables of another program");
    }
    std::string unusable = UnusablePrefsTable(db);
    if (!unusable.empty()) return finish(OpenOutcome::Damaged, unusable);
  }

  // Changes to the file start here, after the checks, so a file about to be moved aside is not
  // first converted or given a table.
  std::string mode;
  rc = RunQuery(db, "PRAGMA journal_mode = WAL", [&](const char* m) { mode = m; });
  if (rc != SQLITE_OK) return finish(OpenOutcome::Failed, ErrorText(db, rc));
  // When SQLite cannot switch, it may answer with the mode still in force instead of an error, so
  // the text has to be compared. The store opens all the same.
  if (mode != "wal")
    spdlog::warn("Preference store {}: journal mode is {}, not wal", path.string(), mode);
  // Every committed save reaches the disk before Save returns.
  Exec(db, "PRAGMA synchronous = FULL");
  rc = Exec(db,
            "CREATE TABLE IF NOT EXISTS prefs ("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
  if (rc != SQLITE_OK) return finish(OpenOutcome::Failed, ErrorText(db, rc));
  return finish(OpenOutcome::Ok, {});
}

// Renames the store file and its journal files aside; gives false when the main file stays.
bool MoveAside(const fs::path& path, std::vector<fs::path>& moved, std::string& error) {
  std::string suffix = ".damaged-" + LocalTimestamp();
  // One suffix for the whole set, unused by every member.
  for (int n = 1; n < 1000; ++n) {
    bool taken = false;
    for (const char* ext : {"", "-wal", "-shm"}) {
      std::error_code ec;
      if (fs::exists(path.string() + ext + suffix, ec)) taken = true;
    }
    if (!taken) break;
    suffix = ".damaged-" + LocalTimestamp() + "-" + std::to_string(n);
  }
  // The main file goes first: if it cannot be renamed, nothing has moved yet and the set stays
  // whole. It also makes the main file the front of `moved`, which Open logs. The journal files
  // follow because SQLite would look for them under these names beside the new database.
  for (const char* ext : {"", "-wal", "-shm"}) {
    fs::path from = path.string() + ext;
    std::error_code ec;
    if (!fs::exists(from, ec)) continue;
    fs::path to = from.string() + suffix;
    fs::rename(from, to, ec);
    if (ec) {
      error = "cannot rename " + from.string() + ": " + ec.message();
      // The empty extension stands for the main file; trouble with a journal file is only logged.
      if (*ext == '\0') return false;
      spdlog::warn("Preference store: {}", error);
      continue;
    }
    moved.push_back(to);
  }
  return true;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& data_dir,
                                                       std::string* error) {
  auto fail = [&](const std::string& message) -> std::unique_ptr<PreferenceStore> {
    spdlog::error("Preference store: {}", message);
    if (error != nullptr) *error = message;
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  if (ec || !fs::is_directory(data_dir)) {
    return fail("cannot create the data folder " + data_dir.string() +
                (ec ? ": " + ec.message() : std::string()));
  }

  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->path_ = data_dir / kFileName;
  // At most two rounds: a damaged file is moved aside in the first, and the second starts on the
  // freed name. Damage found again is reported as a failure, so the loop cannot go on renaming
  // files.
  for (int attempt = 0;; ++attempt) {
    OpenResult result = TryOpen(store->path_, &store->db_);
    if (result.outcome == OpenOutcome::Ok) break;
    if (result.outcome == OpenOutcome::Failed || attempt > 0) {
      return fail("cannot open " + store->path_.string() + ": " + result.reason);
    }
    std::string move_error;
    if (!MoveAside(store->path_, store->moved_aside_, move_error)) {
      return fail(store->path_.string() + " is damaged (" + result.reason +
                  ") and could not be moved aside: " + move_error);
    }
    spdlog::error(
        "Preference store {} is damaged ({}); moved it aside to {} and started a new store",
        store->path_.string(), result.reason,
        store->moved_aside_.empty() ? std::string("?") : store->moved_aside_.front().string());
  }

  sqlite3* db = store->db_;
  // These are kept for the life of the store, which the persistent flag tells SQLite. Each is
  // prepared only if the one before it succeeded, so `rc` holds the first error.
  int rc =
      sqlite3_prepare_v3(db, kSelectSql, -1, SQLITE_PREPARE_PERSISTENT, &store->select_, nullptr);
  if (rc == SQLITE_OK) {
    rc =
        sqlite3_prepare_v3(db, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr);
  }
  if (rc == SQLITE_OK) {
    rc =
        sqlite3_prepare_v3(db, kDeleteSql, -1, SQLITE_PREPARE_PERSISTENT, &store->delete_, nullptr);
  }
  // The message is built while the store still owns the connection; returning null then destroys
  // the store, which finalizes what was prepared and closes the file.
  if (rc != SQLITE_OK) return fail("cannot prepare statements: " + ErrorText(db, rc));
  return store;
}

// A store that Open gave up on may have no connection, hence the null check. Save can still call
// the failure handler from here, so whatever the handler uses must outlive the store.
PreferenceStore::~PreferenceStore() {
  if (db_ != nullptr && !pending_.empty() && !Save()) {
    spdlog::error("Preference store: {} staged changes were lost at close", pending_.size());
  }
  // Statements go before the connection: sqlite3_close refuses to close while any is left.
  // Finalizing a null statement does nothing.
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_close(db_);
}

// Reads one row through the shared statement and turns it into a Stored whose variant alternative
// matches its type. Values are copied out before the reset, which invalidates SQLite's pointers.
std::optional<PreferenceStore::Stored> PreferenceStore::LookupCommitted(
    std::string_view key) const {
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<Stored> found;
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    int type = sqlite3_column_int(select_, 0);
    switch (static_cast<PrefType>(type)) {
      case PrefType::Int32: {
        int64_t v = sqlite3_column_int64(select_, 1);
        // A number outside the range counts as missing instead of being cut short: 3000000000
        // stored as Int32 exceeds 2147483647, so getters give their fallback.
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
          found = Stored{PrefType::Int32, static_cast<int32_t>(v)};
        break;
      }
      case PrefType::Int64:
        found = Stored{PrefType::Int64, static_cast<int64_t>(sqlite3_column_int64(select_, 1))};
        break;
      case PrefType::Float:
        found = Stored{PrefType::Float, static_cast<float>(sqlite3_column_double(select_, 1))};
        break;
      case PrefType::String: {
        const unsigned char* text = sqlite3_column_text(select_, 1);
        // The byte count is asked for after the text, since fetching the text may convert the
        // value. Using the count keeps zero bytes inside the string.
        int n = sqlite3_column_bytes(select_, 1);
        found = Stored{PrefType::String, text != nullptr
                                             ? std::string(reinterpret_cast<const char*>(text), n)
                                             : std::string()};
        break;
      }
      case PrefType::Bytes: {
        const void* blob = sqlite3_column_blob(select_, 1);
        int n = sqlite3_column_bytes(select_, 1);
        const auto* p = static_cast<const uint8_t*>(blob);
        // SQLite gives a null pointer for a zero-length blob, so null here means an empty value,
        // not a missing key.
        found = Stored{PrefType::Bytes,
                       blob != nullptr ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>()};
        break;
      }
      default:
        spdlog::warn("Preference store: key '{}' has unknown type {}", key, type);
        break;
    }
  } else if (rc != SQLITE_DONE) {
    spdlog::error("Preference store: reading '{}' failed: {}", key, ErrorText(db_, rc));
  }
  // Runs on every path. Without the reset the SELECT could hold its read transaction open and the
  // next bind would be refused; clearing drops the pointer to the caller's key.
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return found;
}

std::optional<PreferenceStore::Stored> PreferenceStore::Lookup(std::string_view key) const {
  auto it = pending_.find(key);
  // A staged delete is returned as nullopt right here. Going on to the table would bring the
  // deleted row back into view before Save.
  if (it != pending_.end()) return it->second;
  return LookupCommitted(key);
}

// The last change to a key wins, also across types and deletes: SetInt, Delete, then SetString
// leaves just the string to be written.
void PreferenceStore::Stage(std::string_view key, std::optional<Stored> value) {
  auto it = pending_.find(key);
  if (it != pending_.end()) {
    it->second = std::move(value);
  } else {
    pending_.emplace(std::string(key), std::move(value));
  }
}

bool PreferenceStore::Has(std::string_view key) const {
  return Lookup(key).has_value();
}

std::optional<PrefType> PreferenceStore::TypeOf(std::string_view key) const {
  auto found = Lookup(key);
  if (!found) return std::nullopt;
  return found->type;
}

// Types are not converted: a key holding Int64 5 gives the fallback here. std::get cannot throw,
// because every Stored is built with the alternative its type names. The other getters follow the
// same rule.
int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
  auto found = Lookup(key);
  return found && found->type == PrefType::Int32 ? std::get<int32_t>(found->value) : fallback;
}

int64_t PreferenceStore::GetInt64(std::string_view key, int64_t fallback) const {
  auto found = Lookup(key);
  return found && found->type == PrefType::Int64 ? std::get<int64_t>(found->value) : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto found = Lookup(key);
  return found && found->type == PrefType::Float ? std::get<float>(found->value) : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto found = Lookup(key);
  return found && found->type == PrefType::String ? std::get<std::string>(found->value)
                                                  : std::string(fallback);
}

std::optional<std::vector<uint8_t>> PreferenceStore::GetBytes(std::string_view key) const {
  auto found = Lookup(key);
  if (!found || found->type != PrefType::Bytes) return std::nullopt;
  // `found` is a copy of its own, so moving the bytes out leaves a staged value untouched. An
  // empty vector means an empty entry; nullopt means none, or another type.
  return std::get<std::vector<uint8_t>>(std::move(found->value));
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  Stage(key, Stored{PrefType::Int32, value});
}
void PreferenceStore::SetInt64(std::string_view key, int64_t value) {
  Stage(key, Stored{PrefType::Int64, value});
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
  Stage(key, Stored{PrefType::Float, value});
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Stage(key, Stored{PrefType::String, std::string(value)});
}
void PreferenceStore::SetBytes(std::string_view key, std::span<const uint8_t> value) {
  Stage(key, Stored{PrefType::Bytes, std::vector<uint8_t>(value.begin(), value.end())});
}
void PreferenceStore::Delete(std::string_view key) {
  Stage(key, std::nullopt);
}

// Remembers whether the last attempt worked: saves that fail, fail, work and fail call the handler
// at the first and fourth. `saving_works_` starts true, so a failure at the very first save is
// told too.
bool PreferenceStore::Save() {
  const bool ok = CommitPending();
  // Told once when saving starts failing (a locked store, a full disk), not at every retry.
  if (!ok && saving_works_ && on_save_failure_) on_save_failure_();
  saving_works_ = ok;
  return ok;
}

bool PreferenceStore::CommitPending() {
  // Nothing staged counts as success but opens no transaction, so `commit_count_` stays as it is.
  if (pending_.empty()) return true;
  // IMMEDIATE takes the write lock at once, so a store locked elsewhere fails here, after the busy
  // timeout, and not halfway through the rows.
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    spdlog::error("Preference store: cannot begin a save: {}", ErrorText(db_, rc));
    return false;
  }
  for (const auto& [key, staged] : pending_) {
    // Both statements take the key as ?1, so one bind serves either. Deleting a key that has no
    // row is no error.
    sqlite3_stmt* stmt = staged ? upsert_ : delete_;
    // SQLITE_STATIC makes no copy; the keys and values stay in `pending_`, unchanged, until the
    // bindings are cleared below.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (staged) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(staged->type));
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int32_t>) {
              sqlite3_bind_int(stmt, 3, v);
            } else if constexpr (std::is_same_v<V, int64_t>) {
              sqlite3_bind_int64(stmt, 3, v);
            } else if constexpr (std::is_same_v<V, float>) {
              // A double holds every finite float exactly, so the narrowing in LookupCommitted
              // gives the same value back.
              sqlite3_bind_double(stmt, 3, static_cast<double>(v));
            } else if constexpr (std::is_same_v<V, std::string>) {
              sqlite3_bind_text(stmt, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
            } else if (v.empty()) {
              // An empty vector may have a null data pointer, which sqlite3_bind_blob would store
              // as NULL; a zeroblob of length 0 stays a blob.
              sqlite3_bind_zeroblob(stmt, 3, 0);
            } else {
              sqlite3_bind_blob(stmt, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
            }
          },
          staged->value);
    }
    rc = sqlite3_step(stmt);
    // Done before `rc` is looked at, so the statement is ready for the next key or the next Save
    // even when this step failed.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
      spdlog::error("Preference store: writing '{}' failed: {}", key, ErrorText(db_, rc));
      // Undoes the rows already written in this save. `pending_` is untouched, so the next Save
      // starts over with all of them.
      Exec(db_, "ROLLBACK");
      return false;
    }
  }
  rc = Exec(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    spdlog::error("Preference store: commit failed: {}", ErrorText(db_, rc));
    Exec(db_, "ROLLBACK");
    return false;
  }
  pending_.clear();
  ++commit_count_;
  return true;
}

// Reports the raw type number, so rows that LookupCommitted drops, such as an unknown type or an
// Int32 out of range, still show up.
std::optional<PreferenceStore::EntryInfo> PreferenceStore::Inspect(std::string_view key) const {
  if (auto it = pending_.find(key); it != pending_.end()) {
    if (!it->second) return std::nullopt;
    const size_t size = std::visit(
        [](const auto& v) -> size_t {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::vector<uint8_t>>) {
            return v.size();
          } else {
            return sizeof(V);
          }
        },
        it->second->value);
    return EntryInfo{static_cast<int>(it->second->type), size};
  }
  std::optional<EntryInfo> info;
  // CAST turns a number into its text first, so a committed integer 12345 measures 5 bytes. A
  // failed prepare gives nullopt, the same as a missing key.
  sqlite3_stmt* stmt = nullptr;
  // length() of a blob does not read it; texts and numbers are measured as bytes.
  if (sqlite3_prepare_v2(db_,
                         "SELECT type, CASE typeof(value) WHEN 'blob' THEN length(value) "
                         "ELSE length(CAST(value AS BLOB)) END FROM prefs WHERE key = ?1",
                         -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      info = EntryInfo{sqlite3_column_int(stmt, 0),
                       static_cast<size_t>(std::max<int64_t>(0, sqlite3_column_int64(stmt, 1)))};
    }
  }
  sqlite3_finalize(stmt);
  return info;
}

// A staged entry is copied in memory and a committed one inside SQL, where a type this code does
// not know is carried over unread.
bool PreferenceStore::KeepAside(std::string_view key, std::string_view copy_key,
                                std::string reason) {
  bool copied = false;
  if (auto it = pending_.find(key); it != pending_.end()) {
    // A key staged for deletion has nothing to copy, even if its old row is still in the table.
    if (!it->second) return false;
    Stage(copy_key, it->second);
    // Commits everything staged, not the copy alone. If it fails, the copy stays staged for the
    // next Save.
    copied = Save();
  } else {
    sqlite3_stmt* stmt = nullptr;
    // Outside a transaction this commits by itself and does not raise `commit_count_`. A row
    // already under `copy_key` makes the plain INSERT fail, so an earlier copy is not overwritten
    // here.
    int rc = sqlite3_prepare_v2(
        db_, "INSERT INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1",
        -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_text(stmt, 2, copy_key.data(), static_cast<int>(copy_key.size()), SQLITE_STATIC);
      rc = sqlite3_step(stmt);
      // A missing key selects no row and still ends in SQLITE_DONE; only the change count tells it
      // from a real copy.
      copied = rc == SQLITE_DONE && sqlite3_changes(db_) == 1;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
      spdlog::error("Preference store: keeping '{}' aside failed: {}", key, ErrorText(db_, rc));
    }
  }
  if (copied) {
    kept_aside_.push_back({std::string(key), std::string(copy_key), std::move(reason)});
  }
  return copied;
}

// Two missing keys are not the same entry: both must exist. As soon as either is staged, both go
// through Lookup, because the table alone would give the old state.
bool PreferenceStore::SameEntry(std::string_view a, std::string_view b) const {
  if (pending_.contains(a) || pending_.contains(b)) {
    auto x = Lookup(a);
    auto y = Lookup(b);
    return x && y && x->type == y->type && x->value == y->value;
  }
  sqlite3_stmt* stmt = nullptr;
  bool same = false;
  // The join gives a row only if both keys exist and match. IS, unlike =, also holds for two NULL
  // values.
  if (sqlite3_prepare_v2(db_,
                         "SELECT 1 FROM prefs x, prefs y WHERE x.key = ?1 AND y.key = ?2 "
                         "AND x.type = y.type AND x.value IS y.value",
                         -1, &stmt, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(stmt, 1, a.data(), static_cast<int>(a.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
    same = sqlite3_step(stmt) == SQLITE_ROW;
  }
  sqlite3_finalize(stmt);
  return same;
}

std::vector<std::string> PreferenceStore::KeysWithPrefix(std::string_view prefix) const {
  std::vector<std::string> keys;
  RunQuery(db_, "SELECT key FROM prefs ORDER BY key", [&](const char* key) {
    std::string_view k(key);
    // Leaves out every key with a staged change; the loop below adds back those not deleted. With
    // a1 and a2 committed, a2 deleted and a3 staged, the result is a1, a3 without duplicates.
    if (k.starts_with(prefix) && !pending_.contains(k)) keys.emplace_back(k);
  });
  for (const auto& [key, staged] : pending_) {
    if (staged && std::string_view(key).starts_with(prefix)) keys.push_back(key);
  }
  // Staged keys were added after the committed ones, so the two sorted runs need merging.
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace zv
