#pragma once
// A record's bytes in the preference store, guarded by a check value under a key of its own.
// Writing stores both in one transaction. Reading refuses what the game cannot use (a value of
// another type than bytes, more bytes than the writer accepts, bytes that do not match their
// check value): the entry is kept aside under key + ".unreadable-" + timestamp, logged, noted
// in the store's kept_aside() and told to the player, so the next save cannot destroy it. A record without a check
// value (written before there were any) is taken as it is.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The stored bytes: none when nothing or fewer than 2 bytes are stored, and when the entry
// cannot be used (then kept aside). `log_name` begins the log lines.
std::optional<std::vector<uint8_t>> Read(zv::PreferenceStore& store, std::string_view key,
                                         size_t max_bytes, std::string_view log_name);

// Keeps the entry under `key` aside, once per distinct content.
void KeepAside(zv::PreferenceStore& store, std::string_view key, std::string_view log_name,
               const std::string& reason);

}  // namespace record_store
