/*
 * Expands the field table into one ToRecord or FromRecord call per row, so a new row is copied
 * both ways without a line added here. Overload resolution picks the conversion from the types of
 * the Account member and the record field: equal types are assigned, while dates and floats that
 * the record holds as text are formatted and parsed. The same table also yields compile-time
 * checks of each row that has an Account member.
 */
#include "core/record_mirror.h"

#include <charconv>
#include <type_traits>

#include "core/account.h"

namespace {

// A float in the cloud record: the shortest decimal text that reads back the same.
std::string FloatText(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Accepts a decimal comma as well, as older writers followed the device locale.
std::optional<float> ParseFloat(std::string text) {
  // A comma counts as the decimal sign only when there is no point: "1,5" becomes "1.5", while
  // "1,234.5" is left alone and then refused at the comma.
  if (text.find('.') == std::string::npos) {
    if (auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  }
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number, so "1.5x" gives none rather than 1.5.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Both sides must have the same type T, so a row whose types differ needs one of the overloads
// below or does not compile.
template <class T>
void ToRecord(const T& from, T& to, RecordKind) {
  to = from;
}
void ToRecord(const DateTime& from, std::string& to, RecordKind kind) {
  to = kind == RecordKind::TickText ? from.ToTickText() : from.ToDateText();
}
void ToRecord(float from, std::string& to, RecordKind) {
  to = FloatText(from);
}

template <class T>
void FromRecord(const T& from, T& to, RecordKind, DateRule, DateTime) {
  to = from;
}
// Always assigns `to`, so a date that does not parse never leaves the account's earlier value in
// place. With DayBeforeNow and a `now` of 10 March, the result is 9 March.
void FromRecord(const std::string& from, DateTime& to, RecordKind kind, DateRule rule,
                DateTime now) {
  auto parsed =
      kind == RecordKind::TickText ? DateTime::ParseTickText(from) : DateTime::ParseDateText(from);
  if (parsed) {
    to = *parsed;
    return;
  }
  switch (rule) {
    case DateRule::Now:
      to = now;
      return;
    case DateRule::DayBeforeNow:
      to = now.AddDays(-1);
      return;
    case DateRule::RankingEpoch:
    case DateRule::None:
      break;
  }
  to = Account::kRankingEpoch();
}
// Unreadable text gives 0, not the member's earlier value.
void FromRecord(const std::string& from, float& to, RecordKind, DateRule, DateTime) {
  to = ParseFloat(from).value_or(0.0f);
}

// Every row's kind fits its Account member and its date rule.
#define ZV_CHECK_ROW(kind, member, date)                                                           \
  static_assert(std::is_same_v<RecordTypes<RecordKind::kind>::Account, decltype(Account::member)>, \
                "kind of " #member);                                                               \
  static_assert(FitsDateRule(RecordKind::kind, DateRule::date), "date rule of " #member);
#define ZV_CHECK_BOTH(kind, member, field, group, cloud, date, restore) \
  ZV_CHECK_ROW(kind, member, date)
#define ZV_CHECK_BINARY(kind, member, field, group, date) ZV_CHECK_ROW(kind, member, date)
#define ZV_CHECK_OWN(...)
// This expansion makes only static_asserts and no running code; a row whose kind does not fit its
// member stops the build here.
ZV_PLAYER_RECORD_FIELDS(ZV_CHECK_BOTH, ZV_CHECK_BINARY, ZV_CHECK_OWN)
#undef ZV_CHECK_ROW
#undef ZV_CHECK_BOTH
#undef ZV_CHECK_BINARY
#undef ZV_CHECK_OWN

#define ZV_NONE(...)
#define ZV_TO(kind, member, field, ...) ToRecord(a.member, r.field, RecordKind::kind);

}  // namespace

// ZV_TO swallows the trailing columns, so it serves both row shapes, the shared rows and the
// binary-only ones.
void CopyToRecord(const Account& a, SaveData& r) {
  ZV_PLAYER_RECORD_FIELDS(ZV_TO, ZV_TO, ZV_NONE)
}

void CopyToRecord(const Account& a, SaveData_Cloud& r) {
  ZV_PLAYER_RECORD_FIELDS(ZV_TO, ZV_NONE, ZV_NONE)
}

void CopyFromRecord(const SaveData& r, Account& a, DateTime now) {
#define ZV_FROM_BOTH(kind, member, field, group, cloud, date, restore) \
  FromRecord(r.field, a.member, RecordKind::kind, DateRule::date, now);
#define ZV_FROM_BINARY(kind, member, field, group, date) \
  FromRecord(r.field, a.member, RecordKind::kind, DateRule::date, now);
  ZV_PLAYER_RECORD_FIELDS(ZV_FROM_BOTH, ZV_FROM_BINARY, ZV_NONE)
#undef ZV_FROM_BOTH
#undef ZV_FROM_BINARY
}

void CopyFromRecord(const SaveData_Cloud& r, Account& a, DateTime now) {
// The condition is constant for each row, but the call behind it must still compile for rows that
// are not restored.
#define ZV_FROM_BOTH(kind, member, field, group, cloud, date, restore) \
  if (CloudRestore::restore == CloudRestore::Restored)                 \
    FromRecord(r.field, a.member, RecordKind::kind, DateRule::date, now);
  ZV_PLAYER_RECORD_FIELDS(ZV_FROM_BOTH, ZV_NONE, ZV_NONE)
#undef ZV_FROM_BOTH
}
