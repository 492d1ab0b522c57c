#pragma once
// The icon of the one-time brick-pass introduction: it flies along a curve from where it is
// shown to the pause button, shrinking, and bumps the button when it gets there.
#include "platform/engine/component.h"

class PassNaviEffect : public zv::Component {
 public:
  zv::Ref<zv::Node> iconTS;    // node of the icon's scale tween
  zv::Ref<zv::Node> iconTran;  // the icon
  bool isStart = false;
  float time = 0.0f;
  float duration = 0.0f;
  float speed = 0.0f;
  zv::Vec3 startPosVec, targetPos, firstDestinationPos, moveDown, correctionVecX;

  void Awake() override;
  void Update() override;
  // Starts the flight from a world position.
  void SetStart(zv::Vec3 moveCountPos);

 private:
  void Close();
};
