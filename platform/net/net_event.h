#pragma once
// What the transport reports to its user, queued until the user polls.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/net_address.h"
#include "platform/net/net_packet.h"

namespace zv {

using PeerId = uint32_t;

enum class PeerState { Connecting, Connected, ShuttingDown, Disconnected };

enum class DisconnectReason {
  ConnectionFailed,       // no accept after the last connect attempt
  Timeout,                // silence while connected
  RemoteConnectionClose,  // the server ended the connection
  ConnectionRejected,     // the server answered the connect request with a disconnect
  InvalidProtocol,        // the server does not speak this protocol version
  DisconnectPeerCalled,   // we ended it
  UnknownHost,            // the host name did not resolve
  SocketError,            // the local socket could not be opened or used
};

const char* ToString(DisconnectReason reason);

struct NetEvent {
  enum class Type { Connected, Disconnected, NetworkError, Receive };
  Type type = Type::Receive;
  PeerId peer = 0;
  DisconnectReason reason = DisconnectReason::ConnectionFailed;
  int socket_error = 0;
  NetAddress endpoint;
  DeliveryMethod method = DeliveryMethod::ReliableOrdered;
  std::vector<uint8_t> data;

  static NetEvent MakeConnected(PeerId peer) {
    NetEvent e;
    e.type = Type::Connected;
    e.peer = peer;
    return e;
  }
  static NetEvent MakeDisconnected(PeerId peer, DisconnectReason reason) {
    NetEvent e;
    e.type = Type::Disconnected;
    e.peer = peer;
    e.reason = reason;
    return e;
  }
  static NetEvent MakeNetworkError(const NetAddress& endpoint, int socket_error) {
    NetEvent e;
    e.type = Type::NetworkError;
    e.endpoint = endpoint;
    e.socket_error = socket_error;
    return e;
  }
  static NetEvent MakeReceive(PeerId peer, std::vector<uint8_t> data, DeliveryMethod method) {
    NetEvent e;
    e.type = Type::Receive;
    e.peer = peer;
    e.data = std::move(data);
    e.method = method;
    return e;
  }
};

// Called from NetManager::Poll on the polling thread, never from the network thread.
class NetEventListener {
 public:
  virtual ~NetEventListener() = default;
  virtual void OnPeerConnected(PeerId peer) = 0;
  virtual void OnPeerDisconnected(PeerId peer, DisconnectReason reason) = 0;
  virtual void OnNetworkError(const NetAddress& endpoint, int socket_error) = 0;
  virtual void OnNetworkReceive(PeerId peer, std::span<const uint8_t> data,
                                DeliveryMethod method) = 0;
};

}  // namespace zv
