/*
 * Builds a mailto link from the configured address, a fixed subject and a localised body, and
 * passes it to the system to open. MailLink returns an empty string for an address that
 * IsPlainAddress refuses, which OnClickEvent takes as its sign to log and stop.
 */
#include "online/email_button.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "online/cs_settings.h"
#include "platform/os/os_services.h"
#include "platform/ui/localization.h"

std::string EmailButton::EscapeURL(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string form;
  // Unsigned, because bytes above 127 would otherwise be negative and c >> 4 would index outside
  // kHex. The bytes C3 A9 become "%C3%A9".
  for (unsigned char c : url) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '*';
    if (plain) {
      form += static_cast<char>(c);
    } else if (c == ' ') {
      form += '+';
    } else {
      form += '%';
      form += kHex[c >> 4];
      form += kHex[c & 15];
    }
  }
  std::string out;
  // A plus sign from the input is already "%2B" here, so any "+" left stands for a space: "a+b c"
  // becomes "a%2Bb%20c".
  for (char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
  return out;
}

bool EmailButton::IsPlainAddress(std::string_view address) {
  // There must be exactly one "@", with something on both sides.
  const size_t at = address.find('@');
  if (address.size() > 254 || at == 0 || at == std::string_view::npos || at + 1 >= address.size() ||
      address.find('@', at + 1) != std::string_view::npos)
    return false;
  return std::all_of(address.begin(), address.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_' || c == '+' || c == '@';
  });
}

std::string EmailButton::MailLink(std::string_view address, std::string_view subject,
                                  std::string_view body) {
  if (!IsPlainAddress(address)) return {};
  return "mailto:" + std::string(address) + "?subject=" + EscapeURL(subject) +
         "&body=" + EscapeURL(body);
}

void EmailButton::OnClickEvent() {
  const std::string address = LoadSupportAddress();
  const std::string link = MailLink(address, kSubject, zv::Localization::Get("maildetail"));
  if (link.empty()) {
    spdlog::warn("support mail: the support address setting is not a mail address");
    return;
  }
  zv::OsServices::Current().OpenUrl(link);
}
