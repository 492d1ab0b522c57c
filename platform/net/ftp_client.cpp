/*
 * Lists, downloads and uploads files over FTP with libcurl, using a new handle for each request.
 * Each public method prepares a Transfer, then calls Run, which sets the common options, lets the
 * method's lambda add its own, performs the request and fills in the result. While it runs,
 * libcurl calls back into OnWrite, OnRead and OnHeader, which share that Transfer. Calls block
 * until the request ends, and failures come back as ok = false with an error text, not as
 * exceptions.
 */
#include "platform/net/ftp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <spdlog/spdlog.h>

namespace zv {

namespace {

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// A host name, an IPv4 address or a bracketed IPv6 address, with an optional port: nothing
// that could carry a user, a path or a second URL.
bool ValidHost(std::string_view host) {
  if (host.empty() || host.size() > 255) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == ':' || c == '[' || c == ']';
  });
}

// No byte that ends or splits an FTP command line.
bool SafeForCommand(std::string_view s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == 0; });
}

// Keeps the trailing slash: "maps/a.tmp" gives "maps/", and a path without a slash gives an empty
// view. BaseName returns the rest, so the two together make up the path again.
std::string_view Folder(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// State of one request. libcurl holds raw pointers to it and into error_buffer, so it must stay in
// place until the request is over.
struct Transfer {
  std::string* sink = nullptr;
  size_t cap = 0;
  bool over_cap = false;
  // A view of the caller's bytes, not a copy.
  std::string_view source;
  size_t sent = 0;
  std::string status_line;
  std::string error_buffer = std::string(CURL_ERROR_SIZE, '\0');
};

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Tested before appending, so the sink does not grow past cap; a file of exactly cap bytes still
  // fits.
  if (t->sink->size() + n > t->cap) {
    t->over_cap = true;
    return 0;  // aborts the transfer
  }
  t->sink->append(data, n);
  return n;
}

// Hands out the next piece of source. Once all of it is sent, n is 0, which libcurl takes as the
// end of the data.
size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = std::min(size * count, t->source.size() - t->sent);
  std::memcpy(buffer, t->source.data() + t->sent, n);
  t->sent += n;
  return n;
}

// Server replies arrive here line by line; the last one is the status line.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // The data has no terminating zero, so the length has to be given.
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Keeps lines that start with a three-digit code; other lines of a longer reply are passed over.
  // After "150 Opening" and "226 Done", the latter remains.
  if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
      std::isdigit(static_cast<unsigned char>(line[1])) &&
      std::isdigit(static_cast<unsigned char>(line[2])))
    t->status_line = std::move(line);
  // The full size, not the trimmed one: libcurl treats any other number as an error and ends the
  // transfer.
  return size * count;
}

}  // namespace

FtpClient::FtpClient(FtpSettings settings) : settings_(std::move(settings)) {
  // A function-local static is initialised once, even when several threads create clients
  // together.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
}

// Percent-encodes everything but unreserved characters and the slash, which must go on separating
// folders: "my maps/a#1" becomes "my%20maps/a%231".
std::string FtpClient::EncodePath(std::string_view path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a byte above 127 held in a signed char would give a negative index into
  // kHex.
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string FtpClient::UrlFor(std::string_view path) const {
  return "ftp://" + settings_.host + "/" + EncodePath(path);
}

namespace {

// Runs one request with the common options; fills `result` from the outcome.
template <class Setup>
void Run(const FtpSettings& s, const std::string& url, Transfer& t, FtpResult& result,
         Setup&& setup) {
  // Resets just the FtpResult part; the names or bytes of a larger result are left alone.
  result = {};
  if (!ValidHost(s.host)) {
    result.error = "the FTP host setting is not a host name";
    return;
  }
  CurlHandle curl(curl_easy_init());
  if (!curl) {
    result.error = "libcurl did not start";
    return;
  }
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
  // With require_tls, a server that offers no TLS fails the request; otherwise the connection goes
  // on without it.
  curl_easy_setopt(c, CURLOPT_USE_SSL, s.require_tls ? CURLUSESSL_ALL : CURLUSESSL_TRY);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, s.connect_timeout_seconds);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, s.low_speed_seconds);
  // Together with the next option, this gives up when less than one byte a second arrives for
  // low_speed_seconds. A large file that keeps moving has no overall time limit.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, s.low_speed_seconds);
  // Enters the folders of the path one by one, so the connection ends up in the file's folder. The
  // rename in Upload relies on this.
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, CURLFTPMETHOD_MULTICWD);
  // Keeps libcurl from using signals for its timeouts, which would not work well with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, t.error_buffer.data());
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  // Runs after the common options, so a request can override them.
  setup(c);
  const CURLcode code = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  result.status = status;
  result.status_line = t.status_line;
  result.ok = code == CURLE_OK;
  if (!result.ok) {
    const std::string detail = t.error_buffer.c_str();
    // The size limit comes first, because a stop by OnWrite reaches libcurl as a plain write error
    // whose text would not name the cause.
    result.error = t.over_cap || code == CURLE_FILESIZE_EXCEEDED ? "the file is larger than allowed"
                   : detail.empty()                              ? curl_easy_strerror(code)
                                                                 : detail;
  }
}

}  // namespace

FtpListing FtpClient::List(std::string_view folder) const {
  FtpListing out;
  std::string text;
  Transfer t;
  t.sink = &text;
  t.cap = 16u << 20;  // a listing of this size is not a map folder
  std::string path(folder);
  // The closing slash makes libcurl treat the path as a folder to list, not as a file to fetch.
  if (!path.empty() && path.back() != '/') path += '/';
  Run(settings_, UrlFor(path), t, out, [&](CURL* c) {
    // Asks for bare names, one a line, instead of the long format that differs between servers.
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  });
  if (!out.ok) return out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack a line break. "a.map\r\nb.map" yields both names.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = BaseName(line);  // some servers answer with the folder in front
    if (!line.empty()) out.names.emplace_back(line);
    start = end + 1;
  }
  return out;
}

FtpDownload FtpClient::Download(std::string_view path, size_t max_bytes) const {
  FtpDownload out;
  Transfer t;
  t.sink = &out.bytes;
  t.cap = max_bytes;
  Run(settings_, UrlFor(path), t, out, [&](CURL* c) {
    // Refuses a file at the start if the server tells its size. The cap in OnWrite covers the case
    // where it does not.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_bytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  });
  // Drops the part that arrived before a failure, so callers do not mistake it for the file.
  if (!out.ok) out.bytes.clear();
  return out;
}

// Sends the bytes to path and, when final_path is given, renames the file once it is there. An
// empty final_path means no rename.
FtpResult FtpClient::Upload(std::string_view path, std::string_view bytes,
                            std::string_view final_path) const {
  FtpResult out;
  // "maps/a.tmp" to "maps/a.map" passes; a target in another folder or one ending in a slash is
  // refused before connecting. Line breaks are refused because the names go into raw FTP commands.
  if (!final_path.empty() && (Folder(path) != Folder(final_path) || !SafeForCommand(final_path) ||
                              !SafeForCommand(path) || BaseName(final_path).empty())) {
    out.error = "an upload is renamed only within its folder";
    return out;
  }
  Slist rename;
  if (!final_path.empty()) {
    // Bare names, as the connection is already in the folder by then. RNFR must come directly
    // before RNTO.
    curl_slist* list = curl_slist_append(nullptr, ("RNFR " + std::string(BaseName(path))).c_str());
    list = curl_slist_append(list, ("RNTO " + std::string(BaseName(final_path))).c_str());
    rename.reset(list);
  }
  Transfer t;
  t.source = bytes;
  Run(settings_, UrlFor(path), t, out, [&](CURL* c) {
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, OnRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &t);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    // These commands run after the transfer, and a refused one makes the whole request fail.
    // libcurl does not copy the list, so rename has to outlive Run.
    if (rename) curl_easy_setopt(c, CURLOPT_POSTQUOTE, rename.get());
  });
  // Catches a request that libcurl calls successful although OnRead was not asked for all the
  // bytes.
  if (out.ok && t.sent != bytes.size()) {
    out.ok = false;
    out.error = "the upload ended early";
  }
  return out;
}

}  // namespace zv
