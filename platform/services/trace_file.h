#pragma once
// One JSON object a line, appended to a file in the data folder: the trace a stand-in leaves
// for tests and for a curious player. An empty path writes nothing.
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {

void AppendJsonLine(const std::filesystem::path& file, const nlohmann::json& line);
// Every line of the file that parses as a JSON object, in order; nothing (and a log line) when
// the file cannot be read or is larger than `max_bytes`.
inline constexpr size_t kMaxTraceBytes = 32 * 1024 * 1024;
std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file,
                                          size_t max_bytes = kMaxTraceBytes);
// Writes `text` to a temporary file beside `file`, flushes it and renames it over `file`.
bool ReplaceFile(const std::filesystem::path& file, std::string_view text);

}  // namespace zv
