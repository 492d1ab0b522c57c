/*
 * Builds each customer-service request, posts it to the configured server and accepts the reply
 * only if it parses and its result is 0. The settings are loaded anew for each request.
 * CsNameCreate obtains the id that CheckAndGetReward later sends, and both test it with the same
 * check.
 */
#include "online/billing_mgr.h"

#include <spdlog/spdlog.h>

#include "core/account.h"
#include "core/save_data_utility.h"
#include "platform/net/http_client.h"

void BillingMgr::Awake() {
  node()->MarkPersistent();
}

// None means that no complete answer came. A reply with an error status is still returned, so
// callers must judge the body themselves.
std::optional<std::string> BillingMgr::Post(const CsSettings& settings, const char* path,
                                            const std::string& body) {
  zv::HttpSettings http;
  http.timeout_ms = settings.timeout_ms;
  http.max_body_bytes = cs_records::kMaxReplyBytes;
  const zv::HttpResponse reply =
      zv::HttpClient(http).Post(settings.server + path, kContentType, body);
  if (!reply.completed()) {
    spdlog::warn("customer service: {} failed: {}", path, reply.message);
    return std::nullopt;
  }
  // An error status still carries the server's answer.
  if (reply.status != 200) spdlog::info("customer service: {} answered {}", path, reply.status);
  return reply.body;
}

void BillingMgr::CsNameCreate() {
  const CsSettings settings = LoadCsSettings();
  const auto body =
      Post(settings, kCsNameCreatePath, cs_records::RequestCsNameCreate(settings.package_name));
  if (!body) return;
  const auto reply = cs_records::ParseCsNameCreate(*body);
  if (!reply || reply->result != 0) return;
  // The form is tested before storing, so a malformed id neither replaces the present one nor
  // reaches the save.
  if (!cs_records::IsValidCsName(reply->csName)) {
    spdlog::warn("customer service: the id the server sent is not of the expected form; not kept");
    return;
  }
  Account::Instance()->m_userid = reply->csName;
  SaveDataUtility::Save();
}

std::optional<std::vector<TypeValueObj>> BillingMgr::CheckAndGetReward() {
  const std::string id = Account::Instance()->m_userid;
  if (!cs_records::IsValidCsName(id)) {
    spdlog::warn("customer service: no usable customer-service id; no reward request sent");
    return std::nullopt;
  }
  const CsSettings settings = LoadCsSettings();
  const auto body =
      Post(settings, kCsRewardPath, cs_records::RequestCsReward(settings.package_name, id));
  if (!body) return std::nullopt;
  auto reply = cs_records::ParseCsReward(*body);
  // An empty list counts as none, so a caller that gets a vector can rely on at least one reward.
  if (!reply || reply->result != 0 || reply->rewards.empty()) return std::nullopt;
  return std::move(reply->rewards);
}
