#pragma once
// The scene "Start_gdpr": starts the games-service sign-in, asks for the notification
// permission, waits for the advertising consent step, makes sure a ranking flag is set and
// loads the boot scene "Start". The back key quits.
#include <string>

#include "platform/engine/component.h"

class GDPRManager : public zv::Component {
 public:
  static constexpr const char* kNextScene = "Start";

  void Start() override;
  void Update() override;

  void StartNext();
  void OnTermsDefault();
  void OpenLink_policy_gdpr();
  void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
  void PermissionCallbacks_PermissionDenied(const std::string& permissionName);

 private:
  zv::Routine WaitForConsent();
  bool leaving_ = false;
};
