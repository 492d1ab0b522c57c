#pragma once
// The customer-service requests: a new customer-service id for this installation, and the
// rewards the staff keep for it. Both are blocking POSTs on the main thread, bounded by the
// client's time-out (3 s for the whole exchange).
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "online/cs_records.h"
#include "online/cs_settings.h"

class BillingMgr : public Singleton<BillingMgr> {
 public:
  static constexpr const char* kCsNameCreatePath = "/request/csNameCreate";
  static constexpr const char* kCsRewardPath = "/request/csReward";
  static constexpr const char* kContentType = "text/json";

  void Awake() override;

  // Asks for an id; on success a well-formed id is stored in Account.m_userid and saved at once.
  void CsNameCreate();
  // The rewards kept for Account.m_userid, in order, or none when the request fails, the
  // server reports an error or there is nothing to give. Without a well-formed id nothing is
  // sent.
  std::optional<std::vector<TypeValueObj>> CheckAndGetReward();

 private:
  // The reply body, or none when the exchange did not complete.
  std::optional<std::string> Post(const CsSettings& settings, const char* path,
                                  const std::string& body);
};
