#pragma once
// A blur behind a UI sprite. The 2D renderer has no screen-blur material, so the sprite draws
// as it is; the settings are kept for a renderer that has one.
#include "platform/engine/component.h"

class GrabPass : public zv::Component {
 public:
  float Distortion = 1.25f;
  zv::Color color{1.0f, 1.0f, 1.0f, 1.0f};

  void Deserialize(zv::FieldReader& f) override;
};
