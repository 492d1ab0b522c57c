/*
 * Maps a relative resource name to a file under the registered roots and reads its text. ReadText
 * goes through Find, and Find through IsSafeName, so a name is checked before it is joined to a
 * root.
 */
#include "platform/engine/resources.h"

#include <spdlog/spdlog.h>

#include "platform/os/bounded_file.h"

namespace zv {

bool Resources::IsSafeName(std::string_view name) {
  if (name.empty() || name.size() > 512 || name.front() == '/') return false;
  size_t start = 0;
  // The bound is inclusive so that a trailing slash gets one last turn: for "a/" start reaches 2,
  // the size, and the empty step is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view step = name.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    for (char ch : step) {
      const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                      (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.' ||
                      ch == ' ' || ch == '+';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name) const {
  if (!IsSafeName(name)) return std::nullopt;
  for (const auto& root : roots_) {
    std::filesystem::path candidate = root / std::filesystem::path(std::string(name));
    // With an error code a failed query does not throw: it counts as no file, and the next root is
    // tried.
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadText(std::string_view name, std::string* error,
                                               size_t max_bytes) const {
  auto path = Find(name);
  if (!path) return std::nullopt;
  BoundedRead read = ReadBoundedFile(*path, max_bytes);
  if (read.ok()) return std::move(read.text);
  if (error != nullptr)
    *error = std::move(read.error);
  else
    spdlog::error("resource {}", read.error);
  return std::nullopt;
}

}  // namespace zv
