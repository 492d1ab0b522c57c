#pragma once
// Opening a web page or a mail link with the desktop's handler. Only http, https and mailto
// links go out, without control characters or blanks; the handler (xdg-open) is started with
// an argument vector, never through a shell. Tests install a RecordingUrlOpener instead.
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// True for an http, https or mailto link that carries no control character or blank.
bool IsOpenableUrl(std::string_view url);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Hands an already checked link to the handler; false when it could not be started.
  virtual bool Launch(const std::string& url) = 0;
};

// Starts "xdg-open <url>" with posix_spawnp and reaps it in the background.
class XdgUrlOpener : public UrlOpener {
 public:
  bool Launch(const std::string& url) override;
};

// Keeps the links instead of opening them; with `fail` set it starts nothing and says so.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool Launch(const std::string& url) override {
    if (fail) return false;
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
  bool fail = false;
};

}  // namespace zv
