#pragma once
// Reading a whole file with a size limit. Only a regular file is read (a folder, a FIFO or a
// device such as /dev/zero is refused without blocking), and a file over the limit is refused
// before its bytes are held, so no input can hang the game or exhaust its memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace zv {

struct BoundedRead {
  std::string text;
  std::string error;     // names the file; empty when the text was read
  bool missing = false;  // no such file (error is set too)
  bool ok() const { return error.empty(); }
};

BoundedRead ReadBoundedFile(const std::filesystem::path& path, size_t max_bytes);

// "1.5 MiB", "256 KiB", "100 bytes", for messages.
std::string DescribeSize(size_t bytes);

}  // namespace zv
