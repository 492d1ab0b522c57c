#pragma once
// The one connection to the ranking server. It lives for one exchange at a time: an exchange
// starts (Client_Start) or restarts (UpdateReconnectPeer) it, sends its requests and stops it
// (Destroy). The transport works on its own thread; nothing it receives reaches the game until
// GetDataConnect polls it on the main thread, where the four reply handlers store the replies
// in Account.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/singleton.h"
#include "online/packet_processor.h"
#include "online/ranking_records.h"
#include "online/ranking_settings.h"
#include "platform/net/net_event.h"
#include "platform/net/net_manager.h"

class Client : public Singleton<Client>, private zv::NetEventListener {
 public:
  Client() = default;
  ~Client() override;

  void Awake() override;
  void OnDestroy() override;

  // Sets the connection up and connects; the first exchange of a run calls it.
  void Client_Start();
  // Connects again unless the connection stands; sets Rank_SandIsEnd when it does.
  void UpdateReconnectPeer();
  void ReConnect() { UpdateReconnectPeer(); }
  // A connection was set up earlier in this run.
  bool CheckFirstConnect() const { return _netManager != nullptr; }
  // The server peer exists and is connected.
  bool CheckConnect() const;
  bool IsPeer() const { return _netPeer != 0; }

  // Writes `packet` as one message and sends it reliable and ordered; false without a peer.
  template <class T>
  bool SendReliableOrdered(const T& packet);

  // Delivers what the transport received, while polling is on.
  void GetDataConnect();
  // Stops the connection (the server is told) and turns polling off.
  void Destroy();

  // Reply handlers, called from inside GetDataConnect.
  void ResponseCheckServerVersionData_v93(::ResponseCheckServerVersion_v93& reply, zv::PeerId peer);
  void ResponseInputData_v93(::ResponseInputData_v93& reply, zv::PeerId peer);
  void ResponseRankListData_v93(::ResponseRankListData_v93& reply, zv::PeerId peer);
  void ResponseReflashRankListData_v93(::ResponseReflashRankData_v93& reply, zv::PeerId peer);

  // How often the reply handlers were subscribed (once per run).
  int handler_subscriptions() const { return handler_subscriptions_; }

  PacketProcessor _netPacketProcessor;
  std::unique_ptr<zv::NetManager> _netManager;
  zv::PeerId _netPeer = 0;
  std::string _host;
  int _port = 0;
  std::string _key;  // secret: never logged

 private:
  // An event the transport delivered while an earlier one of the same poll failed to parse;
  // it waits for the next poll, as the rest of the transport's queue does.
  struct HeldEvent {
    zv::NetEvent::Type type = zv::NetEvent::Type::Receive;
    zv::PeerId peer = 0;
    zv::DisconnectReason reason{};
    zv::NetAddress endpoint;
    int socket_error = 0;
    zv::DeliveryMethod method{};
    std::vector<uint8_t> data;
  };

  void OnPeerConnected(zv::PeerId peer) override;
  void OnPeerDisconnected(zv::PeerId peer, zv::DisconnectReason reason) override;
  void OnNetworkError(const zv::NetAddress& endpoint, int socket_error) override;
  void OnNetworkReceive(zv::PeerId peer, std::span<const uint8_t> data,
                        zv::DeliveryMethod method) override;

  static HeldEvent Held(zv::NetEvent::Type type, zv::PeerId peer);
  void Connect();
  void Dispatch(const HeldEvent& e);
  void HandleConnected(zv::PeerId peer);
  void HandleDisconnected(zv::PeerId peer, zv::DisconnectReason reason);
  void HandleNetworkError(int socket_error);
  void HandleReceive(zv::PeerId peer, std::span<const uint8_t> data);

  std::deque<HeldEvent> held_;
  bool halted_ = false;  // a parse error ended the current poll
  uint64_t stops_ = 0;   // Destroy calls, to see one happen inside a handler
  int handler_subscriptions_ = 0;
};

template <class T>
bool Client::SendReliableOrdered(const T& packet) {
  if (!IsPeer() || !_netManager) return false;
  const std::vector<uint8_t>& bytes = _netPacketProcessor.Write(packet);
  if (!_netManager->Send(_netPeer, bytes, zv::DeliveryMethod::ReliableOrdered))
    spdlog::debug("ranking: {} not sent: no connection", T::kTypeName);
  Account::Instance()->Rank_SandIsEnd = true;
  return true;
}
