/*
 * Builds the settings from the defaults and lets each well-formed configured value replace its own
 * field. The three checks are independent, so a bad port does not discard a good host.
 */
#include "online/ranking_settings.h"

#include <spdlog/spdlog.h>

#include "core/app_context.h"
#include "online/ranking_defaults.h"
#include "platform/os/config.h"

RankingSettings LoadRankingSettings() {
  RankingSettings s{std::string(ranking_defaults::kHost), ranking_defaults::kPort,
                    std::string(ranking_defaults::kKey)};
  AppContext* context = AppContext::current();
  if (context == nullptr) return s;
  const zv::Config& config = context->config();

  const std::string& host = config.GetString(std::string(ranking_defaults::kHostKey));
  // 253 characters is the longest host name DNS allows in text form.
  if (host.empty() || host.size() > 253) {
    spdlog::warn("ranking: setting {} is not a host name; using {}", ranking_defaults::kHostKey,
                 ranking_defaults::kHost);
  } else {
    s.host = host;
  }

  // Kept wide until the range is checked: cast straight to uint16_t, 65537 would pass as port 1.
  const long long port = config.GetInt(std::string(ranking_defaults::kPortKey));
  if (port < 1 || port > 65535) {
    spdlog::warn("ranking: setting {} = {} is not a UDP port; using {}", ranking_defaults::kPortKey,
                 port, ranking_defaults::kPort);
  } else {
    s.port = static_cast<uint16_t>(port);
  }

  const std::string& key = config.GetString(std::string(ranking_defaults::kKeyKey));
  if (!ranking_defaults::IsWellFormedKey(key)) {
    // Unlike the port's warning, this one leaves out the value, since the key must not reach the
    // log.
    spdlog::warn("ranking: setting {} is not five lowercase letters; using the default key",
                 ranking_defaults::kKeyKey);
  } else {
    s.key = key;
  }
  return s;
}
