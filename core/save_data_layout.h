#pragma once
// The field order of the binary player record: the mandatory part, then groups A to K, as the
// field table lists them. One visitor serves the packer and the reader, so the two cannot drift
// apart. IO provides Bool, Int, Float, Text, Stars and Ints for the field kinds.
#include "core/save_data.h"

inline constexpr int kSaveDataGroupCount = 11;  // A to K

template <RecordKind K, class IO, class T>
void VisitSaveDataField(IO& io, T& field) {
  if constexpr (K == RecordKind::Bool) {
    io.Bool(field);
  } else if constexpr (K == RecordKind::Int) {
    io.Int(field);
  } else if constexpr (K == RecordKind::Float) {
    io.Float(field);
  } else if constexpr (K == RecordKind::Stars) {
    io.Stars(field);
  } else if constexpr (K == RecordKind::Ints) {
    io.Ints(field);
  } else {
    io.Text(field);  // texts and both date forms
  }
}

// The fields of one group in their order.
template <class Data, class IO>
void VisitSaveDataGroup(RecordGroup group, Data& d, IO& io) {
#define ZV_LAYOUT_BOTH(kind, member, field, g, ...) \
  if (group == RecordGroup::g) VisitSaveDataField<RecordKind::kind>(io, d.field);
#define ZV_LAYOUT_BINARY(kind, member, field, g, ...) \
  if (group == RecordGroup::g) VisitSaveDataField<RecordKind::kind>(io, d.field);
#define ZV_LAYOUT_OWN(kind, field, g, cloud) \
  ZV_IN_BINARY_##g(if (group == RecordGroup::g) VisitSaveDataField<RecordKind::kind>(io, d.field);)
  ZV_PLAYER_RECORD_FIELDS(ZV_LAYOUT_BOTH, ZV_LAYOUT_BINARY, ZV_LAYOUT_OWN)
#undef ZV_LAYOUT_BOTH
#undef ZV_LAYOUT_BINARY
#undef ZV_LAYOUT_OWN
}

template <class Data, class IO>
void VisitSaveDataMandatory(Data& d, IO& io) {
  VisitSaveDataGroup(RecordGroup::M, d, io);
}

// Group 0 is A, 10 is K.
template <class Data, class IO>
void VisitSaveDataGroup(int group, Data& d, IO& io) {
  if (group >= 0 && group < kSaveDataGroupCount)
    VisitSaveDataGroup(static_cast<RecordGroup>(group), d, io);
}
