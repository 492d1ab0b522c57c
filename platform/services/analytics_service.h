#pragma once
// Stand-in for the analytics service: each event is one JSON line in analytics.jsonl with
// its parameter, the user id and the consent as lines of their own. The start-up check
// answers on a worker thread, as the real service does; the caller hands the answer over to
// the main thread.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace zv {

struct AnalyticsSettings {
  bool available = true;        // what the start-up check answers
  int answer_after_ms = 50;     // how long the check takes on its worker thread
  std::filesystem::path trace;  // analytics.jsonl; empty writes nothing
};

class AnalyticsService {
 public:
  enum class Status { Available, Unavailable };

  explicit AnalyticsService(AnalyticsSettings settings = {});
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Answers on a worker thread.
  void CheckAndFixDependencies(std::function<void(Status)> answer);
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  void SetUserId(const std::string& id);
  void SetConsent(const std::map<std::string, bool>& granted);

  const std::filesystem::path& trace() const { return settings_.trace; }

 private:
  AnalyticsSettings settings_;
  std::thread worker_;
};

}  // namespace zv
