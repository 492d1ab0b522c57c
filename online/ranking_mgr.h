#pragma once
// Runs every exchange with the ranking server: the version check, the nickname creation, the
// record submit and the rank-list request. Each gets a connection (reuses, restarts or sets
// one up), sends its request, waits for the reply or a time-out in routines on the main
// thread, acts on the result in Account, and stops the connection. Polls the client every
// frame so that replies are delivered.
#include <string>

#include "core/loading_panel.h"
#include "core/singleton.h"
#include "core/warning_panel.h"
#include "online/ranking_enums.h"
#include "online/ranking_records.h"
#include "online/ranking_state.h"

class Account;

class RankingMgr : public Singleton<RankingMgr> {
 public:
  // Wait limits, in seconds.
  static constexpr float kSubmitConnectWait = 0.5f;  // scaled
  static constexpr float kUserConnectWait = 10.0f;   // real: exchanges a player starts
  static constexpr float kOtherConnectWait = 5.0f;   // scaled
  static constexpr float kVersionReplyWait = 5.0f;   // scaled
  static constexpr float kReplyWait = 10.0f;         // scaled: nickname and rank lists
  static constexpr float kSettleWait = 0.05f;        // scaled, after every wait

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // The first version check of the run (the version-check scene).
  void start_CheckServerVersion();
  // A version check, then the action of `type` (VersionCheck_CreateNickname or
  // VersionCheck_RequestRankList).
  void Check_SendServer_RequestCheckServerVersion(Server_ConnectType type);
  void Check_SendServer_CreateNickname();
  void Check_SendServer_RequestReflashRankList();
  void Check_SendServer_RequestRankList();
  // Builds the warning banner from the template "Warning" when missing and opens it.
  void PlayWarningPanel(int opentype);
  zv::Ref<WarningPanel> m_WarningPanel;
  // The loading cover (template "loading") of the scene, built when first needed, unless a
  // screen registered its own.
  zv::Ref<LoadingPanel> m_LoadingPanel;
  void Check_Server_GetDataConnect();

  // Send steps.
  void SendServer_CheckServerVersion();
  void SendServer_CreateNickname();
  void SendServer_RequestReflashRankList();
  void SendServer_RequestRankList();

  // Waiting routines.
  zv::Routine CheckServerVersion();
  zv::Routine Process_Connect_Server();
  zv::Routine Process_Check_SendServer_CheckServerVersion();
  zv::Routine Process_Check_SendServer_CreateNickname();
  zv::Routine Process_Check_SendServer_RequestRankList();

  // The requests as the player record fills them now.
  static RequestCheckServerVersionData_v93 MakeVersionRequest();
  static RequestRankData_v93 MakeNicknameRequest();
  static RequestRankListData_v93 MakeRankListRequest();
  static RequestReflashRankData_v93 MakeSubmitRequest();
  // The play time as the requests carry it: the shortest text that reads back as the float.
  static std::string PlayTimeText(float seconds);

  // The replies kept between exchanges.
  RankingState& state() { return state_; }

 private:
  RankingState state_;
  // The common start of an exchange: true when a connection was set up and stands, so the
  // send step may run at once; otherwise ConnectAndWait sets one up (or restarts it) and waits
  // for it, remembering `connect_type` for what to send then.
  static bool ConnectionStands();
  void ConnectAndWait(Server_ConnectType connect_type);
  void OpenLoading();
  void CloseLoading();
  // Waits until `received` is set or `timer` (counting scaled frame time) passes `limit`,
  // then the short settling wait; the loading cover is closed either way.
  zv::Routine AwaitReply(bool Account::*received, float Account::*timer, float limit);
};
