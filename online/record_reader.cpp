/*
 * Decodes record fields from a byte span, each getter reading into a local first and assigning
 * only on success. Strings share GetStringBytes, which moves past the announced bytes before their
 * content is judged.
 */
#include "online/record_reader.h"

#include "online/rank_data_info.h"
#include "online/record_writer.h"
#include "online/wire_text.h"

bool RecordReader::Get(bool& v) {
  uint8_t b;
  if (!bytes_.GetU8(b)) return false;
  v = b != 0;
  return true;
}

bool RecordReader::Get(ErrorCode& v) {
  int32_t i;
  if (!bytes_.GetI32(i)) return false;
  v = static_cast<ErrorCode>(i);  // unlisted values are kept: they count as "any other result"
  return true;
}

bool RecordReader::GetStringBytes(std::span<const uint8_t>& raw) {
  raw = {};
  int32_t n;
  if (!bytes_.GetI32(n)) return false;
  // A count of 0 or less succeeds with an empty span; a positive one is safe to cast to size_t.
  return n <= 0 || bytes_.GetBytes(static_cast<std::size_t>(n), raw);
}

bool RecordReader::Get(std::string& s) {
  std::span<const uint8_t> raw;
  if (!GetStringBytes(raw)) return false;
  // A count of 65535 gives an empty string and true, and the next field is still read from its own
  // start.
  if (raw.size() > static_cast<std::size_t>(kRecordStringMaxBytes)) {
    s.clear();  // out of bounds: empty, but the bytes are passed over to stay in step
    return true;
  }
  std::string text =
      SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
  // The byte limit alone is not enough: 40000 ASCII letters pass it but exceed 32767 characters,
  // so the field reads empty.
  if (Utf16Length(text) > kRecordStringMaxChars) text.clear();
  s = std::move(text);
  return true;
}

bool RecordReader::GetPlainString(std::string& s) {
  std::span<const uint8_t> raw;
  if (!GetStringBytes(raw)) return false;
  s = SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
  return true;
}

bool RecordReader::GetStringArray(std::vector<std::string>& items) {
  uint16_t n;
  if (!bytes_.GetU16(n)) return false;
  // Checked before the vector is allocated: a count of 65535 needs at least 262140 bytes, so a
  // short message cannot force a large allocation.
  if (static_cast<std::size_t>(n) * 4 > bytes_.Remaining()) return false;  // each needs a count
  std::vector<std::string> out(n);
  for (auto& item : out) {
    if (!GetPlainString(item)) return false;
  }
  items = std::move(out);
  return true;
}

bool RecordReader::GetDateTicks(int64_t& ticks) {
  int64_t t;
  if (!bytes_.GetI64(t)) return false;
  if (t < kMinDateTicks || t > kMaxDateTicks) return false;
  ticks = t;
  return true;
}

bool RecordReader::Get(RankDataInfo& info) {
  RankDataInfo tmp;
  if (!tmp.Deserialize(*this)) return false;
  info = std::move(tmp);
  return true;
}
