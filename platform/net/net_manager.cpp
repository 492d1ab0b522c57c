/*
 * Runs a NetHost on a background thread and hands its events to a listener on the thread that
 * polls. Connect leaves a request in pending_connect_ and wakes Loop, which resolves the name,
 * opens the socket and then alternates between receiving datagrams and timed updates. NetHost
 * calls back into SendDatagram; events wait in events_ until Poll delivers them. One mutex guards
 * the shared state and is released for name lookup, waiting and listener calls. Start has to come
 * before Connect, and Stop ends the session.
 */
#include "platform/net/net_manager.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>

#include <spdlog/spdlog.h>

namespace zv {
namespace {

constexpr std::size_t kMaxQueuedEvents = 4096;
constexpr int kMaxDatagramsPerWake = 256;

}  // namespace

NetManager::NetManager(NetEventListener& listener, NetSettings settings)
    : listener_(listener), settings_(settings), host_(settings_, *this) {}

NetManager::~NetManager() {
  Stop();
}

NetTime NetManager::Now() {
  return std::chrono::duration_cast<NetTime>(std::chrono::steady_clock::now().time_since_epoch());
}

bool NetManager::Start(uint16_t local_port) {
  std::lock_guard lock(mutex_);
  if (running_) return true;
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_fd_ < 0) {
    spdlog::error("net: cannot start: eventfd failed ({})", errno);
    return false;
  }
  local_port_ = local_port;
  stop_requested_ = false;
  running_ = true;
  thread_ = std::thread([this] { Loop(); });
  return true;
}

bool NetManager::IsRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

PeerId NetManager::Connect(const std::string& host, uint16_t port,
                           std::span<const uint8_t> connect_data) {
  PeerId id;
  {
    std::lock_guard lock(mutex_);
    if (!running_) return 0;
    // Repeating a call for the same host text and port while that attempt is alive returns its id
    // and ignores connect_data. A peer that is shutting down or gone gets a new id instead.
    if (target_id_ != 0 && target_host_ == host && target_port_ == port) {
      bool pending = pending_connect_ && pending_connect_->id == target_id_;
      PeerState s = host_.StateOf(target_id_);
      if (pending || s == PeerState::Connecting || s == PeerState::Connected) return target_id_;
    }
    target_id_ = ++next_id_;
    target_host_ = host;
    target_port_ = port;
    pending_connect_ = PendingConnect{
        target_id_, host, port, std::vector<uint8_t>(connect_data.begin(), connect_data.end())};
    id = target_id_;
  }
  Wake();
  return id;
}

bool NetManager::Send(PeerId peer, std::span<const uint8_t> message, DeliveryMethod method) {
  std::lock_guard lock(mutex_);
  if (!running_) return false;
  return host_.Send(peer, message, method);
}

void NetManager::DisconnectPeer(PeerId peer) {
  std::lock_guard lock(mutex_);
  if (running_) host_.DisconnectPeer(peer, Now());
}

void NetManager::Poll() {
  std::deque<NetEvent> batch;
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue lets the listener run without the lock, so it may call Send, Connect
    // or Stop from inside a callback.
    batch.swap(events_);
    generation = generation_;
  }
  for (NetEvent& e : batch) {
    {
      std::lock_guard lock(mutex_);
      // Stop raises generation_, so the rest of a batch is dropped if a callback stops the
      // manager.
      if (generation_ != generation) return;
    }
    switch (e.type) {
      case NetEvent::Type::Connected:
        listener_.OnPeerConnected(e.peer);
        break;
      case NetEvent::Type::Disconnected:
        listener_.OnPeerDisconnected(e.peer, e.reason);
        break;
      case NetEvent::Type::NetworkError:
        listener_.OnNetworkError(e.endpoint, e.socket_error);
        break;
      case NetEvent::Type::Receive:
        listener_.OnNetworkReceive(e.peer, e.data, e.method);
        break;
    }
  }
}

void NetManager::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stop_requested_ = true;
    // The goodbye goes out through socket_, so it comes before Close; events_ is cleared after
    // both because a failed send can queue an error.
    host_.Shutdown();
    socket_.Close();
    events_.clear();
    pending_connect_.reset();
    target_id_ = 0;
    ++generation_;
  }
  Wake();
  // Joined without the lock, which Loop needs to see stop_requested_. The wait can last as long as
  // a running name lookup. wake_fd_ is closed afterwards, when Loop no longer polls it.
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  ::close(wake_fd_);
  wake_fd_ = -1;
  running_ = false;
}

PeerState NetManager::GetPeerState(PeerId peer) const {
  std::lock_guard lock(mutex_);
  if (pending_connect_ && pending_connect_->id == peer) return PeerState::Connecting;
  return host_.StateOf(peer);
}

NetManagerStatistics NetManager::GetStatistics() const {
  std::lock_guard lock(mutex_);
  NetManagerStatistics s = stats_;
  s.malformed_dropped = host_.malformed_datagrams() + stats_.malformed_dropped;
  s.foreign_datagrams = host_.foreign_datagrams();
  if (const NetPeer* p = host_.peer()) {
    s.malformed_dropped += p->statistics().packets_dropped;
    s.resends = p->statistics().resends;
    s.datagram_size = p->datagram_size();
    s.average_ping_ms = p->statistics().average_ping_ms;
  }
  return s;
}

uint16_t NetManager::LocalPort() const {
  std::lock_guard lock(mutex_);
  return socket_.LocalPort();
}

void NetManager::Wake() {
  int fd;
  {
    std::lock_guard lock(mutex_);
    fd = wake_fd_;
  }
  if (fd >= 0) {
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof(one));
  }
}

// Runs with mutex_ held, as does PushEvent, since calls into host_ are made under it. A full send
// buffer is treated like an ordinary lost datagram and raises no event.
void NetManager::SendDatagram(const NetAddress& to, std::span<const uint8_t> datagram) {
  int err = socket_.SendTo(to, datagram);
  if (err == 0) {
    ++stats_.datagrams_sent;
  } else if (err != EAGAIN && err != EWOULDBLOCK) {
    PushEvent(NetEvent::MakeNetworkError(to, err));
  }
}

void NetManager::PushEvent(NetEvent event) {
  // A full queue drops the newest event, whatever its type: 5000 events without a Poll keep the
  // first 4096. The log gets one line, for the first drop.
  if (events_.size() >= kMaxQueuedEvents) {
    if (stats_.events_dropped++ == 0) spdlog::warn("net: event queue full; events dropped");
    return;
  }
  events_.push_back(std::move(event));
}

void NetManager::OpenConnection(const PendingConnect& pc, std::optional<NetAddress> address,
                                NetTime now) {
  host_.Shutdown();
  socket_.Close();
  if (!address) {
    spdlog::warn("net: cannot resolve {}", pc.host);
    PushEvent(NetEvent::MakeDisconnected(pc.id, DisconnectReason::UnknownHost));
    return;
  }
  std::string error;
  if (!socket_.Open(address->Family(), local_port_, error) || !socket_.ConnectTo(*address, error)) {
    spdlog::warn("net: cannot open a socket to {}: {}", address->ToString(), error);
    socket_.Close();
    PushEvent(NetEvent::MakeDisconnected(pc.id, DisconnectReason::SocketError));
    return;
  }
  host_.Connect(pc.id, *address, pc.data, now);
}

void NetManager::Loop() {
  std::array<uint8_t, 2048> buffer{};
  NetTime next_update = Now();
  const NetTime period = std::chrono::duration_cast<NetTime>(settings_.update_period);
  std::unique_lock lock(mutex_);
  while (!stop_requested_) {
    if (pending_connect_) {
      PendingConnect pc = *pending_connect_;
      uint64_t generation = generation_;
      lock.unlock();
      std::optional<NetAddress> address = NetAddress::Resolve(pc.host, pc.port);
      lock.lock();
      if (stop_requested_) break;
      // A newer Connect may have replaced the request during the unlocked lookup. The old address
      // is then discarded, and the next pass takes up the newer request.
      if (generation_ == generation && pending_connect_ && pending_connect_->id == pc.id) {
        pending_connect_.reset();
        OpenConnection(pc, address, Now());
      }
      continue;
    }

    const int sock = socket_.fd();
    const int wake = wake_fd_;
    NetTime now = Now();
    // Rounds up: with 2.3 ms left it waits 3. Rounding down would end in waits of 0 and a busy
    // loop until the update is due.
    int timeout_ms = static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(std::max(NetTime{}, next_update - now))
            .count());
    lock.unlock();
    pollfd fds[2] = {{wake, POLLIN, 0}, {sock, POLLIN, 0}};
    ::poll(fds, sock >= 0 ? 2 : 1, timeout_ms);
    if (fds[0].revents & POLLIN) {
      // Reading resets the eventfd counter; otherwise the next poll would return at once.
      uint64_t drained;
      [[maybe_unused]] ssize_t n = ::read(wake, &drained, sizeof(drained));
    }
    lock.lock();
    if (stop_requested_) break;

    if (sock >= 0 && sock == socket_.fd() && (fds[1].revents & (POLLIN | POLLERR))) {
      // Capped so a flood cannot hold back updates or threads waiting for the lock; the next poll
      // reports what remains.
      for (int i = 0; i < kMaxDatagramsPerWake; ++i) {
        std::size_t size = 0;
        NetAddress from;
        int err = 0;
        auto r = socket_.ReceiveFrom(buffer, size, from, err);
        if (r == UdpSocket::Receive::WouldBlock) break;
        if (r == UdpSocket::Receive::Error) {
          // A connected UDP socket reports the server's port unreachable here.
          PushEvent(NetEvent::MakeNetworkError(host_.peer() ? host_.peer()->remote() : NetAddress{},
                                               err));
          break;
        }
        ++stats_.datagrams_received;
        if (r == UdpSocket::Receive::Truncated) {
          ++stats_.malformed_dropped;
          continue;
        }
        host_.ProcessDatagram(from, std::span<const uint8_t>(buffer.data(), size), Now());
      }
    }
    now = Now();
    if (now >= next_update) {
      host_.Update(now);
      // Keeps a steady beat: with a 15 ms period, due at 100 and run at 103, the next is 115. Run
      // at 140, it is 155, and missed updates are not made up.
      next_update += period;
      if (next_update <= now) next_update = now + period;
    }
  }
}

}  // namespace zv
