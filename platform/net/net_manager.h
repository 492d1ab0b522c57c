#pragma once
// The UDP transport a game talks to.
//
// Threading: a network thread owns the socket. It wakes for every datagram and at least every
// update period (15 ms), runs the protocol (resends, acknowledgements, pings, time-outs) and puts
// connection events and received messages in a queue. Nothing reaches the caller until it calls
// Poll(), which delivers the queued events on the calling thread. So the protocol's timers keep
// their periods however seldom the game polls, every frame or every 0.1 s. All public methods
// are for one caller thread; they take the manager's internal lock briefly.
//
// One connection at a time: a client talks to one server. Host names are resolved on the
// network thread, so Connect never blocks the caller on a name look-up.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/net_event.h"
#include "platform/net/net_host.h"
#include "platform/net/net_settings.h"
#include "platform/net/udp_socket.h"

namespace zv {

struct NetManagerStatistics {
  uint64_t datagrams_sent = 0;
  uint64_t datagrams_received = 0;
  uint64_t malformed_dropped = 0;  // empty, truncated, bad header, bad merge entry
  uint64_t foreign_datagrams = 0;  // from an end point we have no peer for
  uint64_t events_dropped = 0;     // the queue was full because nobody polled
  uint64_t resends = 0;
  int datagram_size = 0;
  double average_ping_ms = 0.0;
};

class NetManager final : private PeerOutput {
 public:
  explicit NetManager(NetEventListener& listener, NetSettings settings = {});
  ~NetManager() override;
  NetManager(const NetManager&) = delete;
  NetManager& operator=(const NetManager&) = delete;

  // Starts the network thread; no effect while running. `local_port` 0 takes any free port.
  bool Start(uint16_t local_port = 0);
  bool IsRunning() const;

  // Begins connecting; `connect_data` rides in the connect request. While a connection to the
  // same host and port is being made or stands, returns that one. 0 when not running.
  PeerId Connect(const std::string& host, uint16_t port, std::span<const uint8_t> connect_data);

  bool Send(PeerId peer, std::span<const uint8_t> message,
            DeliveryMethod method = DeliveryMethod::ReliableOrdered);
  void DisconnectPeer(PeerId peer);

  // Delivers every queued event to the listener, on the calling thread. Stops early when a
  // handler stops the manager: what was queued before the stop is never delivered.
  void Poll();

  // Tells a live peer we leave (one disconnect packet), closes the socket, ends the thread and
  // drops undelivered events.
  void Stop();

  PeerState GetPeerState(PeerId peer) const;
  NetManagerStatistics GetStatistics() const;
  uint16_t LocalPort() const;

 private:
  struct PendingConnect {
    PeerId id;
    std::string host;
    uint16_t port;
    std::vector<uint8_t> data;
  };

  void Loop();
  void OpenConnection(const PendingConnect& pc, std::optional<NetAddress> address, NetTime now);
  void Wake();
  static NetTime Now();

  // PeerOutput, called with the lock held
  void SendDatagram(const NetAddress& to, std::span<const uint8_t> datagram) override;
  void PushEvent(NetEvent event) override;

  NetEventListener& listener_;
  NetSettings settings_;

  mutable std::mutex mutex_;
  NetHost host_;
  UdpSocket socket_;
  std::deque<NetEvent> events_;
  std::optional<PendingConnect> pending_connect_;
  std::string target_host_;
  uint16_t target_port_ = 0;
  PeerId target_id_ = 0;
  PeerId next_id_ = 0;
  uint16_t local_port_ = 0;
  uint64_t generation_ = 0;
  bool running_ = false;
  bool stop_requested_ = false;
  int wake_fd_ = -1;
  std::thread thread_;
  NetManagerStatistics stats_;
};

}  // namespace zv
