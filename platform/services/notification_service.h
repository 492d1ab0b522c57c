#pragma once
// Stand-in for the local-notification service. reminders.json in the data folder is the
// schedule of record: one entry per pending reminder with its id, fire time, title and text.
// On a desktop with a user session (a user bus), each reminder is also a transient systemd
// user timer that runs notify-send when it is due, so it is seen while the game is closed;
// both programs are started with argument vectors, and a timer is cancelled by its unit
// name, which holds only the numeric id. Without a session (tests, CI) the file alone.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/delayed_answer_service.h"
#include "platform/services/stand_in_file.h"

namespace zv {

struct NotificationSettings {
  std::filesystem::path data_dir;  // reminders.json lives here; empty keeps nothing
  // "auto": timers where a user session exists; "off": the file alone.
  std::string system_timers = "auto";
  // The permission to post notifications: "granted" (a desktop asks nothing), "refused" (for
  // good), or "ask_grant" / "ask_refuse" / "ask" (the system question comes up and the player
  // grants, refuses, or has not answered yet).
  std::string permission = "granted";
  float answer_seconds = 1.0f;  // how long the player takes to answer the question
};

// What a permission request answers at once.
enum class PermissionAnswer : int { Asking = 0, Granted = 1, Refused = 2 };

struct Reminder {
  int id = 0;
  int64_t fire_at_unix = 0;  // seconds, UTC
  std::string title;
  std::string text;
  std::string color = "548BCA";
};

// Starts a program with an argument vector and waits for it; its exit status, -1 when it
// could not be started. Replaceable in tests.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;
int RunCommand(const std::vector<std::string>& argv);

class NotificationService : public DelayedAnswerService {
 public:
  explicit NotificationService(NotificationSettings settings = {},
                               CommandRunner runner = RunCommand);

  int NewId();
  // Schedules a reminder `delay` from now (the clock of platform/os) and returns its id.
  int Schedule(std::chrono::seconds delay, const std::string& title, const std::string& text,
               const std::string& color = "548BCA");
  void Cancel(int id);
  void CancelAll();
  std::vector<Reminder> Pending() const;

  // Granted or Refused at once; Asking while the question is up, and later one of the two
  // callbacks runs (from Update) with the player's answer, which is then kept.
  PermissionAnswer RequestPermission(std::function<void()> granted, std::function<void()> refused);
  // Another answer for the next request (tests).
  void SetPermission(std::string permission) { settings_.permission = std::move(permission); }

  bool uses_system_timers() const { return timers_; }
  static std::string UnitName(int id);
  std::filesystem::path file() const;

 private:
  StandInJson ReadSchedule() const;
  static std::vector<Reminder> RemindersOf(const nlohmann::json& schedule);
  void Write(const std::vector<Reminder>& reminders) const;

  NotificationSettings settings_;
  CommandRunner runner_;
  bool timers_ = false;
};

// True when this process can reach a systemd user instance (a user bus in XDG_RUNTIME_DIR).
bool UserSessionAvailable();

}  // namespace zv
