/*
 * A small scripted HTTP server on loopback that records what clients send. Start binds a port and
 * launches one thread, in which Run accepts connections and Serve handles them one after another,
 * with one request per connection. Serve parses and stores the request, then sends the next
 * scripted reply or the default one. The script, the default reply and the recorded requests are
 * shared with the test's thread under one mutex. Stop wakes the thread through a pipe and a
 * condition variable, joins it and closes the descriptors.
 */
#include "tests/peers/http_test_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace http_peer {

namespace {

constexpr size_t kMaxRequestBytes = 1 << 20;
constexpr int kReadWaitMs = 5000;

std::string Lower(std::string s) {
  // tolower is undefined for negative values, so the character is made unsigned first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    // The phrase is only decoration: a 503 goes out as "503 Status" with its number intact.
    default:
      return "Status";
  }
}

void SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed connection
    // into an error return instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// Reads until `want` bytes are buffered or the peer stops; false on a stall or close.
bool ReadMore(int fd, std::string& buffer) {
  // Does one wait and one read of at most 4096 bytes, so callers loop until they have what they
  // need. The limit on the total is checked after the new bytes are appended.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, kReadWaitMs) <= 0) return false;
  char chunk[4096];
  const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
  if (n <= 0) return false;
  buffer.append(chunk, static_cast<size_t>(n));
  return buffer.size() <= kMaxRequestBytes;
}

}  // namespace

// Names are compared without regard to case and the first match wins. An absent header and an
// empty one both give an empty string.
std::string Request::Header(const std::string& name) const {
  const std::string want = Lower(name);
  for (const auto& [k, v] : headers)
    if (Lower(k) == want) return v;
  return {};
}

Server::~Server() {
  Stop();
}

bool Server::Start() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return false;
  const int yes = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose, and getsockname below finds out which port it was.
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0) {
    ::close(listen_fd_);
    listen_fd_ = -1;
    return false;
  }
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe2(wake_, O_CLOEXEC) != 0) return false;
  // Cleared before the thread exists, because Run tests it first. This also allows a new Start
  // after Stop.
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void Server::Stop() {
  if (!thread_.joinable()) return;
  {
    // Set under the mutex so that Sleep cannot test the flag, miss the notification and then wait
    // out its full delay.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_cv_.notify_all();
  // Run waits in poll without a timeout, and this byte on the pipe is what wakes it.
  const char byte = 1;
  (void)!::write(wake_[1], &byte, 1);
  // The descriptors are closed only after the join, since Run still uses them until then. A client
  // stalled in the middle of a request can delay this by up to kReadWaitMs.
  thread_.join();
  ::close(listen_fd_);
  ::close(wake_[0]);
  ::close(wake_[1]);
  listen_fd_ = wake_[0] = wake_[1] = -1;
}

void Server::Push(Reply reply) {
  std::lock_guard lock(mutex_);
  script_.push_back(std::move(reply));
}

void Server::SetDefault(Reply reply) {
  std::lock_guard lock(mutex_);
  default_ = std::move(reply);
}

std::vector<Request> Server::Requests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can look through it while the thread adds more.
  return requests_;
}

Reply Server::NextReply() {
  std::lock_guard lock(mutex_);
  // The default is copied and can serve any number of requests, while a scripted reply is used
  // once, in the order pushed.
  if (script_.empty()) return default_;
  Reply r = std::move(script_.front());
  script_.pop_front();
  return r;
}

bool Server::Sleep(std::chrono::milliseconds d) {
  std::unique_lock lock(mutex_);
  // Returns true after the full delay and false when stopping. The mutex is released during the
  // wait, so Push and Requests are not blocked.
  return !stop_cv_.wait_for(lock, d, [this] { return stopping_.load(); });
}

void Server::Run() {
  while (!stopping_) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) <= 0) continue;
    // Looked at before accepting, so a connection still pending at shutdown is not served.
    if (fds[1].revents != 0) break;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Serve(fd);
    ::close(fd);
  }
}

void Server::Serve(int fd) {
  std::string buffer;
  size_t head_end = std::string::npos;
  while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos)
    if (!ReadMore(fd, buffer)) return;

  Request req;
  // Keeps the line end of the last header but not the blank line, so each search for a line end in
  // the loop below succeeds. For "GET /a HTTP/1.1" and "Host: x" the head is 26 bytes, and the
  // position moves from 17 to 26 and stops.
  req.head = buffer.substr(0, head_end + 2);
  size_t line_end = req.head.find("\r\n");
  const std::string request_line = req.head.substr(0, line_end);
  const size_t sp1 = request_line.find(' ');
  const size_t sp2 = request_line.rfind(' ');
  // A request line needs two separate spaces. Otherwise the connection closes with no reply and
  // nothing recorded.
  if (sp1 == std::string::npos || sp2 == sp1) return;
  req.method = request_line.substr(0, sp1);
  req.target = request_line.substr(sp1 + 1, sp2 - sp1 - 1);
  req.version = request_line.substr(sp2 + 1);
  size_t pos = line_end + 2;
  while (pos < req.head.size()) {
    const size_t end = req.head.find("\r\n", pos);
    const std::string line = req.head.substr(pos, end - pos);
    const size_t colon = line.find(':');
    if (colon != std::string::npos)
      req.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
    pos = end + 2;
  }
  size_t length = 0;
  const std::string length_text = req.Header("Content-Length");
  // Text that is not a number gives 0, so the request counts as having no body.
  if (!length_text.empty()) length = std::strtoul(length_text.c_str(), nullptr, 10);
  if (length > kMaxRequestBytes) return;
  const size_t body_start = head_end + 4;
  while (buffer.size() < body_start + length)
    if (!ReadMore(fd, buffer)) break;
  req.body = buffer.substr(body_start, length);
  {
    // Recorded before the reply goes out, so a client that has its answer can already find the
    // request in Requests().
    std::lock_guard lock(mutex_);
    requests_.push_back(req);
  }

  const Reply reply = NextReply();
  if (reply.delay.count() > 0 && !Sleep(reply.delay)) return;
  // Raw bytes go out exactly as given, and the status, headers and body of the reply are then
  // ignored.
  if (reply.raw) {
    SendAll(fd, *reply.raw);
    return;
  }
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                    "\r\nContent-Type: " + reply.content_type +
                    "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                    "\r\nConnection: close\r\n";
  // Extra headers are added after the standard ones and do not replace them.
  for (const auto& [k, v] : reply.extra_headers) out += k + ": " + v + "\r\n";
  out += "\r\n" + reply.body;
  SendAll(fd, out);
}

std::optional<std::string> ExternalServerFromEnv() {
  const char* v = std::getenv("ZENTROVALLE_TEST_CS_SERVER");
  if (v == nullptr || *v == '\0') return std::nullopt;
  const std::string s(v);
  const size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  char* end = nullptr;
  const long port = std::strtol(s.c_str() + colon + 1, &end, 10);
  // The whole rest must be a number from 1 to 65535. "host:80x" stops at the x, and "host:" yields
  // 0, so both give no server.
  if (*end != '\0' || port <= 0 || port > 65535) return std::nullopt;
  return s;
}

}  // namespace http_peer
