#pragma once
// A vertical scroll bar: a value from 0 (top) to 1 (bottom) that a drag along the bar moves,
// by the drag's share of the track. Whoever shows the thumb and the content listens to
// on_change; SetValue moves it from code.
#include <functional>
#include <vector>

#include "platform/ui/button.h"

namespace zv {

class ScrollBar : public PressTarget {
 public:
  float value = 0.0f;
  float track_length = 300.0f;  // reference units a drag covers from 0 to 1
  std::vector<std::function<void(float value)>> on_change;

  void Deserialize(FieldReader& f) override;
  void Awake() override;
  // Clamps to [0, 1]; `notify` calls on_change when the value moved.
  void SetValue(float v, bool notify = true);

 private:
  void OnDragged(Vec2 delta);
  bool hooked_ = false;
};

}  // namespace zv
