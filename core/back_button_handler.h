#pragma once
// The device back key closes the top panel, unless that panel ignores the key or answers it
// itself; with no panel open the key is left to the scene.
#include "platform/engine/component.h"

class BackButtonHandler : public zv::Component {
 public:
  void Awake() override;
  void Update() override;
};
