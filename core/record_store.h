#pragma once
// A record's bytes in the preference store, guarded by a check value under a key of its own.
// Writing stores both in one transaction. Reading refuses what the game cannot use (a value of
// another type than bytes, more bytes than the writer accepts, bytes that do not match their
// check value): the entry is kept aside under key + ".unreadable-" + timestamp, logged, noted
// in the store's kept_aside() and told to the player, so the next save cannot destroy it. A record
// without a check value (written before there were any) is taken as it is.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_codec.h"

namespace zv {
class PreferenceStore;
}

namespace record_store {

inline constexpr const char* kCheckSuffix = ".check";
inline constexpr const char* kUnreadableSuffix = ".unreadable-";

// "sha256:" and the first 16 bytes of the digest in hex.
std::string CheckValue(std::span<const uint8_t> bytes);

// Stages the bytes and their check value and commits them together; false when the store did
// not commit (the changes stay staged for the next save).
bool Write(zv::PreferenceStore& store, std::string_view key, std::span<const uint8_t> bytes);

// Logs "<log_name> Exception: <why>" for a record that was not written; false.
bool WriteRefused(std::string_view log_name, std::string_view why);

// Writes what `pack` makes of `record`, or the blank record (one zero byte) for none. A record
// that does not pack (RecordError) or a store that does not commit writes nothing: logged, and
// false.
template <class Record>
bool WriteRecord(zv::PreferenceStore& store, std::string_view key, std::string_view log_name,
                 const Record* record, std::vector<uint8_t> (*pack)(const Record&)) {
  std::vector<uint8_t> bytes = {0};
  if (record != nullptr) {
    try {
      bytes = pack(*record);
    } catch (const RecordError& e) {
      return WriteRefused(log_name, e.what());
    }
  }
  if (!Write(store, key, bytes))
    return WriteRefused(log_name, "the preference store did not commit");
  return true;
}

// The stored bytes: none when nothing or fewer than 2 bytes are stored, and when the entry
// cannot be used (then kept aside). `log_name` begins the log lines.
std::optional<std::vector<uint8_t>> Read(zv::PreferenceStore& store, std::string_view key,
                                         size_t max_bytes, std::string_view log_name);

// Keeps the entry under `key` aside, once per distinct content.
void KeepAside(zv::PreferenceStore& store, std::string_view key, std::string_view log_name,
               const std::string& reason);
// For bytes Read gave that do not make a whole record: logs `error` and keeps the entry aside.
void KeepAsideUnreadable(zv::PreferenceStore& store, std::string_view key,
                         std::string_view log_name, const std::string& error);

}  // namespace record_store
