#pragma once
// The editor's maps in their folder on the FTP server: "<folder><name>.txt" as CR LF map texts,
// and the stage score table "Score.txt". Map names are whitelisted ([A-Za-z0-9_-]{1,64}) before
// anything is sent; downloads are capped in bytes and rows; a save goes to a temporary name
// and is renamed over the old file, so a failed save leaves the old map whole.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_grid.h"
#include "platform/net/ftp_client.h"

namespace zv {
class Config;
}

constexpr size_t kMaxMapBytes = 256 * 1024;
constexpr int kMaxMapRows = 1000;

bool IsValidMapName(std::string_view name);

enum class MapLoad { Drawn, NotListed, Failed };

struct MapLoadResult {
  MapLoad outcome = MapLoad::Failed;
  std::string error;
};

class MapFolder {
 public:
  MapFolder(zv::FtpSettings ftp, std::string folder);
  static MapFolder FromConfig(const zv::Config& config);

  // Saves the grid as "<name>.txt"; false (logged) on any failure, the old file left whole.
  bool Save(const EditorGrid& grid, std::string_view name) const;
  // Loads "<name>.txt" onto the grid. A name the folder does not list, an invalid name and any
  // failure leave the grid as it was.
  MapLoadResult Load(EditorGrid& grid, std::string_view name) const;

  struct ExportResult {
    bool ok = false;       // counted and uploaded
    bool counted = false;  // every map read (the upload was tried)
    std::string table;     // the score lines gathered, also when the upload failed
    std::string error;
  };
  // Counts the maps 1 to last_stage that the folder holds and uploads "Score.txt". A map that
  // does not read ends the export with nothing uploaded.
  ExportResult ExportScores(int last_stage = 3000) const;

  const std::string& folder() const { return folder_; }

 private:
  // The listing's names, or none (logged) when it failed.
  std::optional<std::vector<std::string>> ListNames() const;
  std::optional<std::string> DownloadMap(std::string_view file, std::string& error) const;
  bool UploadReplacing(std::string_view file, std::string_view bytes) const;

  zv::FtpClient ftp_;
  std::string folder_;
};
