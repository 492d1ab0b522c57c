#pragma once
// Result codes of the ranking server, and what the client sends once its connection stands.
#include <cstdint>

enum class ErrorCode : int32_t {
  Invalid = -100,
  Success = 0,
  NoRegisterData = 1001,
  SameNickname = 1002,
  BlockData = 1003,
  LowVersion = 1004,
  BlockData2 = 1005,
  DifferentData = 1006,
  DifferentData2 = 1007,
  DataChanging = 1011,
};

// Client side only; never on the wire.
enum class Server_ConnectType : int32_t {
  None = 0,
  CreateNickname = 1,
  SendReflashData = 2,
  RequestRankList = 3,
  VersionCheck_CreateNickname = 4,
  VersionCheck_SendReflashData = 5,
  VersionCheck_RequestRankList = 6,
  First_VersionCheck = 7,
};
