/*
 * Runs the ranking exchanges as routines that share their flags through Account and their replies
 * through state_. A Check_SendServer_ method sends at once when a connection stands; otherwise
 * ConnectAndWait stores the exchange type and Process_Connect_Server sends the matching request
 * once connected. A send step that expects an answer clears its received flag, sends, and starts
 * the routine that waits and acts on the result code. A successful version check can lead straight
 * into a second request, chosen by the stored type.
 */
#include "online/ranking_mgr.h"

#include "core/panel_utility.h"

#include <charconv>

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "online/app_version.h"
#include "online/client.h"
#include "online/cs_records.h"
#include "online/my_pay_list.h"
#include "online/ranking_ui.h"

// The waits add each frame's duration while their flag is clear and give up once the sum is
// above the limit; then one more short scaled wait lets a reply that is already on its way
// count. Replies arrive inside Update's poll, which runs before the waiting routines resume.

namespace {

Account& Acc() {
  return *Account::Instance();
}

zv::Time& Clock() {
  return zv::Engine::current().time();
}

// The version checks that a player is waiting on. They get the loading cover and a warning on
// LowVersion; the other version checks get neither.
bool IsVersionThenUserAction(Server_ConnectType t) {
  return t == Server_ConnectType::VersionCheck_CreateNickname ||
         t == Server_ConnectType::VersionCheck_RequestRankList;
}

// The nickname is gone on the server: forget it and its blocks.
void DropNickname(Account& a) {
  // Cleared together because the blocks are tested before the nickname by the ranking button: with
  // a block left set, the player would see its warning and never reach the nickname popup.
  a.RankingNickname.clear();
  a.RankBlock = false;
  a.RankBlock2 = false;
  a.RankingNicknameTime = Account::kRankingEpoch();
  SaveDataUtility::Save();
}

// Keeps the server's ticks as they are, since later requests send them back as NickTime.
DateTime ServerTime(int64_t ticks) {
  return DateTime::FromTicks(ticks, DateTime::Kind::Unspecified);
}

void Call(const std::function<void()>& hook, const char* what) {
  if (hook) {
    hook();
  } else {
    spdlog::debug("ranking: no screen registered to {}", what);
  }
}

// Shared by the nickname, rank-list and submit requests, so a field added here must exist in all
// three types. NickName and NickTime are left to the callers, because the nickname request sends
// the temporary name and sets no time.
template <class Request>
void FillPlayerFields(Request& r, Account& a) {
  r.Country = a.RankingFlag;
  r.HighStage = a.Last_ClearStageNum();
  r.HighStar = a.m_allstarcount;
  r.Version = std::string(kAppVersion);
  r.OS = std::string(kPlatformName);
  r.Country2 = a.DeviceLanguage;
  r.paylist = MyPayList{a.purchasingList}.ToJson();
  r.RADComplete = a.useRewardCounter;
  r.UseThunder = a.useThunderCounter;
  r.UseBall = a.useBallCounter;
  r.UseBallAD = a.useBallADCounter;
  r.UseReturn = a.useReturnCounter;
  r.Carat = a.m_myjewel;
  r.PlayTime = RankingMgr::PlayTimeText(a.m_playtime);
  // An id out of form (kept from an older record) is not sent.
  r.CSID = cs_records::IsValidCsName(a.m_userid) ? a.m_userid : std::string();
}

}  // namespace

void RankingMgr::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
}

void RankingMgr::Update() {
  Check_Server_GetDataConnect();
}

void RankingMgr::OnApplicationPause(bool paused) {
  if (CurrentRankingUiHooks().pause_audio_output)
    CurrentRankingUiHooks().pause_audio_output(paused);
}

void RankingMgr::Check_Server_GetDataConnect() {
  // Runs every frame, also when there is no client, so it must not assume an instance.
  if (Client* client = Client::InstanceOrNull()) client->GetDataConnect();
}

void RankingMgr::PlayWarningPanel(int opentype) {
  // Called in both cases; the built-in banner follows only when no show_warning hook is
  // registered.
  ShowRankingWarning(opentype);
  if (CurrentRankingUiHooks().show_warning) return;  // a registered screen shows it instead
  if (!m_WarningPanel) {
    if (zv::Node* copy = PanelUtility::Instantiate("Warning")) {
      // A copy without the component gets one added. If the template cannot be instantiated, the
      // reference stays empty, nothing opens, and the next call tries again.
      WarningPanel* panel = copy->GetComponent<WarningPanel>();
      m_WarningPanel = panel != nullptr ? panel : copy->AddComponent<WarningPanel>();
    }
  }
  if (WarningPanel* panel = m_WarningPanel.get()) panel->Open(opentype);
}

void RankingMgr::OpenLoading() {
  if (CurrentRankingUiHooks().open_loading) return CurrentRankingUiHooks().open_loading();
  if (!m_LoadingPanel) {
    if (zv::Node* copy = PanelUtility::Instantiate("loading")) {
      LoadingPanel* panel = copy->GetComponent<LoadingPanel>();
      m_LoadingPanel = panel != nullptr ? panel : copy->AddComponent<LoadingPanel>();
    }
  }
  if (LoadingPanel* panel = m_LoadingPanel.get()) panel->Open();
}

void RankingMgr::CloseLoading() {
  if (CurrentRankingUiHooks().close_loading) return CurrentRankingUiHooks().close_loading();
  // Builds nothing, so closing without a cover is harmless. A wait that times out closes twice,
  // before and after the settling wait, so a registered close_loading hook has to accept repeated
  // calls.
  if (LoadingPanel* panel = m_LoadingPanel.get()) panel->Close();
}

// ---- starts

bool RankingMgr::ConnectionStands() {
  Client& client = *Client::Instance();
  return client.CheckFirstConnect() && client.CheckConnect();
}

void RankingMgr::ConnectAndWait(Server_ConnectType connect_type) {
  Client& client = *Client::Instance();
  // A client that has not had its first connect is started from scratch; one that has is only told
  // to reconnect.
  if (!client.CheckFirstConnect()) {
    client.Client_Start();
  } else {
    client.UpdateReconnectPeer();
  }
  Account& a = Acc();
  // A flag left true by an earlier connection would end the wait at once. The type also has to be
  // stored before the routine starts, because Process_Connect_Server picks its time limit from it.
  a.m_Receive_ConnectServer = false;
  state_.m_Server_ConnectType = connect_type;
  StartRoutine(Process_Connect_Server());
}

void RankingMgr::start_CheckServerVersion() {
  StartRoutine(CheckServerVersion());
}

zv::Routine RankingMgr::CheckServerVersion() {
  // Marks the first check as running. It is cleared at the end of the version reply routine, or in
  // Process_Connect_Server when the connection does not come in time.
  Acc().m_Receive_First_ConnectServer = true;
  if (ConnectionStands()) {
    // Said explicitly, so the reply is not taken for a stale exchange's version check.
    state_.m_Server_ConnectType = Server_ConnectType::First_VersionCheck;
    SendServer_CheckServerVersion();
  } else {
    ConnectAndWait(Server_ConnectType::First_VersionCheck);
  }
  co_return;
}

void RankingMgr::Check_SendServer_RequestCheckServerVersion(Server_ConnectType type) {
  // Opened before the connection test so that the cover also shows while connecting. The send step
  // opens it again, because Process_Connect_Server closes it once its wait is over.
  if (IsVersionThenUserAction(type)) OpenLoading();
  if (ConnectionStands()) {
    // This path skips ConnectAndWait, so the type is stored here; the reply routine reads it to
    // choose what to send next.
    state_.m_Server_ConnectType = type;
    SendServer_CheckServerVersion();
    return;
  }
  ConnectAndWait(type);
}

void RankingMgr::Check_SendServer_CreateNickname() {
  OpenLoading();
  if (ConnectionStands()) return SendServer_CreateNickname();
  ConnectAndWait(Server_ConnectType::CreateNickname);
}

void RankingMgr::Check_SendServer_RequestReflashRankList() {
  // No loading cover, as the submit runs unseen: a connection that fails to come is only logged
  // for it.
  if (ConnectionStands()) return SendServer_RequestReflashRankList();
  ConnectAndWait(Server_ConnectType::SendReflashData);
}

void RankingMgr::Check_SendServer_RequestRankList() {
  OpenLoading();
  if (ConnectionStands()) return SendServer_RequestRankList();
  ConnectAndWait(Server_ConnectType::RequestRankList);
}

// ---- waiting for the connection

zv::Routine RankingMgr::Process_Connect_Server() {
  Acc().m_SendServer_ConnectServertime = 0.0f;
  float limit = kOtherConnectWait;
  bool real_time = false;
  // Exchanges a player starts count unscaled time, so slowed game time does not stretch their ten
  // seconds. The submit gives up after half a second, and the remaining types keep the five-second
  // default.
  switch (state_.m_Server_ConnectType) {
    case Server_ConnectType::SendReflashData:
      limit = kSubmitConnectWait;
      break;
    case Server_ConnectType::CreateNickname:
    case Server_ConnectType::RequestRankList:
    case Server_ConnectType::VersionCheck_CreateNickname:
    case Server_ConnectType::VersionCheck_RequestRankList:
      limit = kUserConnectWait;
      real_time = true;
      break;
    default:
      break;
  }
  while (!Acc().m_Receive_ConnectServer) {
    Account& a = Acc();
    // The frame's duration is added before the test, and the sum must exceed the limit. With a
    // limit of 0.5 and frames of 0.25 the sums are 0.25, 0.5 and 0.75, so the third pass gives up.
    a.m_SendServer_ConnectServertime += real_time ? Clock().unscaled_delta : Clock().delta;
    if (a.m_SendServer_ConnectServertime > limit) {
      CloseLoading();
      break;
    }
    co_await zv::NextFrame();
  }
  co_await zv::WaitSeconds(kSettleWait);
  CloseLoading();

  Account& a = Acc();
  const Server_ConnectType type = state_.m_Server_ConnectType;
  // Tests the flag again instead of how the loop ended, so a connection made during the settling
  // wait is still used.
  if (!a.m_Receive_ConnectServer) {
    // The first check only clears its running flag and the submit does nothing; the other types
    // tell the player with warning 18.
    if (type == Server_ConnectType::First_VersionCheck) {
      a.m_Receive_First_ConnectServer = false;
    } else if (type != Server_ConnectType::SendReflashData) {
      PlayWarningPanel(18);
    }
    spdlog::info("ranking: no connection to the server in time");
    Client::Instance()->Destroy();
    co_return;
  }
  switch (type) {
    case Server_ConnectType::CreateNickname:
      SendServer_CreateNickname();
      break;
    case Server_ConnectType::RequestRankList:
      SendServer_RequestRankList();
      break;
    case Server_ConnectType::SendReflashData:
      SendServer_RequestReflashRankList();
      break;
    // The four version types send the same request here; they differ only in what follows the
    // reply.
    case Server_ConnectType::VersionCheck_CreateNickname:
    case Server_ConnectType::VersionCheck_SendReflashData:
    case Server_ConnectType::VersionCheck_RequestRankList:
    case Server_ConnectType::First_VersionCheck:
      SendServer_CheckServerVersion();
      break;
    case Server_ConnectType::None:
      break;
  }
}

// ---- waiting for a reply

zv::Routine RankingMgr::AwaitReply(bool Account::*received, float Account::*timer, float limit) {
  // The member pointers let one loop serve several pairs of flag and timer. The routine does not
  // report whether the reply came, so the caller has to test the flag again after co_await. It
  // does not clear the flag either; the send step must have done so.
  Acc().*timer = 0.0f;
  while (!(Acc().*received)) {
    Account& a = Acc();
    a.*timer += Clock().delta;
    if (a.*timer > limit) {
      CloseLoading();
      break;
    }
    co_await zv::NextFrame();
  }
  // A reply that arrives during this last short wait still counts.
  co_await zv::WaitSeconds(kSettleWait);
  CloseLoading();
}

// ---- version check

void RankingMgr::SendServer_CheckServerVersion() {
  if (IsVersionThenUserAction(state_.m_Server_ConnectType)) OpenLoading();
  // Left true from an earlier check, the flag would end AwaitReply on its first test, and the old
  // kept reply would be taken for the new one. The other send steps that wait clear theirs for the
  // same reason.
  Acc().m_Receive_SendServer_CheckServerVersion = false;
  Client::Instance()->SendReliableOrdered(MakeVersionRequest());
  StartRoutine(Process_Check_SendServer_CheckServerVersion());
}

zv::Routine RankingMgr::Process_Check_SendServer_CheckServerVersion() {
  co_await AwaitReply(&Account::m_Receive_SendServer_CheckServerVersion,
                      &Account::m_SendServer_CheckServerVersiontime, kVersionReplyWait);

  Account& a = Acc();
  const auto& reply = state_.m_Receive_SendServer_CheckServerVersion_Data;
  // Both are needed: the flag tells that this request was answered, since an older reply may still
  // be kept, and the pointer that there is data to read.
  if (a.m_Receive_SendServer_CheckServerVersion && reply) {
    // Taken over with every result code, LowVersion included.
    a.DisableAds = reply->DisableAds;
    const Server_ConnectType type = state_.m_Server_ConnectType;
    switch (reply->ErrorCode) {
      case ErrorCode::Success:
        // With 1 the ranking button may request the list directly; the 2 stored for LowVersion
        // makes it warn without asking the server.
        a.Connected_Server = 1;
        // The follow-up requests use the connection that is still open, so it must not be
        // destroyed before them. The first check has nothing more to send and drops it.
        switch (type) {
          case Server_ConnectType::VersionCheck_CreateNickname:
            SendServer_CreateNickname();
            break;
          case Server_ConnectType::VersionCheck_RequestRankList:
            SendServer_RequestRankList();
            break;
          case Server_ConnectType::VersionCheck_SendReflashData:
            SendServer_RequestReflashRankList();
            break;
          case Server_ConnectType::First_VersionCheck:
            Client::Instance()->Destroy();
            break;
          default:
            break;
        }
        break;
      case ErrorCode::LowVersion:
        a.Connected_Server = 2;
        if (IsVersionThenUserAction(type)) PlayWarningPanel(15);
        Client::Instance()->Destroy();
        break;
      default:
        // No verdict: the next ranking action asks again; the connection stays for it.
        spdlog::info("ranking: version check answered {}", static_cast<int>(reply->ErrorCode));
        break;
    }
  } else {
    PlayWarningPanel(18);
    Client::Instance()->Destroy();
  }
  Acc().m_Receive_First_ConnectServer = false;
}

// ---- nickname creation

void RankingMgr::SendServer_CreateNickname() {
  OpenLoading();
  Acc().m_Receive_SendServer_CreateNickname = false;
  Client::Instance()->SendReliableOrdered(MakeNicknameRequest());
  StartRoutine(Process_Check_SendServer_CreateNickname());
}

zv::Routine RankingMgr::Process_Check_SendServer_CreateNickname() {
  co_await AwaitReply(&Account::m_Receive_SendServer_CreateNickname,
                      &Account::m_SendServer_CreateNicknametime, kReplyWait);
  // Destroyed before the result is handled, because Success may start the next exchange, and a
  // later Destroy would cut that one off. The reply is kept in state_, so it can still be read.
  Client::Instance()->Destroy();

  Account& a = Acc();
  const auto& reply = state_.m_Receive_SendServer_CreateNickname_Data;
  if (!a.m_Receive_SendServer_CreateNickname || !reply) {
    PlayWarningPanel(18);
    co_return;
  }
  switch (reply->ErrorCode) {
    case ErrorCode::Success:
      // The temporary name becomes the player's nickname only on Success. Name and time are set
      // before the rank list is requested below, because that request is built from both.
      a.RankingNickname = a.m_SendServer_TempNickname;
      a.RankingNicknameTime = ServerTime(reply->ServerTimeTicks);
      if (CurrentRankingUiHooks().close_nickname_popup)
        CurrentRankingUiHooks().close_nickname_popup();
      a.SaveGoogleData();
      // Goes on to the rank list: without a version verdict (0) the check runs first, after an
      // accepted one (1) the list is requested directly, and with 2 nothing more is sent.
      if (a.Connected_Server == 0) {
        Check_SendServer_RequestCheckServerVersion(
            Server_ConnectType::VersionCheck_RequestRankList);
      } else if (a.Connected_Server == 1) {
        Check_SendServer_RequestRankList();
      }
      break;
    case ErrorCode::SameNickname:
      PlayWarningPanel(13);
      break;
    case ErrorCode::BlockData:
      PlayWarningPanel(12);
      if (CurrentRankingUiHooks().close_nickname_popup)
        CurrentRankingUiHooks().close_nickname_popup();
      a.RankBlock = true;
      SaveDataUtility::Save();
      break;
    case ErrorCode::NoRegisterData:
      PlayWarningPanel(1);
      break;
    case ErrorCode::LowVersion:
      PlayWarningPanel(15);
      break;
    case ErrorCode::BlockData2:
      PlayWarningPanel(14);
      if (CurrentRankingUiHooks().close_nickname_popup)
        CurrentRankingUiHooks().close_nickname_popup();
      a.RankBlock2 = true;
      break;
    default:
      break;
  }
}

// ---- record submit

void RankingMgr::SendServer_RequestReflashRankList() {
  // Sent without waiting for an answer: there is no received flag to clear and no routine to
  // start.
  Client::Instance()->SendReliableOrdered(MakeSubmitRequest());
  // A kept "not registered" list would keep the ranking buttons on warning 19; the submit
  // registers the player, so the next press asks the server again.
  if (state_.m_Receive_SendServer_RequestRankList_Data &&
      state_.m_Receive_SendServer_RequestRankList_Data->ErrorCode == ErrorCode::NoRegisterData) {
    state_.m_Receive_SendServer_RequestRankList_Data = nullptr;
  }
}

// ---- rank lists

void RankingMgr::SendServer_RequestRankList() {
  OpenLoading();
  Acc().m_Receive_SendServer_RequestRankList = false;
  Client::Instance()->SendReliableOrdered(MakeRankListRequest());
  StartRoutine(Process_Check_SendServer_RequestRankList());
}

zv::Routine RankingMgr::Process_Check_SendServer_RequestRankList() {
  co_await AwaitReply(&Account::m_Receive_SendServer_RequestRankList,
                      &Account::m_SendServer_CreateNicknametime, kReplyWait);

  Account& a = Acc();
  const auto& reply = state_.m_Receive_SendServer_RequestRankList_Data;
  // Asked after the wait, so the screen is opened through the scene that is active now. In scenes
  // other than "Game" and "Title" no screen is opened.
  const std::string& scene = zv::Engine::current().scenes().active_name();
  if (a.m_Receive_SendServer_RequestRankList && reply) {
    switch (reply->ErrorCode) {
      case ErrorCode::NoRegisterData:
      case ErrorCode::DifferentData:
        // Done before the popup opens, so the popup already finds the record without a nickname.
        DropNickname(a);
        if (scene == "Game") {
          Call(CurrentRankingUiHooks().game_open_create_nickname, "open the nickname popup");
        } else if (scene == "Title") {
          Call(CurrentRankingUiHooks().title_open_create_nickname, "open the nickname popup");
        }
        break;
      case ErrorCode::BlockData:
        a.RankBlock = true;
        SaveDataUtility::Save();
        PlayWarningPanel(12);
        break;
      case ErrorCode::LowVersion:
        PlayWarningPanel(15);
        break;
      case ErrorCode::BlockData2:
        a.RankBlock2 = true;
        SaveDataUtility::Save();
        PlayWarningPanel(14);
        break;
      // Success and every code not named above open the list. DifferentData2 first stores the
      // server's time as the nickname time, so the next rank-list or submit request carries the
      // new value.
      default:
        if (reply->ErrorCode == ErrorCode::DifferentData2) {
          a.RankingNicknameTime = ServerTime(reply->ServerTimeTicks);
          a.SaveGoogleData();
        }
        if (scene == "Game") {
          Call(CurrentRankingUiHooks().game_open_rank_list, "open the rank list");
        } else if (scene == "Title") {
          Call(CurrentRankingUiHooks().title_open_rank_list, "open the rank list");
        }
        break;
    }
  } else {
    PlayWarningPanel(18);
  }
  // No branch above returns early, so the connection is dropped after a time-out as well as after
  // each result code.
  Client::Instance()->Destroy();
}

// ---- requests

RequestCheckServerVersionData_v93 RankingMgr::MakeVersionRequest() {
  RequestCheckServerVersionData_v93 r;
  r.Version = std::string(kAppVersion);
  r.OS = std::string(kPlatformName);
  return r;
}

RequestRankData_v93 RankingMgr::MakeNicknameRequest() {
  Account& a = Acc();
  RequestRankData_v93 r;
  // RankingNickname is not the name to send here: it takes the new name only after the server has
  // accepted it.
  r.NickName = a.m_SendServer_TempNickname;
  FillPlayerFields(r, a);
  return r;
}

RequestRankListData_v93 RankingMgr::MakeRankListRequest() {
  Account& a = Acc();
  RequestRankListData_v93 r;
  r.NickName = a.RankingNickname;
  r.NickTime = a.RankingNicknameTime.ticks();
  FillPlayerFields(r, a);
  return r;
}

RequestReflashRankData_v93 RankingMgr::MakeSubmitRequest() {
  Account& a = Acc();
  RequestReflashRankData_v93 r;
  r.NickName = a.RankingNickname;
  r.NickTime = a.RankingNicknameTime.ticks();
  FillPlayerFields(r, a);
  return r;
}

std::string RankingMgr::PlayTimeText(float seconds) {
  char buffer[32];
  // This overload picks the shortest form and ignores the locale, so 12.5 is always written "12.5"
  // with a point. It adds no terminating zero, which is why the string is built from the end
  // pointer.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), seconds);
  // The shortest form of a float fits easily into 32 characters, so this is only a guard.
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}
