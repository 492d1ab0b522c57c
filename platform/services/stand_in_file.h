#pragma once
// The stand-ins' own JSON files in the data folder (games.json, reminders.json, a saved game's
// metadata), read with a size limit. A file that cannot be used (unreadable, over its limit,
// not a JSON object) is logged and renamed aside with a timestamp, so the next write starts
// afresh without destroying it; when it cannot be renamed, nothing may be written over it.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zv {

struct StandInJson {
  nlohmann::json value = nlohmann::json::object();  // the file's object; empty when none
  bool writable = true;  // false: an unusable file is still in place, do not replace it
};

// `what` begins the log lines ("games service (test)").
StandInJson ReadStandInJson(const std::filesystem::path& file, size_t max_bytes,
                            std::string_view what);

// Renames `file` to "<file>.unusable-<timestamp>" (a free name); the new path, or empty with
// the reason in `error` when the file stays where it is.
std::filesystem::path KeepFileAside(const std::filesystem::path& file, std::string& error);

}  // namespace zv
