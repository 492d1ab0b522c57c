/*
 * Stores a record beside a digest of its bytes and, on reading, lets the bytes through only after
 * the type, size and digest tests, in that order. A failed test goes through KeepAside, which
 * warns the player and files a copy under a new name, and the caller gets none, just as for a
 * missing record. Callers that find the returned bytes undecodable are expected to finish the same
 * way through KeepAsideUnreadable.
 */
#include "core/record_store.h"

#include <spdlog/spdlog.h>

#include "core/player_notices.h"

#include "platform/crypto/sha256.h"
#include "platform/os/timestamp.h"
#include "platform/store/preference_store.h"

namespace record_store {
namespace {

// Marks how the check value was made. If the digest or its length changes, this text must change
// too, or records already stored would be reported as damaged.
constexpr std::string_view kCheckForm = "sha256:";

std::string CheckKey(std::string_view key) {
  return std::string(key) + kCheckSuffix;
}

// Why the bytes do not fit their check value, or empty. A check value this version does not
// know (written by a later one) is not held against the record.
std::string CheckMismatch(const zv::PreferenceStore& store, std::string_view key,
                          std::span<const uint8_t> bytes, std::string_view log_name) {
  const std::string check_key = CheckKey(key);
  const auto info = store.Inspect(check_key);
  // An empty result means "no objection", so a record without a check entry passes.
  if (!info) return {};
  const std::string stored = store.GetString(check_key);
  if (info->type != static_cast<int>(zv::PrefType::String) || !stored.starts_with(kCheckForm)) {
    spdlog::warn(
        "{}: the check value under \"{}\" is of a form this version does not know; the "
        "record is taken unchecked",
        log_name, check_key);
    return {};
  }
  if (stored == CheckValue(bytes)) return {};
  return "its bytes do not match their check value";
}

}  // namespace

std::string CheckValue(std::span<const uint8_t> bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto digest = zv::Sha256(bytes);
  std::string text(kCheckForm);
  for (size_t i = 0; i < 16; ++i) {
    // High half first: the byte 0xa5 adds "a5". Sixteen bytes give 32 digits, 39 characters with
    // the prefix.
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0xf];
  }
  return text;
}

bool Write(zv::PreferenceStore& store, std::string_view key, std::span<const uint8_t> bytes) {
  // Both values are staged before the one Save; committing them separately could leave new bytes
  // beside an old check value, which Read would refuse.
  store.SetBytes(key, bytes);
  store.SetString(CheckKey(key), CheckValue(bytes));
  return store.Save();
}

bool WriteRefused(std::string_view log_name, std::string_view why) {
  spdlog::warn("{} Exception: {}", log_name, why);
  return false;
}

void KeepAsideUnreadable(zv::PreferenceStore& store, std::string_view key,
                         std::string_view log_name, const std::string& error) {
  spdlog::warn("{} Exception: {}", log_name, error);
  KeepAside(store, key, log_name, "it cannot be read whole");
}

std::optional<std::vector<uint8_t>> Read(zv::PreferenceStore& store, std::string_view key,
                                         size_t max_bytes, std::string_view log_name) {
  const auto info = store.Inspect(key);
  if (!info) return std::nullopt;
  if (info->type != static_cast<int>(zv::PrefType::Bytes)) {
    KeepAside(store, key, log_name,
              "it holds a value of type " + std::to_string(info->type) + ", not bytes");
    return std::nullopt;
  }
  // The size comes from Inspect, so an oversized entry is turned away before its bytes are
  // fetched. Exactly max_bytes is still accepted.
  if (info->size > max_bytes) {
    KeepAside(store, key, log_name,
              "it is " + std::to_string(info->size) + " bytes long, more than the " +
                  std::to_string(max_bytes) + " a record may have");
    return std::nullopt;
  }
  auto bytes = store.GetBytes(key);
  // The blank record that WriteRecord stores is one zero byte, so it ends here as "nothing saved"
  // and is not kept aside.
  if (!bytes || bytes->size() < 2) return std::nullopt;
  if (std::string mismatch = CheckMismatch(store, key, *bytes, log_name); !mismatch.empty()) {
    KeepAside(store, key, log_name, mismatch);
    return std::nullopt;
  }
  return bytes;
}

void KeepAside(zv::PreferenceStore& store, std::string_view key, std::string_view log_name,
               const std::string& reason) {
  spdlog::warn("{}: \"{}\" cannot be used: {}", log_name, key, reason);
  PostPlayerNotice(notice_keys::kRecordKeptAside);
  const std::string prefix = std::string(key) + kUnreadableSuffix;
  // An entry already kept with the same content is not copied again, so reading a bad record at
  // every start leaves one copy. The player's notice above is posted each time all the same.
  for (const std::string& kept : store.KeysWithPrefix(prefix)) {
    if (store.SameEntry(kept, key)) return;
  }
  std::string name = prefix + zv::LocalTimestamp();
  // If the name is taken, "-1", "-2" and so on are added until a free one is found, so no earlier
  // copy is overwritten.
  for (int n = 1; store.Inspect(name); ++n)
    name = prefix + zv::LocalTimestamp() + "-" + std::to_string(n);
  if (store.KeepAside(key, name, reason)) {
    spdlog::warn("{}: the record is kept under \"{}\"", log_name, name);
  } else {
    spdlog::error("{}: \"{}\" could not be kept aside", log_name, key);
  }
}

}  // namespace record_store
