/*
 * Sends one POST per call over a fresh libcurl handle and turns the outcome into an HttpResponse.
 * Post first screens the URL through IsUsableUrl and ValidAuthority, so nothing reaches libcurl
 * until scheme, host and port have passed. The reply then flows through OnWrite into a Sink, which
 * holds the byte cap, and a failed transfer is sorted by Classify. Clients share no handle or
 * connection, just libcurl's global setup, made by the constructor.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace zv {

namespace {

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

bool HostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

// Splits the part between the scheme and the path into host and port. For "[::1]:8080" the bracket
// closes at 4, inside is "::1" and port is "8080"; the bracket check looks at characters only, not
// at whether they form an address. A colon must be followed by a port.
bool ValidAuthority(std::string_view a) {
  if (a.empty() || a.size() > 261) return false;
  std::string_view host = a;
  std::string_view port;
  if (a.front() == '[') {
    const size_t close = a.find(']');
    if (close == std::string_view::npos || close == 1) return false;
    const std::string_view inside = a.substr(1, close - 1);
    if (!std::all_of(inside.begin(), inside.end(), [](char c) {
          return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                 c == ':' || c == '.';
        }))
      return false;
    const std::string_view rest = a.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
      if (port.empty()) return false;
    }
  } else {
    // The split is at the first colon, so in "user:pw@host" the port becomes "pw@host" and fails
    // the digit test below.
    const size_t colon = a.find(':');
    if (colon != std::string_view::npos) {
      host = a.substr(0, colon);
      port = a.substr(colon + 1);
      if (port.empty()) return false;
    }
    if (host.empty() || host.size() > 253 || !std::all_of(host.begin(), host.end(), HostChar))
      return false;
  }
  // Five digits at most keeps std::stoi within range; 65535 passes and 65536 does not.
  if (port.size() > 5 ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return port.empty() || std::stoi(std::string(port)) <= 65535;
}

struct Sink {
  std::string* body = nullptr;
  size_t cap = 0;
  bool over_cap = false;
};

// libcurl hands the reply over in pieces. With a cap of 65536 and 65000 bytes stored, a piece of
// 536 still fits but one of 537 is refused whole; over_cap lets Post tell this from other write
// errors.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->body->size() + n > sink->cap) {
    sink->over_cap = true;
    return 0;  // stops the transfer
  }
  sink->body->append(data, n);
  return n;
}

HttpError Classify(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError::Timeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpError::Connect;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return HttpError::BadUrl;
    default:
      return HttpError::Transfer;
  }
}

}  // namespace

HttpClient::HttpClient(HttpSettings settings) : settings_(settings) {
  // A function-local static runs once per process, even when several threads build their first
  // client together.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

bool HttpClient::IsUsableUrl(std::string_view url) {
  size_t prefix = 0;
  if (url.starts_with("http://")) {
    prefix = 7;
  } else if (url.starts_with("https://")) {
    prefix = 8;
  } else {
    return false;
  }
  if (url.size() > 2048) return false;
  // Only printable ASCII passes, so no space, line break or NUL can split or cut the URL when Post
  // hands it on as a C string.
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) return false;
  }
  const std::string_view rest = url.substr(prefix);
  const size_t end = rest.find_first_of("/?#");
  if (end != std::string_view::npos && rest[end] == '#') return false;
  return ValidAuthority(rest.substr(0, end));
}

HttpResponse HttpClient::Post(std::string_view url, std::string_view content_type,
                              std::string_view body) const {
  HttpResponse out;
  // A line break would start another header and a NUL would cut this one short; either is reported
  // as BadUrl, like a bad address.
  const bool header_ok = std::none_of(content_type.begin(), content_type.end(),
                                      [](char c) { return c == '\r' || c == '\n' || c == 0; });
  if (!IsUsableUrl(url) || !header_ok) {
    out.error = HttpError::BadUrl;
    out.message = "not an http or https address";
    return out;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    out.error = HttpError::Transfer;
    out.message = "libcurl did not start";
    return out;
  }
  CURL* c = curl.get();
  const std::string url_text(url);
  // Curl would otherwise add "Expect: 100-continue" to larger bodies and wait for it.
  curl_slist* list =
      curl_slist_append(nullptr, ("Content-Type: " + std::string(content_type)).c_str());
  list = curl_slist_append(list, "Expect:");
  std::unique_ptr<curl_slist, SlistDeleter> headers(list);
  std::string error_buffer(CURL_ERROR_SIZE, '\0');
  std::string received;
  Sink sink{&received, settings_.max_body_bytes};

  curl_easy_setopt(c, CURLOPT_URL, url_text.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, settings_.timeout_ms);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, settings_.timeout_ms);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // libcurl keeps this pointer without copying, and body need not end in NUL, so the explicit size
  // below bounds the read.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  // Refuses a reply on its announced length, before the body is read; one that announces none is
  // stopped by OnWrite.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.max_body_bytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnWrite);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer.data());

  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  if (code == CURLE_OK) {
    out.body = std::move(received);
    return out;
  }
  // Comes before Classify, which would report the write error caused by OnWrite as Transfer.
  if (sink.over_cap || code == CURLE_FILESIZE_EXCEEDED) {
    out.error = HttpError::TooLarge;
    out.message = "the reply is larger than allowed";
    return out;
  }
  out.error = Classify(code);
  const std::string detail = error_buffer.c_str();
  out.message = detail.empty() ? curl_easy_strerror(code) : detail;
  return out;
}

}  // namespace zv
