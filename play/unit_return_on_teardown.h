#pragma once
// A scene ends children first: the board's units would go with it before the controller hears
// of it. This component sits on the controller node's first child, which is torn down before
// the board, and has the controller give every unit back to its pool while the board still
// stands, however the scene was left (a load requested late in a frame, or a switch at once).
#include "platform/engine/component.h"
#include "platform/engine/object_ref.h"

class Game;

class UnitReturnOnTeardown : public zv::Component {
 public:
  zv::Ref<Game> game;
  void OnDestroy() override;
};
