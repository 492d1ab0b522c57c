#pragma once
// Sharing, in its desktop form: the text goes to the clipboard and a short notice says so
// (a desktop has no share sheet). The title names the share and is not part of the text.
#include <string>

class SharingButton {
 public:
  static constexpr const char* kChooserTitle = "Share Via";
  // How long the notice stays, in real seconds.
  static constexpr float kToastSeconds = 2.0f;

  void ShareAndroidText(const std::string& title, const std::string& obj);
  void shareText(const std::string& title, const std::string& text) {
    ShareAndroidText(title, text);
  }
  void OnClickButton();
};
