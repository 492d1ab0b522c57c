#pragma once
// An on/off switch: a click flips it; toggles of one group (group > 0) act as radio buttons.
// The checkmark node (a path under the toggle) is shown while it is on.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"

namespace zv {

class Toggle : public PressTarget {
 public:
  bool value = false;
  int group = 0;
  bool option_can_be_none = false;  // a group toggle may be switched off by a click
  std::string checkmark;            // child path
  std::vector<std::function<void(bool value)>> on_change;

  void Deserialize(FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Sets the value; `notify` calls on_change. Turning a group toggle on turns the rest off.
  void Set(bool on, bool notify = true);

 protected:
  void OnClicked() override;

 private:
  void ShowCheckmark();
};

}  // namespace zv
