#pragma once
// The warning banner (template "Warning"): shows a ranking warning text by its number and
// plays the banner's "WarningRuby" animation from the start.
#include "core/panel.h"

namespace zv {
class Animation;
class Localize;
}  // namespace zv

class WarningPanel : public Panel {
 public:
  zv::Localize* bodytext_local = nullptr;
  zv::Animation* warning_ani = nullptr;

  void Awake() override;
  void Start() override {}
  void Open(int _opentype);
  using Panel::Open;

  zv::Routine PlayWarnNeedRuby(int _opentype);
};
