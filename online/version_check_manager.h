#pragma once
// The scene "Start_VersionCheck": measures the safe-area correction, takes the device country
// for the ranking requests, picks a display language for its own message line and asks the
// ranking server whether this version may play. Without a network, or for any answer but
// "too old", it goes on to "Start_gdpr"; a version too old gets a one-button popup that opens
// the store page and quits.
#include <string>

#include "platform/engine/component.h"

namespace zv {
class Label;
class Node;
}  // namespace zv

class VersionCheckManager : public zv::Component {
 public:
  static constexpr const char* kMessagePath = "UI Root/Message";
  static constexpr const char* kPopupPath = "UI Root/OnePopup";
  static constexpr const char* kPopupButtonPath = "UI Root/OnePopup/Button";
  static constexpr const char* kNextScene = "Start_gdpr";
  // Longest wait for the verdict, in real seconds. The exchange has its own limits (5 s for
  // the connection, 5 s for the reply, then a short settle); this one only guards the scene
  // against a verdict that never comes.
  static constexpr double kVerdictWait = 12.0;
  static constexpr float kPollSeconds = 0.1f;

  zv::Ref<zv::Node> m_OnePopup;
  zv::Ref<zv::Label> m_LoadingLabel;
  float m_LoadingTotalSec = 0.0f;
  std::string loading_message = "rank16";

  void Start() override;
  void Update() override;

  void Calculate_SafeArea();
  void CheckLanguage();
  zv::Routine SceneToGame();
  zv::Routine SceneToGame2();
  void StartNext();
  void ClickBtn();

  // The message line for `seconds` of the dot cycle.
  static std::string MessageWithDots(const std::string& text, float seconds);

 private:
  // The scene's nodes, once the whole tree exists.
  void BindNodes();
  bool leaving_ = false;
};
