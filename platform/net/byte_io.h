/*
 * Encodes integers byte by byte with shifts, lowest byte first, so the result does not depend on
 * the byte order of the machine. ByteWriter appends to a growing vector, ByteReader walks a
 * borrowed span and checks each step, and the free functions work on raw pointers without a check.
 * No types or lengths are stored, so the reader must ask for the same sequence that was written.
 */
#pragma once
// Little-endian byte writing and bounded reading shared by the transport and the record codec.
// The reader never reads past its span: every getter reports failure instead.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace zv {

class ByteWriter {
 public:
  explicit ByteWriter(std::size_t reserve = 64) { bytes_.reserve(reserve); }

  // Keeps the capacity, so a writer that is reused need not allocate again.
  void Clear() { bytes_.clear(); }
  void PutU8(uint8_t v) { bytes_.push_back(v); }
  void PutU16(uint16_t v) { PutLittle(v, 2); }
  void PutU32(uint32_t v) { PutLittle(v, 4); }
  void PutU64(uint64_t v) { PutLittle(v, 8); }
  // The cast keeps the bit pattern: -2 is written as FE FF FF FF and GetI32 turns it back into -2.
  void PutI32(int32_t v) { PutU32(static_cast<uint32_t>(v)); }
  void PutI64(int64_t v) { PutU64(static_cast<uint64_t>(v)); }
  void PutBytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  void PutBytes(std::string_view s) {
    bytes_.insert(bytes_.end(), reinterpret_cast<const uint8_t*>(s.data()),
                  reinterpret_cast<const uint8_t*>(s.data()) + s.size());
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  // PutU16(0x1234) gives n = 2 and appends 34, then 12.
  void PutLittle(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

// Keeps pos_ at or below the size of the span, so Remaining cannot wrap around. The bytes are not
// copied: they must outlive the reader and the views that GetBytes hands out.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  std::size_t Remaining() const { return data_.size() - pos_; }
  std::size_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  bool GetU8(uint8_t& v) { return GetLittle(v); }
  bool GetU16(uint16_t& v) { return GetLittle(v); }
  bool GetU32(uint32_t& v) { return GetLittle(v); }
  bool GetU64(uint64_t& v) { return GetLittle(v); }
  bool GetI32(int32_t& v) {
    uint32_t u;
    if (!GetU32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool GetI64(int64_t& v) {
    uint64_t u;
    if (!GetU64(u)) return false;
    v = static_cast<int64_t>(u);
    return true;
  }
  // A view of the next n bytes; fails without moving when fewer remain.
  bool GetBytes(std::size_t n, std::span<const uint8_t>& out) {
    // Compared with what remains, not as pos_ + n, which could overflow for a huge n.
    if (n > Remaining()) return false;
    out = data_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(std::size_t n) {
    if (n > Remaining()) return false;
    pos_ += n;
    return true;
  }

 private:
  template <class T>
  bool GetLittle(T& v) {
    // On failure neither v nor the position changes, so the caller can still try a shorter read.
    if (sizeof(T) > Remaining()) return false;
    uint64_t acc = 0;
    // Widened before the shift: an 8-byte value shifts its last byte by 56, more than an int can
    // hold.
    for (std::size_t i = 0; i < sizeof(T); ++i) acc |= uint64_t{data_[pos_ + i]} << (8 * i);
    pos_ += sizeof(T);
    v = static_cast<T>(acc);
    return true;
  }

  std::span<const uint8_t> data_;
  std::size_t pos_ = 0;
};

// Fixed-offset little-endian access for packet headers whose size was already checked.
inline uint16_t LoadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is made unsigned first, since p[3] << 24 as an int could run into the sign bit.
inline uint32_t LoadU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint64_t LoadU64(const uint8_t* p) {
  return uint64_t{LoadU32(p)} | (uint64_t{LoadU32(p + 4)} << 32);
}
inline void StoreU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void StoreU64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace zv
