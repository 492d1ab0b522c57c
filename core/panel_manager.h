#pragma once
// The stack of open panels; its top has the focus.
#include <vector>

#include "core/singleton.h"

class Panel;

class PanelManager : public Singleton<PanelManager> {
 public:
  std::vector<zv::Ref<Panel>> panels;  // bottom first

  void Awake() override;

  void Push(Panel* panel);
  // Takes `panel` off the stack wherever it is (the top gives the focus to the one below);
  // null pops the top. Returns the removed panel, or null when it was not on the stack.
  Panel* Pop(Panel* panel);
  Panel* Peek();
  // ApplyLanguage on every stacked panel, top first.
  void ApplyLanguage();
  size_t size() const { return panels.size(); }

 private:
  void DropDead();
};
