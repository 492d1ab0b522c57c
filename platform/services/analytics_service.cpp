/*
 * Writes events, the user id and consent as JSON lines to a trace, and answers the start-up check
 * from a worker thread after a wait. The logging calls write at once and do not wait for that
 * check.
 */
#include "platform/services/analytics_service.h"

#include <chrono>

#include "platform/services/trace_file.h"

namespace zv {

AnalyticsService::AnalyticsService(AnalyticsSettings settings) : settings_(std::move(settings)) {}

AnalyticsService::~AnalyticsService() {
  if (worker_.joinable()) worker_.join();
}

void AnalyticsService::CheckAndFixDependencies(std::function<void(Status)> answer) {
  // Assigning to a thread that is still joinable would end the program, so a second check first
  // waits for the earlier one to answer.
  if (worker_.joinable()) worker_.join();
  const Status status = settings_.available ? Status::Available : Status::Unavailable;
  const int wait_ms = settings_.answer_after_ms;
  // The thread works on its own copies and touches no member.
  worker_ = std::thread([answer = std::move(answer), status, wait_ms] {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    if (answer) answer(status);
  });
}

void AnalyticsService::LogEvent(const std::string& name) {
  AppendJsonLine(settings_.trace, {{"event", name}});
}

void AnalyticsService::LogEvent(const std::string& name, const std::string& parameter,
                                const std::string& value) {
  AppendJsonLine(settings_.trace, {{"event", name}, {"params", {{parameter, value}}}});
}

void AnalyticsService::SetUserId(const std::string& id) {
  AppendJsonLine(settings_.trace, {{"user_id", id}});
}

void AnalyticsService::SetConsent(const std::map<std::string, bool>& granted) {
  nlohmann::json consent = nlohmann::json::object();
  for (const auto& [kind, on] : granted) consent[kind] = on ? "granted" : "denied";
  AppendJsonLine(settings_.trace, {{"consent", consent}});
}

}  // namespace zv
