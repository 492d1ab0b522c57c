#pragma once
// An HTTP/1.1 server for tests on loopback, on a free port and a thread of its own: it answers
// each request with the next scripted reply (status, body, delay, or raw bytes), then with the
// default reply, and keeps a record of every request (method, path, headers and body as they
// arrived). It shares no code with the client, so a misreading cannot hide on both sides.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace http_peer {

struct Reply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::chrono::milliseconds delay{0};  // before anything is sent
  std::optional<std::string> raw;      // sent as it stands instead of a formed reply
  std::vector<std::pair<std::string, std::string>> extra_headers;
};

// A formed reply with that status and body.
inline Reply Answer(int status, std::string body) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

struct Request {
  std::string head;  // the request line and headers, as received
  std::string method, target, version;
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
  std::string body;

  // The value of the first header of that name (case-insensitive), "" when absent.
  std::string Header(const std::string& name) const;
};

class Server {
 public:
  Server() = default;
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Start();  // binds 127.0.0.1 on a free port and starts the thread
  void Stop();   // also cuts a delay short
  uint16_t Port() const { return port_; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  void Push(Reply reply);  // the next reply in line
  void SetDefault(Reply reply);
  std::vector<Request> Requests() const;

 private:
  void Run();
  void Serve(int fd);
  Reply NextReply();
  bool Sleep(std::chrono::milliseconds d);

  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::condition_variable stop_cv_;
  std::deque<Reply> script_;
  Reply default_ = Answer(200, R"({"result":1})");
  std::vector<Request> requests_;
};

// "host:port" from ZENTROVALLE_TEST_CS_SERVER when set and well formed: the customer-service
// tests that need only a standard server then run against it.
std::optional<std::string> ExternalServerFromEnv();

}  // namespace http_peer
