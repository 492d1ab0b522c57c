/*
 * Keeps the connection to the ranking server and turns its records into flags in Account and reply
 * data in RankingMgr. Client_Start sets it up, after which GetDataConnect must be called
 * repeatedly, as events are handled only there. Transport events go straight to their Handle
 * method, or wait in held_ once an unknown record has halted the poll. Destroy stops the traffic,
 * and Client_Start or UpdateReconnectPeer opens it again.
 */
#include "online/client.h"

#include "online/ranking_mgr.h"
#include "online/record_writer.h"

// Peer ids are never 0, so 0 stands for "no peer".

Client::~Client() {
  // The manager holds this listener; stop its thread before the members go.
  _netManager.reset();
}

void Client::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
  RankingSettings s = LoadRankingSettings();
  _host = std::move(s.host);
  _port = s.port;
  _key = std::move(s.key);
}

// The manager goes first because it reports to this object and could otherwise still use the state
// cleared below.
void Client::OnDestroy() {
  _netManager.reset();
  _netPeer = 0;
  held_.clear();
}

void Client::Client_Start() {
  // A later start reuses the handlers, so they are registered only once.
  if (handler_subscriptions_ == 0) {
    // RankDataInfo needs no registration: the record codec reads it in place.
    _netPacketProcessor.Subscribe<::ResponseCheckServerVersion_v93>(
        [this](auto& r, zv::PeerId p) { ResponseCheckServerVersionData_v93(r, p); });
    _netPacketProcessor.Subscribe<::ResponseInputData_v93>(
        [this](auto& r, zv::PeerId p) { ResponseInputData_v93(r, p); });
    _netPacketProcessor.Subscribe<::ResponseRankListData_v93>(
        [this](auto& r, zv::PeerId p) { ResponseRankListData_v93(r, p); });
    _netPacketProcessor.Subscribe<::ResponseReflashRankData_v93>(
        [this](auto& r, zv::PeerId p) { ResponseReflashRankListData_v93(r, p); });
    ++handler_subscriptions_;
  }
  // Destroy stops the manager but keeps it, so a restart finds it here.
  if (!_netManager) {
    zv::NetEventListener& listener = *this;
    _netManager = std::make_unique<zv::NetManager>(listener);
  }
  if (!_netManager->Start(0)) spdlog::warn("ranking: the network could not be started");
  Connect();
  // This opens the gate in GetDataConnect; Destroy closes it.
  Account::Instance()->Rank_SandIsEnd = true;
}

// Needs an earlier Client_Start, which creates the manager; before that the call does nothing.
void Client::UpdateReconnectPeer() {
  if (CheckConnect()) return;
  if (!_netManager) return;
  if (!_netManager->Start(0)) spdlog::warn("ranking: the network could not be started");
  Connect();
  Account::Instance()->Rank_SandIsEnd = true;
}

void Client::Connect() {
  // The key rides in the connect request as a record string: its byte count, then its bytes.
  RecordWriter data;
  data.Put(_key);
  _netPeer = _netManager->Connect(_host, static_cast<uint16_t>(_port), data.Bytes());
  spdlog::debug("ranking: connecting to {}:{}", _host, _port);
}

// A peer id alone proves nothing, since Connect stores it before the server has accepted.
bool Client::CheckConnect() const {
  return _netPeer != 0 && _netManager &&
         _netManager->GetPeerState(_netPeer) == zv::PeerState::Connected;
}

void Client::GetDataConnect() {
  Account& account = *Account::Instance();
  if (!account.Rank_SandIsEnd || !_netManager) return;
  // A handler may call Destroy while this method runs. A changed count reveals that, and the
  // method must then leave without polling the stopped manager.
  const uint64_t stops = stops_;
  halted_ = false;
  // First what an earlier poll held back after a parse error, in order.
  while (!held_.empty()) {
    // The event is moved out and removed before it is handled, because Destroy may clear the queue
    // in the middle of the handler.
    HeldEvent e = std::move(held_.front());
    held_.pop_front();
    Dispatch(e);
    if (stops_ != stops) return;
    // A held record of unknown type ends this call as well. With A, B and C held and B unknown,
    // this call handles A and B, and C waits for the next one.
    if (halted_) {
      halted_ = false;
      return;
    }
  }
  _netManager->Poll();
  // A halt lasts for one poll only; what it held back is in held_ and goes first next time.
  halted_ = false;
}

void Client::Destroy() {
  if (!_netManager) return;
  _netManager->Stop();
  held_.clear();
  halted_ = false;
  // Tells GetDataConnect and HandleReceive, which may be further up the call stack, that the
  // connection they were serving has been stopped.
  ++stops_;
  Account::Instance()->Rank_SandIsEnd = false;
}

// ---- transport events: handled at once, or held after a parse error in the same poll

Client::HeldEvent Client::Held(zv::NetEvent::Type type, zv::PeerId peer) {
  HeldEvent e;
  e.type = type;
  e.peer = peer;
  return e;
}

// Like the other three listener methods, it queues while halted, so that events keep their order
// of arrival across polls.
void Client::OnPeerConnected(zv::PeerId peer) {
  if (halted_) return held_.push_back(Held(zv::NetEvent::Type::Connected, peer));
  HandleConnected(peer);
}

void Client::OnPeerDisconnected(zv::PeerId peer, zv::DisconnectReason reason) {
  if (halted_) {
    HeldEvent e = Held(zv::NetEvent::Type::Disconnected, peer);
    e.reason = reason;
    return held_.push_back(std::move(e));
  }
  HandleDisconnected(peer, reason);
}

void Client::OnNetworkError(const zv::NetAddress& endpoint, int socket_error) {
  if (halted_) {
    HeldEvent e = Held(zv::NetEvent::Type::NetworkError, 0);
    e.endpoint = endpoint;
    e.socket_error = socket_error;
    return held_.push_back(std::move(e));
  }
  HandleNetworkError(socket_error);
}

void Client::OnNetworkReceive(zv::PeerId peer, std::span<const uint8_t> data,
                              zv::DeliveryMethod method) {
  if (halted_) {
    HeldEvent e = Held(zv::NetEvent::Type::Receive, peer);
    e.method = method;
    // The span only views the transport's bytes, so a held event needs its own copy to outlive
    // this call.
    e.data.assign(data.begin(), data.end());
    return held_.push_back(std::move(e));
  }
  HandleReceive(peer, data);
}

// Calls the Handle methods directly, so a replayed event cannot be put back into the queue.
void Client::Dispatch(const HeldEvent& e) {
  switch (e.type) {
    case zv::NetEvent::Type::Connected:
      return HandleConnected(e.peer);
    case zv::NetEvent::Type::Disconnected:
      return HandleDisconnected(e.peer, e.reason);
    case zv::NetEvent::Type::NetworkError:
      return HandleNetworkError(e.socket_error);
    case zv::NetEvent::Type::Receive:
      return HandleReceive(e.peer, e.data);
  }
}

void Client::HandleConnected(zv::PeerId peer) {
  _netPeer = peer;
  Account& account = *Account::Instance();
  account.m_Receive_First_ConnectServer = true;
  account.m_Receive_ConnectServer = true;
  spdlog::debug("ranking: connected");
}

void Client::HandleDisconnected(zv::PeerId peer, zv::DisconnectReason reason) {
  spdlog::debug("ranking: disconnected ({})", zv::ToString(reason));
  // A late notice for an older peer must not drop the current one: if peer 2 has replaced peer 1,
  // the end of peer 1 leaves _netPeer at 2.
  if (peer == _netPeer) _netPeer = 0;
}

void Client::HandleNetworkError(int socket_error) {
  spdlog::debug("ranking: network error {}", socket_error);
  // Forgetting the peer makes CheckConnect false, so the next UpdateReconnectPeer connects anew.
  _netPeer = 0;
}

void Client::HandleReceive(zv::PeerId peer, std::span<const uint8_t> data) {
  const uint64_t stops = stops_;
  // The predicate ends the reading once a handler has called Destroy, so later records in the same
  // data are not acted on. The same comparison below keeps a stopped client from being marked as
  // halted.
  auto result = _netPacketProcessor.ReadAllPackets(data, peer, [&] { return stops_ == stops; });
  // An unknown record ends this poll; the events after it wait for the next one.
  if (result == PacketProcessor::ReadResult::UnknownType && stops_ == stops) halted_ = true;
}

// ---- reply handlers

void Client::ResponseCheckServerVersionData_v93(::ResponseCheckServerVersion_v93& reply,
                                                zv::PeerId) {
  Account& account = *Account::Instance();
  // The flag says that a reply came, whatever its ErrorCode; whoever waits for it has to read the
  // code from the stored data.
  account.m_Receive_SendServer_CheckServerVersion = true;
  RankingMgr::Instance()->state().m_Receive_SendServer_CheckServerVersion_Data =
      _netPacketProcessor.Instance<::ResponseCheckServerVersion_v93>();
  spdlog::debug("ranking: version reply {}", static_cast<int>(reply.ErrorCode));
}

void Client::ResponseInputData_v93(::ResponseInputData_v93& reply, zv::PeerId) {
  Account& account = *Account::Instance();
  account.m_Receive_SendServer_CreateNickname = true;
  RankingMgr::Instance()->state().m_Receive_SendServer_CreateNickname_Data =
      _netPacketProcessor.Instance<::ResponseInputData_v93>();
  spdlog::debug("ranking: nickname reply {}", static_cast<int>(reply.ErrorCode));
}

void Client::ResponseRankListData_v93(::ResponseRankListData_v93& reply, zv::PeerId) {
  Account& account = *Account::Instance();
  account.m_Receive_SendServer_RequestRankList = true;
  RankingMgr::Instance()->state().m_Receive_SendServer_RequestRankList_Data =
      _netPacketProcessor.Instance<::ResponseRankListData_v93>();
  // Runs after the new reply is stored, so that it works on this list and not on the previous one.
  RankingMgr::Instance()->state().Change_RequestRankList_Data();
  spdlog::debug("ranking: rank-list reply {}", static_cast<int>(reply.ErrorCode));
}

// This reply ends the session. Destroy runs here inside the packet reading, which is the case the
// stops_ comparisons cover.
void Client::ResponseReflashRankListData_v93(::ResponseReflashRankData_v93&, zv::PeerId) {
  Destroy();
}
