/*
 * Checks links and starts xdg-open for them in a child process. Launch does no checking itself, so
 * a link must pass IsOpenableUrl first. Its true means only that the child started; how it ended
 * is found out later on another thread and merely logged.
 */
#include "platform/os/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include <spdlog/spdlog.h>

extern char** environ;

namespace zv {

bool IsOpenableUrl(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  for (char c : url.substr(0, colon))
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.substr(0, 2) != "//" || rest.size() <= 2) return false;
  } else if (scheme == "mailto") {
    if (rest.empty()) return false;
  } else {
    return false;
  }
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass, so UTF-8 text in a link is accepted.
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool XdgUrlOpener::Launch(const std::string& url) {
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (error != 0) {
    spdlog::warn("cannot start xdg-open: error {}", error);
    return false;
  }
  // waitpid blocks until the handler ends, so it runs off the caller's thread; without it the
  // finished child would stay a zombie.
  std::thread([pid] {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
      spdlog::warn("xdg-open could not open a link (status {})", status);
  }).detach();
  return true;
}

}  // namespace zv
