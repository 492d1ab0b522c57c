#pragma once
// Writes record fields in their wire encoding (little-endian, strings as byte count + UTF-8).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/ranking_enums.h"
#include "platform/net/byte_io.h"

struct RankDataInfo;

// A record string field carries at most this many 16-bit characters; longer text is cut.
inline constexpr std::size_t kRecordStringMaxChars = 32767;

class RecordWriter {
 public:
  RecordWriter() : bytes_(64) {}

  void Clear() { bytes_.Clear(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_.Bytes(); }

  void PutTypeHash(uint64_t hash) { bytes_.PutU64(hash); }
  void Put(int32_t v) { bytes_.PutI32(v); }
  void Put(int64_t v) { bytes_.PutI64(v); }
  void Put(bool v) { bytes_.PutU8(v ? 1 : 0); }
  void Put(ErrorCode v) { bytes_.PutI32(static_cast<int32_t>(v)); }
  // A record string field: cut to the character limit.
  void Put(const std::string& s);
  // A string of a nested row: written whole.
  void PutPlainString(std::string_view s);
  // A 16-bit element count, then each element as a plain string.
  void PutStringArray(const std::vector<std::string>& items);
  void Put(const RankDataInfo& info);

 private:
  zv::ByteWriter bytes_;
};
