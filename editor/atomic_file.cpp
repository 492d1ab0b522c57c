/*
 * Writes a temporary file in full and renames it over the target; any failure before that leaves
 * the target as it was.
 */
#include "editor/atomic_file.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temp = path;
  // The process id keeps two processes from writing to the same temporary file.
  temp += ".tmp." + std::to_string(::getpid());
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) return temp.string() + ": cannot create";
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may fail only here or at fclose, so both results count.
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return temp.string() + ": write failed";
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // A second error code keeps ec intact for the message.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return path.string() + ": " + ec.message();
  }
  return {};
}
