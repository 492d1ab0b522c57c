/*
 * Reads the customer-service settings from the running app's configuration. LoadCsSettings starts
 * from the defaults and overwrites a member only when the configured value passes its test, so a
 * bad server does not affect the package name; timeout_ms keeps its default.
 */
#include "online/cs_settings.h"

#include <spdlog/spdlog.h>

#include "core/app_context.h"
#include "platform/net/http_client.h"
#include "platform/os/config.h"

CsSettings LoadCsSettings() {
  CsSettings s;
  AppContext* context = AppContext::current();
  if (context == nullptr) return s;
  const zv::Config& config = context->config();

  std::string server = config.GetString(std::string(cs_defaults::kServerKey));
  while (!server.empty() && server.back() == '/') server.pop_back();
  const size_t authority = server.find("://");
  const bool plain = authority != std::string::npos &&
                     server.find_first_of("/?#", authority + 3) == std::string::npos;
  if (!plain || !zv::HttpClient::IsUsableUrl(server)) {
    spdlog::warn("customer service: setting {} is not an http or https server address; using {}",
                 cs_defaults::kServerKey, cs_defaults::kServer);
  } else {
    s.server = server;
  }

  const std::string& package = config.GetString(std::string(cs_defaults::kPackageNameKey));
  if (package.empty()) {
    spdlog::warn("customer service: setting {} is empty; using {}", cs_defaults::kPackageNameKey,
                 cs_defaults::kPackageName);
  } else {
    s.package_name = package;
  }
  return s;
}

// The text is returned as configured; EmailButton::MailLink tests its form.
std::string LoadSupportAddress() {
  AppContext* context = AppContext::current();
  if (context == nullptr) return std::string(cs_defaults::kSupportAddress);
  return context->config().GetString(std::string(cs_defaults::kSupportAddressKey));
}
