#pragma once
// Little-endian packing without gaps for the stored records: bool 1 byte, int and float 4,
// text a 4-byte byte count then UTF-8. The reader checks every length against the bytes left
// before it reads or allocates, and throws RecordError when the record ends too soon.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteWriter {
 public:
  // Writing past `limit` bytes throws RecordError.
  explicit ByteWriter(size_t limit, size_t reserve = 0);

  void Bool(bool v);
  void Int(int32_t v);
  void Float(float v);
  void Text(std::string_view utf8);
  // The 7-bit-group length prefix of the binary tables, then the bytes.
  void ShortText(std::string_view utf8);

  size_t size() const { return bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  void Need(size_t n);
  std::vector<uint8_t> bytes_;
  size_t limit_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Bool();
  int32_t Int();
  float Float();
  std::string Text();
  std::string ShortText();
  // A stored count of items of `item_size` bytes: negative gives 0; a count the remaining
  // bytes cannot hold throws.
  size_t Count(size_t item_size, const char* what);

  size_t position() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool at_end() const { return pos_ == bytes_.size(); }
  void Seek(size_t pos);

 private:
  void Need(size_t n, const char* what);
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};
