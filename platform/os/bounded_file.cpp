/*
 * Opens, checks and reads a file into memory, with the outcome in a BoundedRead whose error field
 * steers each step. The size is checked twice: as reported before reading, then against the bytes
 * that really arrive.
 */
#include "platform/os/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv {

std::string DescribeSize(size_t bytes) {
  // A unit is used only for exact multiples, so nothing is rounded: 262144 gives 256 KiB, 1572864
  // gives 1536 KiB and 1000 gives 1000 bytes.
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (size_t{1} << 10) && bytes % (size_t{1} << 10) == 0)
    return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

BoundedRead ReadBoundedFile(const std::filesystem::path& path, size_t max_bytes) {
  BoundedRead result;
  const std::string name = path.string();
  // Non-blocking, so opening a FIFO with no writer returns at once; the type check follows.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.missing = errno == ENOENT;
    result.error = name + ": " + (result.missing ? "no such file" : std::strerror(errno));
    return result;
  }
  struct stat info {};
  // Asks the open descriptor, not the path, so the checks apply to the very file that is read even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    result.error = name + ": " + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    result.error = name + ": not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > max_bytes) {
    result.error = name + ": larger than the limit of " + DescribeSize(max_bytes);
  }
  if (!result.ok()) {
    ::close(fd);
    return result;
  }
  // The size may change while reading: never hold more than the limit.
  result.text.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = name + ": " + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    // Tested before appending, so a file that grows to exactly the limit passes and one byte more
    // fails.
    if (result.text.size() + static_cast<size_t>(n) > max_bytes) {
      result.error = name + ": larger than the limit of " + DescribeSize(max_bytes);
      break;
    }
    result.text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // A failed read hands back no partial text.
  if (!result.ok()) {
    result.text.clear();
    result.text.shrink_to_fit();
  }
  return result;
}

}  // namespace zv
