#pragma once
// The support mail: opens the player's mail program with a message to the support address,
// its subject and a body in the interface language, through the open-URL seam.
#include <string>
#include <string_view>

class EmailButton {
 public:
  static constexpr const char* kSubject = "[AOS] Zentrovalle - Bug Report / Other Inquiries";

  void OnClickEvent();
  // "mailto:<address>?subject=<subject>&body=<body>", both escaped; empty when the address is
  // not a plain mail address (nothing that could add a header or a second recipient).
  static std::string MailLink(std::string_view address, std::string_view subject,
                              std::string_view body);
  // The form encoding of a URL query on the UTF-8 bytes, with every "+" then written "%20":
  // letters, digits and "-_.*" stay, everything else is %XX.
  static std::string EscapeURL(std::string_view url);
  static bool IsPlainAddress(std::string_view address);
};
