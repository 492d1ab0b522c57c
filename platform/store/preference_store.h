#pragma once
// Typed key-value preferences kept in one SQLite file (WAL journal).
// Setters and Delete stage changes in memory; reads see staged values at once; Save() commits
// everything staged in one transaction, so a crash leaves either all of it or none of it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

enum class PrefType : int { Int32 = 1, Int64 = 2, Float = 3, String = 4, Bytes = 5 };

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens data_dir/prefs.sqlite, creating the folder and the file when missing. A file that is
  // not a database, fails its integrity check, holds only tables of another program or a prefs
  // table the game's statements cannot use is renamed aside with a timestamp suffix (logged)
  // and a new store begins; tables and columns the game does not know are left alone. Gives null,
  // with `error` filled, when the store cannot be opened at all (unwritable folder, locked file, a
  // damaged file that cannot be moved aside); nothing is overwritten in that case.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& data_dir,
                                               std::string* error = nullptr);

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  // Commits what is still staged.
  ~PreferenceStore();

  bool Has(std::string_view key) const;
  std::optional<PrefType> TypeOf(std::string_view key) const;

  // A missing key, or one holding another type, gives the default.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  int64_t GetInt64(std::string_view key, int64_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  std::optional<std::vector<uint8_t>> GetBytes(std::string_view key) const;

  void SetInt(std::string_view key, int32_t value);
  void SetInt64(std::string_view key, int64_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void SetBytes(std::string_view key, std::span<const uint8_t> value);
  void Delete(std::string_view key);

  // Commits every staged change in one transaction. On failure nothing is committed, the
  // changes stay staged for the next Save, and false is given.
  bool Save();
  bool HasPendingChanges() const { return !pending_.empty(); }
  // Called when a Save fails after the last one worked (or as the first one).
  void set_save_failure_handler(std::function<void()> handler) {
    on_save_failure_ = std::move(handler);
  }

  // The stored type number (also one no PrefType names) and the size in bytes of the value.
  struct EntryInfo {
    int type = 0;
    size_t size = 0;
  };
  std::optional<EntryInfo> Inspect(std::string_view key) const;

  // Copies the entry under `key` to `copy_key` as it is stored, whatever its type, and commits
  // the copy at once; noted in kept_aside(). False when there is nothing to copy or the copy
  // could not be written.
  bool KeepAside(std::string_view key, std::string_view copy_key, std::string reason);
  // Both keys hold the same type and value.
  bool SameEntry(std::string_view a, std::string_view b) const;
  struct KeptEntry {
    std::string key;       // the entry the game could not use
    std::string copy_key;  // where it is kept
    std::string reason;
  };
  // Entries kept aside since opening, for telling the player.
  const std::vector<KeptEntry>& kept_aside() const { return kept_aside_; }

  // Keys (committed or staged) beginning with `prefix`, sorted.
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;

  const std::filesystem::path& path() const { return path_; }
  // Files renamed aside while opening (empty when the store opened cleanly).
  const std::vector<std::filesystem::path>& moved_aside() const { return moved_aside_; }
  // Transactions committed by Save since opening.
  uint64_t commit_count() const { return commit_count_; }

 private:
  using Value = std::variant<int32_t, int64_t, float, std::string, std::vector<uint8_t>>;
  struct Stored {
    PrefType type;
    Value value;
  };

  PreferenceStore() = default;
  std::optional<Stored> Lookup(std::string_view key) const;
  std::optional<Stored> LookupCommitted(std::string_view key) const;
  void Stage(std::string_view key, std::optional<Stored> value);
  bool CommitPending();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::filesystem::path path_;
  std::vector<std::filesystem::path> moved_aside_;
  std::vector<KeptEntry> kept_aside_;
  // nullopt marks a staged delete.
  std::map<std::string, std::optional<Stored>, std::less<>> pending_;
  uint64_t commit_count_ = 0;
  bool saving_works_ = true;
  std::function<void()> on_save_failure_;
};

}  // namespace zv
