#pragma once
// A small blocking HTTP client on libcurl for POSTs with a text body. One time-out bounds the
// whole exchange (name lookup, connect, send and read together); redirects are not followed;
// only http and https URLs are used; the reply body is read whatever the status and refused
// above a cap, so a misbehaving server can neither hold the caller nor flood its memory.
#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

struct HttpSettings {
  long timeout_ms = 3000;
  size_t max_body_bytes = 64 * 1024;
};

enum class HttpError {
  None,
  BadUrl,    // not an http or https URL with a plain host
  Connect,   // refused, unreachable, name not found
  Timeout,   // the whole exchange took longer than the time-out
  TooLarge,  // the body went over the cap
  Transfer,  // anything else that stopped the exchange
};

struct HttpResponse {
  HttpError error = HttpError::None;
  long status = 0;      // the HTTP status, 0 when none arrived
  std::string body;     // empty unless the exchange ended (also for an error status)
  std::string message;  // why it failed ("" when error is None)

  bool completed() const { return error == HttpError::None; }
};

class HttpClient {
 public:
  explicit HttpClient(HttpSettings settings = {});

  // POSTs `body` with "Content-Type: <content_type>" and its byte count as Content-Length.
  HttpResponse Post(std::string_view url, std::string_view content_type,
                    std::string_view body) const;

  const HttpSettings& settings() const { return settings_; }

  // True for "http://host[:port][/path]" or https; the host a name, an IPv4 address or a
  // bracketed IPv6 address, nothing that could carry a user or a second URL.
  static bool IsUsableUrl(std::string_view url);

 private:
  HttpSettings settings_;
};

}  // namespace zv
