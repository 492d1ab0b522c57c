/*
 * Holds the data of each ranking exchange as plain members and hands them one by one to a visitor.
 * Self is deduced as const or non-const from the record passed in, so one list serves both writing
 * and filling a record. The comma operator fixes left-to-right calls and drops what the visitor
 * returns, so a visitor that can fail has to remember that itself. The fields go out without tags,
 * so a swapped, added or removed call shifts the meaning of everything after it.
 */
#pragma once
// The request and reply records of the ranking protocol. Each names itself on the wire by the
// hash of its class name, so the names, "_v93" included, are part of the protocol. Fields()
// lists the wire fields in declaration order; the codec writes and reads them in that order.
#include <cstdint>
#include <string>
#include <string_view>

#include "online/rank_data_info.h"
#include "online/ranking_enums.h"
#include "online/type_hash.h"

// #Class turns the argument into the string that is hashed, so renaming a class changes its
// kTypeHash without any compile error here. The last line has no semicolon because each use
// supplies it.
#define RANKING_RECORD_NAME(Class)                      \
  static constexpr std::string_view kTypeName = #Class; \
  static constexpr uint64_t kTypeHash = RecordTypeHash(kTypeName)

// ---- requests ----

class RequestCheckServerVersionData_v93 {
 public:
  RANKING_RECORD_NAME(RequestCheckServerVersionData_v93);
  std::string Version;
  std::string OS;

  template <class Self, class V>
  static void Fields(Self& s, V&& v) {
    // With Version "1.2" and OS "PC", RecordWriter puts 4 + 3 and 4 + 2 bytes, 13 in all, each
    // string behind its byte count.
    v(s.Version), v(s.OS);
  }
};

class RequestRankData_v93 {
 public:
  RANKING_RECORD_NAME(RequestRankData_v93);
  std::string NickName;
  int32_t Country = 0;
  int32_t HighStage = 0;
  int32_t HighStar = 0;
  std::string Version;
  std::string OS;
  std::string Country2;
  std::string paylist;
  int32_t RADComplete = 0;
  int32_t UseThunder = 0;
  int32_t UseBall = 0;
  int32_t UseBallAD = 0;
  int32_t UseReturn = 0;
  int32_t Carat = 0;
  std::string PlayTime;
  std::string CSID;

  // A member left out of this list still compiles but never travels.
  template <class Self, class V>
  static void Fields(Self& s, V&& v) {
    v(s.NickName), v(s.Country), v(s.HighStage), v(s.HighStar), v(s.Version), v(s.OS);
    v(s.Country2), v(s.paylist), v(s.RADComplete), v(s.UseThunder), v(s.UseBall);
    v(s.UseBallAD), v(s.UseReturn), v(s.Carat), v(s.PlayTime), v(s.CSID);
  }
};

// Carries the same fields as RequestReflashRankData_v93 in another order: NickTime is third here
// and eighth there, so the two lists cannot be shared.
class RequestRankListData_v93 {
 public:
  RANKING_RECORD_NAME(RequestRankListData_v93);
  std::string NickName;
  std::string Version;
  int64_t NickTime = 0;
  std::string OS;
  int32_t Country = 0;
  int32_t HighStage = 0;
  int32_t HighStar = 0;
  std::string Country2;
  std::string paylist;
  int32_t RADComplete = 0;
  int32_t UseThunder = 0;
  int32_t UseBall = 0;
  int32_t UseBallAD = 0;
  int32_t UseReturn = 0;
  int32_t Carat = 0;
  std::string PlayTime;
  std::string CSID;

  template <class Self, class V>
  static void Fields(Self& s, V&& v) {
    v(s.NickName), v(s.Version), v(s.NickTime), v(s.OS), v(s.Country), v(s.HighStage);
    v(s.HighStar), v(s.Country2), v(s.paylist), v(s.RADComplete), v(s.UseThunder);
    v(s.UseBall), v(s.UseBallAD), v(s.UseReturn), v(s.Carat), v(s.PlayTime), v(s.CSID);
  }
};

class RequestReflashRankData_v93 {
 public:
  RANKING_RECORD_NAME(RequestReflashRankData_v93);
  std::string NickName;
  int32_t Country = 0;
  int32_t HighStage = 0;
  int32_t HighStar = 0;
  std::string Version;
  std::string OS;
  std::string Country2;
  // The member's type picks the reader and writer overload, 8 bytes here; narrowing it to int32_t
  // would move every later field by 4 bytes.
  int64_t NickTime = 0;
  std::string paylist;
  int32_t RADComplete = 0;
  int32_t UseThunder = 0;
  int32_t UseBall = 0;
  int32_t UseBallAD = 0;
  int32_t UseReturn = 0;
  int32_t Carat = 0;
  std::string PlayTime;
  std::string CSID;

  template <class Self, class V>
  static void Fields(Self& s, V&& v) {
    v(s.NickName), v(s.Country), v(s.HighStage), v(s.HighStar), v(s.Version), v(s.OS);
    v(s.Country2), v(s.NickTime), v(s.paylist), v(s.RADComplete), v(s.UseThunder);
    v(s.UseBall), v(s.UseBallAD), v(s.UseReturn), v(s.Carat), v(s.PlayTime), v(s.CSID);
  }
};

// ---- replies ----

class ResponseCheckServerVersion_v93 {
 public:
  RANKING_RECORD_NAME(ResponseCheckServerVersion_v93);
  ::ErrorCode ErrorCode = ::ErrorCode::Success;
  int64_t ServerTimeTicks = 0;
  bool IsCountryResolved = false;
  std::string IpCountryCode;
  bool DisableAds = false;

  template <class Self, class V>
  static void Fields(Self& s, V&& v) {
    // With a two-letter IpCountryCode this comes to 4 + 8 + 1 + (4 + 2) + 1 = 20 bytes.
    v(s.ErrorCode), v(s.ServerTimeTicks), v(s.IsCountryResolved), v(s.IpCountryCode);
    v(s.DisableAds);
  }
};

class ResponseInputData_v93 {
 public:
  RANKING_RECORD_NAME(ResponseInputData_v93);
  ::ErrorCode ErrorCode = ::ErrorCode::Success;
  int64_t ServerTimeTicks = 0;

  template <class Self, class V>
  static void Fields(Self& s, V&& v) {
    v(s.ErrorCode), v(s.ServerTimeTicks);
  }
};

// Has the same fields as ResponseInputData_v93, so only the type hash tells the two replies apart.
class ResponseReflashRankData_v93 {
 public:
  RANKING_RECORD_NAME(ResponseReflashRankData_v93);
  ::ErrorCode ErrorCode = ::ErrorCode::Success;
  int64_t ServerTimeTicks = 0;

  template <class Self, class V>
  static void Fields(Self& s, V&& v) {
    v(s.ErrorCode), v(s.ServerTimeTicks);
  }
};

// Members here bear the names of their types. Inside the class the bare name means the member, so
// the types need their leading ::, as in the second RankDataInfo field.
class ResponseRankListData_v93 {
 public:
  RANKING_RECORD_NAME(ResponseRankListData_v93);
  ::ErrorCode ErrorCode = ::ErrorCode::Success;
  int64_t ServerTimeTicks = 0;
  ::RankDataInfo RankDataInfo;
  ::RankDataInfo RankDataInfo_MyCountry;

  template <class Self, class V>
  static void Fields(Self& s, V&& v) {
    v(s.ErrorCode), v(s.ServerTimeTicks), v(s.RankDataInfo), v(s.RankDataInfo_MyCountry);
  }
};

#undef RANKING_RECORD_NAME
