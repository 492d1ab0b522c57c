/*
 * Keeps pending reminders in reminders.json and, when timers are in use, sets a systemd user timer
 * for each new one. No list is held in memory: Schedule, Cancel and CancelAll read the file into
 * Reminder values and have Write replace it whole, then start or stop timers through runner_ by a
 * unit name built from the id. The constructor decides once whether timers are used.
 * RequestPermission stands apart from the schedule and turns a setting into an immediate or
 * delayed answer.
 */
#include "platform/services/notification_service.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/os/clock.h"
#include "platform/services/stand_in_file.h"
#include "platform/services/trace_file.h"

extern char** environ;

namespace zv {
namespace {

constexpr const char* kUnitPrefix = "zentrovalle-reminder-";
constexpr const char* kLogName = "reminders (test)";
// Thirteen slots of a few hundred bytes each, with room to spare.
constexpr size_t kMaxScheduleBytes = 64 * 1024;

// The highest of the ids in use plus one, and the "next_id" kept in the schedule.
int NextId(const nlohmann::json& schedule, const std::vector<Reminder>& reminders) {
  // Ids 3 and 7 in use with a stored next_id of 5 give 8. With no reminders left and a stored 8
  // the result is still 8, so a cancelled reminder's id is not handed out again.
  int next = 1;
  for (const Reminder& r : reminders) next = std::max(next, r.id + 1);
  if (schedule.value("next_id", nlohmann::json()).is_number_integer())
    next = std::max(next, schedule["next_id"].get<int>());
  return next;
}

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(Clock::Current().Now().time_since_epoch())
      .count();
}

std::string LocalText(int64_t unix_seconds) {
  // The offset is taken for the reminder's own moment, not for now, so a clock change in between
  // is counted. With an offset of 3600, second 0 becomes 1970-01-01 01:00:00.
  const int64_t offset =
      Clock::Current().UtcOffsetSeconds(Clock::TimePoint(std::chrono::seconds(unix_seconds)));
  const CivilTime t = CivilFromUnixNanos((unix_seconds + offset) * 1'000'000'000);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

}  // namespace

int RunCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  // posix_spawnp takes writable char pointers with a null at the end; the copy owns those
  // characters and must live until the call returns.
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  // Blocks the caller until the program ends and reaps it, so no zombie is left. A program killed
  // by a signal has no exit status and gives -1.
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool UserSessionAvailable() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec) ||
         std::filesystem::exists(std::filesystem::path(runtime) / "systemd", ec);
}

NotificationService::NotificationService(NotificationSettings settings, CommandRunner runner)
    : settings_(std::move(settings)), runner_(std::move(runner)) {
  // Settings other than "on" and "auto" mean no timers; "on" skips the session check.
  timers_ = settings_.system_timers == "on" ||
            (settings_.system_timers == "auto" && UserSessionAvailable());
}

PermissionAnswer NotificationService::RequestPermission(std::function<void()> granted,
                                                        std::function<void()> refused) {
  const std::string& p = settings_.permission;
  if (p == "granted") return PermissionAnswer::Granted;
  if (p == "ask_grant" || p == "ask_refuse") {
    const bool grants = p == "ask_grant";
    answers_.After(settings_.answer_seconds,
                   [this, grants, granted = std::move(granted), refused = std::move(refused)] {
                     // The answer is kept in the setting before the callback runs, so the next
                     // request is answered at once.
                     settings_.permission = grants ? "granted" : "refused";
                     if (grants && granted) granted();
                     if (!grants && refused) refused();
                   });
    return PermissionAnswer::Asking;
  }
  // Nothing is queued here, so neither callback runs.
  if (p == "ask") return PermissionAnswer::Asking;
  if (p != "refused") spdlog::warn("notifications: unknown permission setting; taken as refused");
  return PermissionAnswer::Refused;
}

std::filesystem::path NotificationService::file() const {
  return settings_.data_dir.empty() ? std::filesystem::path()
                                    : settings_.data_dir / "reminders.json";
}

std::string NotificationService::UnitName(int id) {
  return kUnitPrefix + std::to_string(id);
}

StandInJson NotificationService::ReadSchedule() const {
  if (file().empty()) return {};
  return ReadStandInJson(file(), kMaxScheduleBytes, kLogName);
}

std::vector<Reminder> NotificationService::Pending() const {
  return RemindersOf(ReadSchedule().value);
}

std::vector<Reminder> NotificationService::RemindersOf(const nlohmann::json& doc) {
  std::vector<Reminder> out;
  const auto list = doc.find("reminders");
  if (list == doc.end() || !list->is_array()) return out;
  // A field of another type takes its default (json's value() would throw).
  auto text = [](const nlohmann::json& r, const char* key, std::string fallback) {
    const auto it = r.find(key);
    return it != r.end() && it->is_string() ? it->get<std::string>() : fallback;
  };
  for (const auto& r : *list) {
    if (!r.is_object()) continue;
    const auto id = r.find("id");
    // An entry without an integer id is skipped, since the id is what Cancel and the unit name go
    // by.
    if (id == r.end() || !id->is_number_integer()) continue;
    Reminder rem;
    rem.id = id->get<int>();
    const auto at = r.find("fire_at_unix");
    if (at != r.end() && at->is_number_integer()) rem.fire_at_unix = at->get<int64_t>();
    rem.title = text(r, "title", "");
    rem.text = text(r, "text", "");
    rem.color = text(r, "color", rem.color);
    out.push_back(std::move(rem));
  }
  return out;
}

void NotificationService::Write(const std::vector<Reminder>& reminders) const {
  const auto path = file();
  if (path.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const Reminder& r : reminders) {
    list.push_back({{"id", r.id},
                    {"fire_at_unix", r.fire_at_unix},
                    {"fire_at_local", LocalText(r.fire_at_unix)},
                    {"title", r.title},
                    {"text", r.text},
                    {"color", r.color},
                    {"timer", timers_ ? UnitName(r.id) : ""}});
  }
  // The old file is read again for two reasons: a schedule that must not be overwritten is left
  // alone, and its next_id has to be carried over because the document is rebuilt from scratch.
  const StandInJson old = ReadSchedule();
  if (!old.writable) return;
  const int next = NextId(old.value, reminders);
  ReplaceFile(path, nlohmann::json{{"next_id", next}, {"reminders", list}}.dump(1) + "\n");
}

int NotificationService::NewId() {
  const nlohmann::json schedule = ReadSchedule().value;
  return NextId(schedule, RemindersOf(schedule));
}

int NotificationService::Schedule(std::chrono::seconds delay, const std::string& title,
                                  const std::string& text, const std::string& color) {
  Reminder r;
  r.id = NewId();
  r.fire_at_unix = UnixNow() + delay.count();
  r.title = title;
  r.text = text;
  r.color = color;
  std::vector<Reminder> pending = Pending();
  pending.push_back(r);
  // The file is written before the timer is set, so a failing systemd-run does not undo the
  // record; the failure is only logged and the id is returned all the same.
  Write(pending);
  if (timers_) {
    // A delay of 90 gives --on-active=90s. The bare -- ends notify-send's options, so a title
    // starting with a dash is shown as text. --collect lets systemd unload the unit even after a
    // failure.
    const int status = runner_(
        {"systemd-run", "--user", "--quiet", "--collect", "--unit=" + UnitName(r.id),
         "--on-active=" + std::to_string(delay.count()) + "s", "--timer-property=AccuracySec=5min",
         "notify-send", "--app-name=Zentrovalle", "--", title, text});
    if (status != 0) spdlog::warn("reminder {}: the user timer could not be set", r.id);
  }
  return r.id;
}

void NotificationService::Cancel(int id) {
  std::vector<Reminder> pending = Pending();
  const auto before = pending.size();
  std::erase_if(pending, [id](const Reminder& r) { return r.id == id; });
  // An unknown id leaves the file untouched, but with timers on the stop command is still sent.
  if (pending.size() != before) Write(pending);
  if (timers_) runner_({"systemctl", "--user", "--quiet", "stop", UnitName(id) + ".timer"});
}

void NotificationService::CancelAll() {
  // The list is taken before Write empties the file, because the unit names to stop come from it.
  const std::vector<Reminder> pending = Pending();
  Write({});
  if (!timers_) return;
  for (const Reminder& r : pending)
    runner_({"systemctl", "--user", "--quiet", "stop", UnitName(r.id) + ".timer"});
}

}  // namespace zv
