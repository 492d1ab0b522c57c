#pragma once
// The few widgets the stand-ins draw their own screens with (test adverts, the games
// service's lists, the consent form): a root over the game, boxes, texts and a button, made in
// code.
#include <functional>
#include <string>

#include "platform/render/renderer.h"

namespace zv {

class Button;
class Engine;
class Label;
class Node;
class Sprite;
class UiRoot;

// A root on the persistent scene whose screen is drawn in `sorting_order`, over the game's own.
UiRoot* AddOverlayRoot(Engine& engine, const std::string& name, int sorting_order);
// A box over the whole screen that takes every press meant for what lies beneath.
Sprite* AddCover(Node* parent, Color color);

Sprite* AddBox(Node* parent, const std::string& name, float width, float height, Color color,
               float y = 0.0f);
Label* AddText(Node* parent, const std::string& name, const std::string& text, float y, int size,
               float width = 640.0f);
// A box with a centred label at (x, y) that runs `on_click`.
Button* AddButton(Node* parent, const std::string& name, const std::string& text, float x, float y,
                  float width, float height, Color color, std::function<void()> on_click);

}  // namespace zv
