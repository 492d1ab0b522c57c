#pragma once
// Snapshot of the player record in the order of the stored binary record, one member per row
// of the field table. Date-times are held as the texts the record stores.
#include "core/player_record_fields.h"

struct SaveData {
#define ZV_SAVE_DATA_BOTH(kind, member, field, ...) RecordTypes<RecordKind::kind>::Binary field{};
#define ZV_SAVE_DATA_BINARY(kind, member, field, ...) RecordTypes<RecordKind::kind>::Binary field{};
#define ZV_SAVE_DATA_OWN(kind, field, group, cloud) \
  ZV_IN_BINARY_##group(RecordTypes<RecordKind::kind>::Binary field{};)
  ZV_PLAYER_RECORD_FIELDS(ZV_SAVE_DATA_BOTH, ZV_SAVE_DATA_BINARY, ZV_SAVE_DATA_OWN)
#undef ZV_SAVE_DATA_BOTH
#undef ZV_SAVE_DATA_BINARY
#undef ZV_SAVE_DATA_OWN
};
