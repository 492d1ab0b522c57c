#pragma once
// A ranking server for tests, speaking the UDP framing and the record format with a codec of its
// own (it includes nothing of the client), so a misreading on one side cannot hide on both.
// Runs on its own thread on loopback; answers the four requests from a script; can lose,
// duplicate and reorder datagrams, stay silent, or claim another protocol version.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace ranking_peer {

// Result codes as the server sends them.
namespace code {
inline constexpr int32_t Invalid = -100;
inline constexpr int32_t Success = 0;
inline constexpr int32_t NoRegisterData = 1001;
inline constexpr int32_t SameNickname = 1002;
inline constexpr int32_t BlockData = 1003;
inline constexpr int32_t LowVersion = 1004;
inline constexpr int32_t BlockData2 = 1005;
inline constexpr int32_t DifferentData = 1006;
inline constexpr int32_t DifferentData2 = 1007;
inline constexpr int32_t DataChanging = 1011;
}  // namespace code

struct Row {
  int32_t rank = 0, stage = 0, star = 0, flag = 0;
  std::string nickname;
};

struct Script {
  // version check
  bool answer_version = true;
  int32_t version_error = code::Success;
  bool country_resolved = true;
  std::string ip_country = "KR";
  bool disable_ads = false;
  // nickname creation
  bool answer_nickname = true;
  int32_t nickname_error = code::Success;
  std::vector<std::string> taken_nicknames;  // answered SameNickname
  // rank lists
  bool answer_rank_list = true;
  int32_t rank_list_error = code::Success;
  int global_rows = 10;
  int country_rows = 5;
  int nickname_padding = 0;  // extra characters per row nickname, to make lists large
  Row my_rank{7, 120, 300, 42, "me"};
  int64_t next_change_ticks = 638000000000000000LL;
  // record submit
  bool answer_submit = true;
  int32_t submit_error = code::Success;

  int64_t server_ticks = 638400000000000000LL;
  std::chrono::milliseconds reply_delay{0};
  bool echo_unknown = false;  // send back any message that is no known request
};

struct Faults {
  double loss = 0.0;       // each datagram, both directions
  double duplicate = 0.0;  // each datagram, both directions
  double reorder = 0.0;    // outgoing datagrams held back behind later ones
  bool silent = false;     // read and ignore everything
  bool invalid_protocol = false;
  bool answer_size_probes = true;
  uint32_t seed = 12345;
};

struct Options {
  std::string key = "zvkey";
  uint16_t port = 0;  // 0: any free port
  std::chrono::milliseconds time_limit{60000};
  int datagram_size = 1024;
  uint8_t connection_number = 0;
  std::chrono::milliseconds resend_delay{40};
  Script script;
  Faults faults;
};

struct Request {
  std::string type;                           // record class name
  std::map<std::string, std::string> fields;  // numbers as decimal text
};

struct Counters {
  int connect_requests = 0;
  int accepted = 0;
  int rejected = 0;
  int pings = 0;
  int pongs_sent = 0;
  int disconnects = 0;
  int size_probes = 0;
  int messages = 0;
  int duplicates_acked = 0;
  int datagrams_in = 0;
  int datagrams_out = 0;
  int bad_requests = 0;
};

class Server {
 public:
  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Start();  // binds 127.0.0.1 and starts the thread
  void Stop();
  bool Running() const { return running_; }
  uint16_t Port() const { return port_; }

  void SetScript(const Script& script);
  void SetFaults(const Faults& faults);
  Counters GetCounters() const;
  std::vector<Request> Requests() const;
  // Times at which connect requests arrived, in ms since Start.
  std::vector<double> ConnectRequestTimes() const;
  // Echoed messages in arrival order (with Script::echo_unknown).
  std::vector<std::vector<uint8_t>> EchoedMessages() const;
  int ConnectedSessions() const;

  // Raw injection, to every connected session.
  void SendMessageToAll(const std::vector<uint8_t>& message);
  void SendDatagramToAll(const std::vector<uint8_t>& datagram);
  // Closes every session with a disconnect packet.
  void DisconnectAll();

  // The record type hash as the server computes it.
  static uint64_t TypeHash(const std::string& name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  uint16_t port_ = 0;
};

// "host:port" from ZENTROVALLE_TEST_RANKING_SERVER, when set and well formed.
struct Endpoint {
  std::string host;
  uint16_t port = 0;
};
std::optional<Endpoint> ExternalServerFromEnv();
// The key for an external server: ZENTROVALLE_TEST_RANKING_KEY, else the test default.
std::string ExternalServerKey();

}  // namespace ranking_peer
