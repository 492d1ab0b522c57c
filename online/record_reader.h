#pragma once
// Reads record fields with every length checked against the bytes left. A getter that fails
// leaves its target untouched, so a short reply keeps the previous values of the fields it lacks.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "online/ranking_enums.h"
#include "platform/net/byte_io.h"

struct RankDataInfo;

// Date and time fields: ticks from 1 January of year 1 to the last tick of year 9999.
inline constexpr int64_t kMinDateTicks = 0;
inline constexpr int64_t kMaxDateTicks = 3155378975999999999LL;
// A received record string is taken with a byte count from 1 to this; otherwise it reads empty.
inline constexpr int32_t kRecordStringMaxBytes = 65534;

class RecordReader {
 public:
  explicit RecordReader(std::span<const uint8_t> data) : bytes_(data) {}

  std::size_t Remaining() const { return bytes_.Remaining(); }

  bool GetTypeHash(uint64_t& hash) { return bytes_.GetU64(hash); }
  bool Get(int32_t& v) { return bytes_.GetI32(v); }
  bool Get(int64_t& v) { return bytes_.GetI64(v); }
  bool Get(bool& v);
  bool Get(ErrorCode& v);
  // A record string field; false only when the announced bytes are not there.
  bool Get(std::string& s);
  // A string of a nested row: no upper bound but the bytes left.
  bool GetPlainString(std::string& s);
  bool GetStringArray(std::vector<std::string>& items);
  // A date and time as ticks; false when outside year 1 to 9999.
  bool GetDateTicks(int64_t& ticks);
  // All or nothing: on failure the nested value keeps what it had.
  bool Get(RankDataInfo& info);

 private:
  // The bytes of a length-prefixed string (none for a length of 0 or less).
  bool GetStringBytes(std::span<const uint8_t>& raw);
  zv::ByteReader bytes_;
};
