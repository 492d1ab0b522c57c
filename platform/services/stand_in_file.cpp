/*
 * Loads a size-limited JSON object and, when the file exists but is no use, renames it out of the
 * way so the caller can go on with an empty object. A missing file gives that same empty object,
 * still writable and without a log line. `writable` turns false only when the rename fails, so
 * callers must look at it before they write.
 */
#include "platform/services/stand_in_file.h"

#include <string>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/os/bounded_file.h"
#include "platform/os/timestamp.h"

namespace zv {

std::filesystem::path KeepFileAside(const std::filesystem::path& file, std::string& error) {
  const std::string base = file.string() + ".unusable-" + LocalTimestamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  // Tries the plain name, then -1 up to -999. If that is taken too, the check below gives up,
  // since a POSIX rename would replace the file found there.
  for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n)
    aside = base + "-" + std::to_string(n);
  if (std::filesystem::exists(aside, ec)) {
    error = "no free name beside it";
    return {};
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  return aside;
}

StandInJson ReadStandInJson(const std::filesystem::path& file, size_t max_bytes,
                            std::string_view what) {
  StandInJson out;
  const BoundedRead read = ReadBoundedFile(file, max_bytes);
  if (read.missing) return out;
  std::string problem = read.error;
  if (read.ok()) {
    // With exceptions off, a syntax error gives a discarded value, which fails is_object() just as
    // a valid array does.
    nlohmann::json value = nlohmann::json::parse(read.text, nullptr, false);
    if (value.is_object()) {
      out.value = std::move(value);
      return out;
    }
    problem = file.string() + ": not a JSON object";
  }
  std::string error;
  const std::filesystem::path aside = KeepFileAside(file, error);
  if (aside.empty()) {
    out.writable = false;
    spdlog::error(
        "{}: {}; it cannot be moved aside ({}), so it is left as it is and nothing is "
        "written over it",
        what, problem, error);
  } else {
    spdlog::warn("{}: {}; kept aside as {}, starting afresh", what, problem, aside.string());
  }
  return out;
}

}  // namespace zv
