/*
 * Stores, lists and loads the editor's maps on an FTP server and builds the score table from them.
 * Loading and exporting both start from one folder listing, which separates a map that is absent
 * from one that fails, and then fetch each text through DownloadMap. Saving and exporting both end
 * in UploadReplacing. Names are checked before any transfer, and the folder setting is checked
 * when it is first used, not when the object is built.
 */
#include "editor/map_folder.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "editor/editor_settings.h"
#include "editor/map_text.h"
#include "editor/stage_score_count.h"
#include "platform/os/config.h"
#include "platform/os/timestamp.h"
#include "playfield/stage/stage_score_file.h"

namespace {

// Accepts an empty setting or a relative path such as "maps/v2/". The closing slash is required
// because file names are appended directly, and it also guarantees that each find below succeeds.
// "maps//" fails on its empty part, and "../maps/" on the dots.
bool IsSafeFolder(std::string_view folder) {
  if (folder.empty()) return true;
  if (folder.back() != '/' || folder.front() == '/') return false;
  size_t start = 0;
  while (start < folder.size()) {
    const size_t end = folder.find('/', start);
    const std::string_view part = folder.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." ||
        !std::all_of(part.begin(), part.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '-' || c == '.';
        }))
      return false;
    start = end + 1;
  }
  return true;
}

// A name as it may appear in the log: control characters shown as '?'.
std::string Printable(std::string_view name) {
  std::string out(name.substr(0, 80));
  for (char& c : out) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed and would be
    // replaced as well.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

size_t CountLines(std::string_view text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// Explicit ranges keep the test independent of the locale. Neither a slash nor a dot passes, so a
// name cannot leave the folder or bring its own extension.
bool IsValidMapName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

MapFolder::MapFolder(zv::FtpSettings ftp, std::string folder)
    : ftp_(std::move(ftp)), folder_(std::move(folder)) {}

MapFolder MapFolder::FromConfig(const zv::Config& config) {
  using namespace editor_settings;
  zv::FtpSettings s;
  s.host = config.GetString(std::string(kFtpHost));
  s.user = config.GetString(std::string(kFtpUser));
  s.password = config.GetString(std::string(kFtpPassword));
  return MapFolder(std::move(s), config.GetString(std::string(kFtpFolder)));
}

// An empty vector means an empty folder, while no value means the listing failed; callers rely on
// the difference.
std::optional<std::vector<std::string>> MapFolder::ListNames() const {
  if (!IsSafeFolder(folder_)) {
    spdlog::error("map folder setting \"{}\" is not a folder path", folder_);
    return std::nullopt;
  }
  auto list = ftp_.List(folder_);
  if (!list.ok) {
    spdlog::error("map folder listing failed: {} ({})", list.error, list.status_line);
    return std::nullopt;
  }
  // names is a member of a local, so without the move it would be copied.
  return std::move(list.names);
}

// Does not check the folder itself: Load and ExportScores call ListNames first, which does.
std::optional<std::string> MapFolder::DownloadMap(std::string_view file, std::string& error) const {
  auto got = ftp_.Download(folder_ + std::string(file), kMaxMapBytes);
  if (!got.ok) {
    error = std::string(file) + ": " + got.error;
    return std::nullopt;
  }
  // Works out at 2002 line ends for 1000 rows, tested before any parsing.
  if (CountLines(got.bytes) > 2 * static_cast<size_t>(kMaxMapRows) + 2) {
    error = std::string(file) + ": more than " + std::to_string(kMaxMapRows) + " rows";
    return std::nullopt;
  }
  return std::move(got.bytes);
}

bool MapFolder::UploadReplacing(std::string_view file, std::string_view bytes) const {
  if (!IsSafeFolder(folder_)) {
    spdlog::error("createfile5 map folder setting \"{}\" is not a folder path", folder_);
    return false;
  }
  // A dot name stays out of the folder's listing while it is being written.
  const std::string temporary = folder_ + "." + std::string(file) + ".part";
  auto r = ftp_.Upload(temporary, bytes, folder_ + std::string(file));
  if (!r.ok) {
    spdlog::error("createfile5 {}: {} ({})", file, r.error, r.status_line);
    return false;
  }
  spdlog::info("{}, {}, Upload : {}", file, zv::LocalTimestamp(), r.status_line);
  return true;
}

bool MapFolder::Save(const EditorGrid& grid, std::string_view name) const {
  if (!IsValidMapName(name)) {
    spdlog::error("createfile5 \"{}\" is not a map name (letters, digits, _ and -, at most 64)",
                  Printable(name));
    return false;
  }
  return UploadReplacing(std::string(name) + ".txt", GridToMapText(grid));
}

// The cheap name checks come before any network call, and LoadMapText is reached only with a
// complete text. An empty name reports NotListed, whereas a malformed one reports Failed.
MapLoadResult MapFolder::Load(EditorGrid& grid, std::string_view name) const {
  spdlog::info("fileName_ = {}", Printable(name));
  if (name.empty()) {
    spdlog::warn("no map name to load");
    return {MapLoad::NotListed, {}};
  }
  if (!IsValidMapName(name))
    return {MapLoad::Failed, "\"" + Printable(name) + "\" is not a map name"};
  const auto names = ListNames();
  if (!names) return {MapLoad::Failed, "the map folder could not be listed"};
  const std::string file = std::string(name) + ".txt";
  // The match is exact, including case and the extension.
  if (std::find(names->begin(), names->end(), file) == names->end()) {
    spdlog::warn("{} is not in the map folder", file);
    return {MapLoad::NotListed, {}};
  }
  std::string error;
  const auto text = DownloadMap(file, error);
  if (!text) {
    spdlog::error("map load failed: {}", error);
    return {MapLoad::Failed, error};
  }
  // LoadMapText reports success as an empty string, so error doubles as its result.
  error = LoadMapText(grid, *text, name);
  if (!error.empty()) {
    spdlog::error("map load failed: {}", error);
    return {MapLoad::Failed, error};
  }
  return {MapLoad::Drawn, {}};
}

// Numbers missing from the folder are skipped: with maps 1 and 3 the table has two lines, in
// ascending order. The first map that cannot be fetched or counted ends the run, with ok and
// counted still false and the lines gathered so far left in table.
MapFolder::ExportResult MapFolder::ExportScores(int last_stage) const {
  ExportResult out;
  // One listing serves every map number: the folder does not change during the export.
  const auto names = ListNames();
  if (!names) {
    out.error = "the map folder could not be listed";
    return out;
  }
  for (int n = 1; n <= last_stage; ++n) {
    const std::string file = std::to_string(n) + ".txt";
    if (std::find(names->begin(), names->end(), file) == names->end()) continue;
    const auto text = DownloadMap(file, out.error);
    if (!text) {
      spdlog::error("score export stopped: {}", out.error);
      return out;
    }
    const auto counted = CountStageScoreFromMapText(*text, file);
    if (!counted.ok()) {
      out.error = counted.error;
      spdlog::error("score export stopped: {}", out.error);
      return out;
    }
    const StageScoreCount& c = counted.count;
    spdlog::debug("SetScoreData = {} . {}, {}", c.Total, c.Blank, c.LineCount);
    out.table += StageScoreLine({n, c.Total, c.Blank, c.LineCount});
  }
  // Set before the upload, so a caller can tell a failed upload from a map that did not read.
  out.counted = true;
  out.ok = UploadReplacing("Score.txt", out.table);
  if (!out.ok) out.error = "Score.txt was not uploaded";
  return out;
}
