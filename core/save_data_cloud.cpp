// The cloud record: its JSON form, how it is built from the player record and restored.
#include "core/save_data_cloud.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "core/account.h"
#include "core/global_variables.h"
#include "core/json_int.h"
#include "core/record_mirror.h"
#include "core/save_data_utility.h"

namespace {

// A cloud record is a few kilobytes per thousand stages; anything far larger is not one.
constexpr size_t kMaxCloudTextBytes = 8 * 1024 * 1024;

// Called by VisitCloud with each property's name and value; the overload is chosen by the field's
// type. The ordered JSON object keeps the properties in visiting order.
struct JsonWriter {
  nlohmann::ordered_json& out;
  void operator()(const char* name, bool v) { out[name] = v; }
  void operator()(const char* name, int v) { out[name] = v; }
  void operator()(const char* name, const std::string& v) { out[name] = v; }
  void operator()(const char* name, const std::vector<int>& v) { out[name] = v; }
  void operator()(const char* name, const std::optional<std::vector<StageStar>>& v) {
    // No list is written as null and an empty list as [], and JsonReader keeps the two apart.
    if (!v) {
      out[name] = nullptr;
      return;
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StageStar& s : *v) {
      list.push_back({{"stagename", s.stagename}, {"clearstar", s.clearstar}});
    }
    out[name] = std::move(list);
  }
};

// The counterpart of JsonWriter. A property that is missing or of the wrong type leaves the field
// at the value it had before, which in FromJson is the default of a fresh record; wrong types are
// only counted.
struct JsonReader {
  const nlohmann::json& in;
  int mistyped = 0;

  const nlohmann::json* Find(const char* name) {
    auto it = in.find(name);
    return it != in.end() ? &*it : nullptr;
  }
  void operator()(const char* name, bool& v) {
    if (const auto* j = Find(name)) {
      if (j->is_boolean()) {
        v = j->get<bool>();
      } else {
        ++mistyped;
      }
    }
  }
  void operator()(const char* name, int& v) {
    if (const auto* j = Find(name)) {
      if (auto i = JsonInt(*j)) {
        v = *i;
      } else {
        ++mistyped;
      }
    }
  }
  void operator()(const char* name, std::string& v) {
    if (const auto* j = Find(name)) {
      if (j->is_string()) {
        v = j->get<std::string>();
      } else if (!j->is_null()) {
        ++mistyped;
      }
    }
  }
  void operator()(const char* name, std::vector<int>& v) {
    const auto* j = Find(name);
    if (j == nullptr || j->is_null()) return;
    if (!j->is_array()) {
      ++mistyped;
      return;
    }
    v.clear();
    for (const auto& item : *j) {
      // Items that JsonInt refuses are dropped without being counted, so the result can be shorter
      // than the array.
      if (auto i = JsonInt(item)) v.push_back(*i);
    }
  }
  void operator()(const char* name, std::optional<std::vector<StageStar>>& v) {
    const auto* j = Find(name);
    if (j == nullptr || j->is_null()) return;
    if (!j->is_array()) {
      ++mistyped;
      return;
    }
    v.emplace();
    v->reserve(j->size());
    for (const auto& item : *j) {
      // Items that are not objects are skipped; a number that cannot be read inside an object
      // becomes 0, and the entry is kept.
      if (!item.is_object()) continue;
      StageStar s;
      if (auto it = item.find("stagename"); it != item.end())
        s.stagename = JsonInt(*it).value_or(0);
      if (auto it = item.find("clearstar"); it != item.end())
        s.clearstar = JsonInt(*it).value_or(0);
      v->push_back(s);
    }
  }
};

}  // namespace

std::string SaveData_Cloud::ToJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  JsonWriter writer{out};
  VisitCloud(*this, writer);
  return out.dump();
}

std::optional<SaveData_Cloud> SaveData_Cloud::FromJson(std::string_view text) {
  // Tested before parsing, so that an oversized text costs no parsing time or memory.
  if (text.size() > kMaxCloudTextBytes) {
    spdlog::warn("SaveData_Cloud: the cloud text is {} bytes, too large for a record", text.size());
    return std::nullopt;
  }
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // the next line turns into none.
  const nlohmann::json in = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (in.is_discarded() || !in.is_object()) return std::nullopt;
  SaveData_Cloud cloud;
  JsonReader reader{in};
  VisitCloud(cloud, reader);
  if (reader.mistyped > 0) {
    spdlog::warn("SaveData_Cloud: {} properties had the wrong type and were ignored",
                 reader.mistyped);
  }
  return cloud;
}

// Sets by hand the fields that the table copy leaves out. Without globals, both times are written
// as the tick text of a default DateTime.
SaveData_Cloud SaveDataUtility::BuildCloud(Account& account, const GlobalVariables* globals) {
  SaveData_Cloud c;
  c.isPlaying = true;
  c.level = account.Last_ClearStageNum();
  c.mapstars = account.mapstars;
  CopyToRecord(account, c);
  c.nextRoulettetime = (globals ? globals->nextBonusItemDate : DateTime()).ToTickText();
  c.Attendancetime = (globals ? globals->lastAttendanceDate : DateTime()).ToTickText();
  return c;
}

SaveDataUtility::CloudRestore SaveDataUtility::ApplyCloud(const SaveData_Cloud& c, Account& account,
                                                          GlobalVariables* globals, DateTime now,
                                                          int device_rank_flag) {
  // Cleared first so that the cloud's stars replace those on the device instead of being merged
  // with them; a record without stars leaves none.
  account.mapstars.reset();
  if (c.mapstars) account.MergeMapStars(*c.mapstars);
  account.lastclearstage = c.level;
  CopyFromRecord(c, account, now);
  // Runs after the copy so that it judges the restored account: a flag of 0 takes the device's
  // value, and any other is kept.
  if (account.RankingFlag == 0) account.RankingFlag = device_rank_flag;
  account.RepairAchievementIndexes();

  CloudRestore result;
  if (auto attended = DateTime::ParseTickText(c.Attendancetime)) {
    if (globals != nullptr) result.attendance_counted = globals->SetAttendance(*attended);
    // Compares calendar days, not elapsed hours: attended on 9 March at 23:50 and restored on 10
    // March at 00:05 counts as a new day. The reset must follow the copy, or restored daily
    // progress could overwrite it. An attendance text that does not parse skips both steps.
    if (now.Date() > attended->Date()) {
      account.ResetDailyAchievements();
      result.daily_reset = true;
    }
  }
  // Comes last, so the record is marked ready only once every restored value is in place.
  account.MarkRecordReady();
  return result;
}

void SaveDataUtility::SaveCloudData() {
  Save_Cloud();
}

void SaveDataUtility::Save_Cloud() {
  Account* account =
      zv::Engine::current_or_null() != nullptr ? Account::Instance() : Account::InstanceOrNull();
  // Without an account, m_savestring keeps its earlier text.
  if (account == nullptr) return;
  const GlobalVariables* globals = zv::Engine::current_or_null() != nullptr
                                       ? GlobalVariables::Instance()
                                       : GlobalVariables::InstanceOrNull();
  // Only fills m_savestring; nothing is sent from here. BuildCloud accepts null globals, so only
  // the account needs the check above.
  m_savestring = BuildCloud(*account, globals).ToJson();
}
