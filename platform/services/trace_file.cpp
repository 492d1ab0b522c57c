/*
 * Keeps line-by-line JSON traces and replaces whole files by way of a temporary one. Reading is
 * lenient about single lines but not about the file: a line that is no JSON object is skipped,
 * while a read failure gives an empty list.
 */
#include "platform/services/trace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/os/bounded_file.h"

namespace zv {

void AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& line) {
  if (file.empty()) return;
  std::ofstream out(file, std::ios::app);
  out << line.dump() << '\n';
  if (!out) spdlog::warn("cannot append to {}", file.string());
}

std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file, size_t max_bytes) {
  std::vector<nlohmann::json> lines;
  const BoundedRead read = ReadBoundedFile(file, max_bytes);
  if (!read.ok()) {
    if (!read.missing) spdlog::warn("trace not read: {}", read.error);
    return lines;
  }
  std::string_view rest = read.text;
  while (!rest.empty()) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    nlohmann::json line = nlohmann::json::parse(rest.substr(0, end), nullptr, false);
    if (line.is_object()) lines.push_back(std::move(line));
    // The last line may lack its newline: for "{}\n[1]" the second find gives npos, cut to 3, and
    // the removal of 4 is cut to 3, which ends the loop.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return lines;
}

bool ReplaceFile(const std::filesystem::path& file, std::string_view text) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::string temp = file.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    spdlog::warn("cannot write {}", temp);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  // write() may take only part of the text, so `done` marks where the next call goes on.
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // The data must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  ok = ok && ::fsync(fd) == 0;
  // close() comes first in the expression so that the descriptor is released after a failed write
  // too.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) {
    spdlog::warn("cannot replace {}", file.string());
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace zv
