/*
 * Encodes record fields into a growing byte buffer. Strings end up in PutPlainString, which writes
 * the byte count and then the bytes.
 */
#include "online/record_writer.h"

#include <algorithm>

#include "online/rank_data_info.h"
#include "online/wire_text.h"

void RecordWriter::Put(const std::string& s) {
  if (s.size() <= kRecordStringMaxChars) {  // fewer bytes than the limit: nothing to cut
    PutPlainString(s);
    return;
  }
  // The cut comes first, so the byte count written matches the shortened text.
  PutPlainString(CutToUtf16Units(s, kRecordStringMaxChars));
}

void RecordWriter::PutPlainString(std::string_view s) {
  bytes_.PutI32(static_cast<int32_t>(s.size()));
  bytes_.PutBytes(s);
}

void RecordWriter::PutStringArray(const std::vector<std::string>& items) {
  // Elements past 65535 are dropped. Without the clamp, 70000 items would be announced as 4464 and
  // the rest misread as later fields.
  const std::size_t n = std::min<std::size_t>(items.size(), 0xFFFF);
  bytes_.PutU16(static_cast<uint16_t>(n));
  for (std::size_t i = 0; i < n; ++i) PutPlainString(items[i]);
}

void RecordWriter::Put(const RankDataInfo& info) {
  info.Serialize(*this);
}
