/*
 * Writes all bytes to a temporary file, optionally syncs, closes, and only then renames; a failure
 * after the open removes the temporary file and returns a message.
 */
#include "platform/os/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace zv {

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                bool sync) {
  // It must share the target's folder, since rename cannot cross file systems; the process id
  // keeps two processes from writing the same temporary file.
  std::filesystem::path temp = path;
  temp += ".tmp." + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return path.string() + ": cannot write: " + std::strerror(errno);
  std::string failure;
  size_t done = 0;
  while (done < bytes.size() && failure.empty()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno and could repeat forever, so it is reported as EIO.
    if (n <= 0) failure = std::string("write failed: ") + std::strerror(n < 0 ? errno : EIO);
    if (n > 0) done += static_cast<size_t>(n);
  }
  // EINVAL means that this kind of file cannot be synced, which is accepted.
  if (sync && failure.empty() && ::fsync(fd) != 0 && errno != EINVAL)
    failure = std::string("write failed: ") + std::strerror(errno);
  if (::close(fd) != 0 && failure.empty())
    failure = std::string("close failed: ") + std::strerror(errno);
  if (!failure.empty()) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return path.string() + ": " + failure;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return path.string() + ": " + ec.message();
  }
  return {};
}

}  // namespace zv
