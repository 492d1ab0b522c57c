#pragma once
// The copy of the player record kept by the games service, as JSON. Properties are written in
// the cloud order of the field table and read back by name; missing or mistyped ones keep
// their initial values.
// Dates and numbers use fixed, locale-free forms.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/player_record_fields.h"

struct SaveData_Cloud {
#define ZV_CLOUD_BOTH(kind, member, field, ...) RecordTypes<RecordKind::kind>::Cloud field{};
#define ZV_CLOUD_BINARY(...)
#define ZV_CLOUD_OWN(kind, field, ...) RecordTypes<RecordKind::kind>::Cloud field{};
  ZV_PLAYER_RECORD_FIELDS(ZV_CLOUD_BOTH, ZV_CLOUD_BINARY, ZV_CLOUD_OWN)
#undef ZV_CLOUD_BOTH
#undef ZV_CLOUD_BINARY
#undef ZV_CLOUD_OWN

  // The JSON text.
  std::string ToJson() const;
  // None for text that is not a JSON object (or is too large to be a record).
  static std::optional<SaveData_Cloud> FromJson(std::string_view text);
};

// The property at a cloud position (1 to kCloudFieldCount): fn(name, field).
template <class Cloud, class Fn>
void VisitCloudAt(int position, Cloud& c, Fn& fn) {
  switch (position) {
#define ZV_CLOUD_BOTH(kind, member, field, group, cloud, ...)                            \
  case cloud: {                                                                          \
    static_assert(cloud >= 1 && cloud <= kCloudFieldCount, "cloud position of " #field); \
    fn(#field, c.field);                                                                 \
    break;                                                                               \
  }
#define ZV_CLOUD_BINARY(...)
#define ZV_CLOUD_OWN(kind, field, group, cloud) ZV_CLOUD_BOTH(kind, -, field, group, cloud)
    ZV_PLAYER_RECORD_FIELDS(ZV_CLOUD_BOTH, ZV_CLOUD_BINARY, ZV_CLOUD_OWN)
#undef ZV_CLOUD_BOTH
#undef ZV_CLOUD_BINARY
#undef ZV_CLOUD_OWN
    default:
      break;
  }
}

// Every property in order: fn(name, field). Each position is used once (a second use would
// be a duplicate case) and all of them are in range, so every property is visited once.
template <class Cloud, class Fn>
void VisitCloud(Cloud& c, Fn&& fn) {
  for (int position = 1; position <= kCloudFieldCount; ++position) VisitCloudAt(position, c, fn);
}
