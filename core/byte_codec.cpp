/*
 * Packs and unpacks values byte by byte with shifts, so the layout does not depend on the
 * machine's byte order. Writer and reader mirror each other: values must be read in the order and
 * with the types they were written in.
 */
#include "core/byte_codec.h"

#include <bit>
#include <cstring>

ByteWriter::ByteWriter(size_t limit, size_t reserve) : limit_(limit) {
  bytes_.reserve(reserve < limit ? reserve : limit);
}

void ByteWriter::Need(size_t n) {
  // Compares with the room left because size + n could wrap. This relies on nobody growing the
  // buffer past limit_ through bytes().
  if (n > limit_ - bytes_.size()) {
    throw RecordError("the record does not fit in " + std::to_string(limit_) + " bytes");
  }
}

void ByteWriter::Bool(bool v) {
  Need(1);
  bytes_.push_back(v ? 1 : 0);
}

void ByteWriter::Int(int32_t v) {
  Need(4);
  const auto u = static_cast<uint32_t>(v);
  // Low byte first: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void ByteWriter::Float(float v) {
  Int(static_cast<int32_t>(std::bit_cast<uint32_t>(v)));
}

void ByteWriter::Text(std::string_view utf8) {
  if (utf8.size() > static_cast<size_t>(INT32_MAX)) throw RecordError("text too long");
  // Checks prefix and text together, so a text that does not fit leaves no lone prefix behind.
  Need(4 + utf8.size());
  Int(static_cast<int32_t>(utf8.size()));
  bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

void ByteWriter::ShortText(std::string_view utf8) {
  if (utf8.size() > static_cast<size_t>(INT32_MAX)) throw RecordError("text too long");
  uint32_t n = static_cast<uint32_t>(utf8.size());
  do {
    Need(1);
    const uint8_t low = n & 0x7f;
    n >>= 7;
    // The high bit says that another group follows: a length of 300 is written as AC 02.
    bytes_.push_back(n != 0 ? (low | 0x80) : low);
  } while (n != 0);
  Need(utf8.size());
  bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

void ByteReader::Need(size_t n, const char* what) {
  if (n > remaining()) {
    throw RecordError(std::string("the record ends inside ") + what + " at byte " +
                      std::to_string(pos_) + " (" + std::to_string(n) + " needed, " +
                      std::to_string(remaining()) + " left)");
  }
}

void ByteReader::Seek(size_t pos) {
  if (pos > bytes_.size()) throw RecordError("offset " + std::to_string(pos) + " past the end");
  pos_ = pos;
}

bool ByteReader::Bool() {
  Need(1, "a bool");
  return bytes_[pos_++] != 0;
}

int32_t ByteReader::Int() {
  Need(4, "an int");
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return static_cast<int32_t>(u);
}

float ByteReader::Float() {
  Need(4, "a float");
  return std::bit_cast<float>(static_cast<uint32_t>(Int()));
}

std::string ByteReader::Text() {
  const size_t at = pos_;
  const int32_t n = Int();
  if (n < 0) throw RecordError("negative text length at byte " + std::to_string(at));
  Need(static_cast<size_t>(n), "a text");
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  return s;
}

std::string ByteReader::ShortText() {
  uint32_t n = 0;
  for (int shift = 0;; shift += 7) {
    // Five groups, with shifts 0 to 28, cover 32 bits; a sixth is refused.
    if (shift > 28) throw RecordError("text length prefix too long");
    Need(1, "a text length");
    const uint8_t b = bytes_[pos_++];
    n |= static_cast<uint32_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) break;
  }
  Need(n, "a text");
  std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
  pos_ += n;
  return s;
}

size_t ByteReader::Count(size_t item_size, const char* what) {
  const size_t at = pos_;
  const int32_t n = Int();
  if (n <= 0) return 0;
  // Dividing avoids an overflow in n * item_size, but item_size must not be 0. With 10 bytes left
  // and 4-byte items, a count of 3 throws.
  if (static_cast<size_t>(n) > remaining() / item_size) {
    throw RecordError(std::string("count of ") + what + " at byte " + std::to_string(at) + " (" +
                      std::to_string(n) + ") exceeds the bytes left");
  }
  return static_cast<size_t>(n);
}
