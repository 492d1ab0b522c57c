#pragma once
// Draws every UI root of the live scenes in panel order and delivers pointer presses to the
// topmost press target under the pointer (the last one drawn there, inside its clip). A press
// inside a scroll view also drives the view; once the pointer has dragged it, the pressed
// row gets its release without a click. Typing goes to the focused text field.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/fonts.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_atlas.h"

namespace zv {

class PressTarget;
class ScrollView;
class TextInput;
class UiRoot;
class Widget;

struct DrawItem {
  Widget* widget;
  UiRoot* root;
};

class UiSystem : public FrameRenderer {
 public:
  // renderer may be null (no drawing, presses still work through the reference geometry).
  UiSystem(Engine& engine, Renderer* renderer);
  ~UiSystem() override;

  void RenderFrame() override;
  // Active roots in draw order, and their widgets in draw order.
  void CollectRoots(std::vector<UiRoot*>& out) const;
  void CollectDrawOrder(std::vector<DrawItem>& out) const;
  // The topmost press target at a reference point, or null.
  PressTarget* HitTest(Vec2 reference_point) const;

  // The one text field that takes typing (TextInput calls these as it gains and loses focus).
  void SetFocus(TextInput* input);
  void ReleaseFocus(TextInput* input);
  TextInput* focused_input() const { return focused_.get(); }

  Color clear_color{0.05f, 0.06f, 0.1f, 1.0f};
  SpriteAtlas* sprites() { return sprites_.get(); }
  Renderer* renderer() const { return renderer_; }
  Fonts* fonts() { return fonts_.get(); }
  static UiSystem* current() { return current_; }

 private:
  void DeliverInput();
  void DeliverTyping();

  static UiSystem* current_;
  UiSystem* previous_ = nullptr;
  Engine& engine_;
  Renderer* renderer_;
  std::unique_ptr<SpriteAtlas> sprites_;
  std::unique_ptr<Fonts> fonts_;
  Ref<PressTarget> pressed_;
  Ref<ScrollView> scroll_;
  Ref<TextInput> focused_;
  bool press_cancelled_ = false;
  Vec2 last_position_;
  int input_hook_ = 0;
  uint64_t releases_seen_ = 0;
};

// Registers the UI component types by their template names.
void RegisterUiComponents(ComponentTypes& types);

}  // namespace zv
