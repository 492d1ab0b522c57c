#pragma once
// A small blocking FTP client on libcurl: list a folder's bare names, download a file into
// memory (capped), upload from memory, optionally renaming the upload into place. The user and
// password go to libcurl as options, never into the URL, and are never logged. Passive mode
// always; TLS is used when the server offers it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct FtpSettings {
  std::string host;  // "name" or "name:port"
  std::string user;
  std::string password;  // secret
  long connect_timeout_seconds = 10;
  long low_speed_seconds = 15;  // a transfer below 1 byte/s for this long fails
  bool require_tls = false;     // false: TLS when offered, plain otherwise
};

struct FtpResult {
  bool ok = false;
  long status = 0;          // the last FTP reply code
  std::string status_line;  // the last reply line from the server
  std::string error;        // why it failed ("" when ok)
};

struct FtpListing : FtpResult {
  std::vector<std::string> names;
};

struct FtpDownload : FtpResult {
  std::string bytes;
};

class FtpClient {
 public:
  explicit FtpClient(FtpSettings settings);

  // Names in `folder` (a path below the login folder, ending in "/" or empty): the client
  // changes into the folder, then asks for bare names; lines split at LF, CR stripped.
  FtpListing List(std::string_view folder) const;
  // The file at `path`; fails, keeping nothing, when it is larger than `max_bytes`.
  FtpDownload Download(std::string_view path, size_t max_bytes) const;
  // Writes `bytes` to `path`. With `final_path`, the upload goes to `path` and is then renamed
  // to `final_path` by the server in the same session, so readers never see a partial file.
  FtpResult Upload(std::string_view path, std::string_view bytes,
                   std::string_view final_path = {}) const;

  const FtpSettings& settings() const { return settings_; }

  // "a/b c/" → "a/b%20c/": each segment percent-encoded, the slashes kept.
  static std::string EncodePath(std::string_view path);

 private:
  std::string UrlFor(std::string_view path) const;

  FtpSettings settings_;
};

}  // namespace zv
