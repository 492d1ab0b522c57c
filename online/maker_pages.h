#pragma once
// The maker's web pages the boot road links to (terms, privacy): one configured web address,
// the path "/" and a query naming the page.
#include <string>
#include <string_view>

namespace maker_pages {

inline constexpr std::string_view kWebKey = "maker_web_url";
inline constexpr std::string_view kWebDefault = "https://zentrovalle.example.org";

// The configured address + "/" + `query` (for example "?detail=gdpr_a").
std::string Page(std::string_view query);

}  // namespace maker_pages
