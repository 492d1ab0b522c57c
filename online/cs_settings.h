#pragma once
// Where the customer-service server is and the package name the requests carry, from the
// running configuration.
#include <string>
#include <string_view>

namespace cs_defaults {

inline constexpr std::string_view kServerKey = "cs_server";
inline constexpr std::string_view kServer = "http://127.0.0.1:3000";
inline constexpr std::string_view kPackageNameKey = "package_name";
inline constexpr std::string_view kPackageName = "org.zentrovalle.game";
inline constexpr std::string_view kSupportAddressKey = "support_email";
inline constexpr std::string_view kSupportAddress = "support@zentrovalle.example";

}  // namespace cs_defaults

struct CsSettings {
  std::string server{cs_defaults::kServer};  // "http(s)://host[:port]", no path
  std::string package_name{cs_defaults::kPackageName};
  long timeout_ms = 3000;
};

// The settings of the running app (AppContext), or the defaults when there is none. A server
// that is not an http or https address of a host (a path, a user or anything else in it) is
// reported and replaced by the default; so is an empty package name.
CsSettings LoadCsSettings();

// The support mail's address from the running configuration (the default without one).
std::string LoadSupportAddress();
