#pragma once
// Read-only game resources found by relative name under a list of roots (the source tree's
// resources/ and the build's generated resources/). Names never leave their root.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class Resources {
 public:
  void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // True for names made of [A-Za-z0-9_ .+-] segments joined by '/', with no "." or ".." step.
  static bool IsSafeName(std::string_view name);

  // The first existing file for `name` (with its extension), or none.
  std::optional<std::filesystem::path> Find(std::string_view name) const;
  // Every read is bounded: a file over `max_bytes` (or not a regular file) gives none, with
  // `error` (or the log, without one) naming the file. A missing file gives none and no error.
  static constexpr size_t kMaxTextBytes = size_t{16} << 20;
  std::optional<std::string> ReadText(std::string_view name, std::string* error = nullptr,
                                      size_t max_bytes = kMaxTextBytes) const;

 private:
  std::vector<std::filesystem::path> roots_;
};

}  // namespace zv
