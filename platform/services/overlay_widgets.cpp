/*
 * Builds overlay screens in code as nodes under one root. AddOverlayRoot makes the root; the other
 * functions hang a child node on the parent they are given and return its main component, so the
 * caller can adjust it further. AddCover and AddButton start from AddBox, and AddButton puts its
 * caption on with AddText.
 */
#include "platform/services/overlay_widgets.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace zv {

UiRoot* AddOverlayRoot(Engine& engine, const std::string& name, int sorting_order) {
  Node* node = engine.scenes().persistent().CreateRoot(name);
  auto* root = node->AddComponent<UiRoot>();
  root->use_sorting_order = true;
  root->sorting_order = sorting_order;
  return root;
}

Sprite* AddCover(Node* parent, Color color) {
  Sprite* cover = AddBox(parent, "Cover", 720.0f, 1280.0f, color);
  cover->node()->AddComponent<PressTarget>();
  return cover;
}

Sprite* AddBox(Node* parent, const std::string& name, float width, float height, Color color,
               float y) {
  Node* n = parent->CreateChild(name);
  n->set_local_position({0.0f, y, 0.0f});
  auto* box = n->AddComponent<Sprite>();
  box->sprite_name = "ui_white";
  box->width = width;
  box->height = height;
  box->color = color;
  return box;
}

Label* AddText(Node* parent, const std::string& name, const std::string& text, float y, int size,
               float width) {
  Node* n = parent->CreateChild(name);
  n->set_local_position({0.0f, y, 0.0f});
  auto* label = n->AddComponent<Label>();
  label->text = text;
  label->width = width;
  // The height follows the font size: 30 gives 48.
  label->height = static_cast<float>(size) * 1.6f;
  label->font_size = size;
  label->depth = 2;
  return label;
}

Button* AddButton(Node* parent, const std::string& name, const std::string& text, float x, float y,
                  float width, float height, Color color, std::function<void()> on_click) {
  Sprite* box = AddBox(parent, name, width, height, color);
  Node* node = box->node();
  // AddBox leaves x at 0, so the position is set again here with both coordinates.
  node->set_local_position({x, y, 0.0f});
  box->depth = 3;
  auto* button = node->AddComponent<Button>();
  button->on_click.push_back(std::move(on_click));
  // A height of 96 gives 38.4, cut to a font size of 38. AddText sets depth 2, below the box at 3,
  // so the caption is raised to 4.
  AddText(node, "Label", text, 0.0f, static_cast<int>(height * 0.4f), width)->depth = 4;
  return button;
}

}  // namespace zv
