#pragma once
#include <string>

#include "platform/ui/widget.h"

namespace zv {

struct SpriteImage;

enum class SpriteType { Simple, Sliced, Filled };
enum class FillDirection { Horizontal, Vertical };

// A picture by name (resources/sprites/<name>.svg). Sliced sprites keep their border (in the
// picture's own units: left, bottom, right, top) unstretched, so one frame picture serves
// panels of any size; filled sprites show a part of the picture (gauges).
class Sprite : public Widget {
 public:
  std::string sprite_name;
  SpriteType type = SpriteType::Simple;
  float border[4] = {0, 0, 0, 0};  // left, bottom, right, top
  float fill_amount = 1.0f;
  FillDirection fill_direction = FillDirection::Horizontal;
  bool fill_invert = false;  // fill from the right (or top)
  bool flip_x = false;
  bool flip_y = false;

  void Deserialize(FieldReader& f) override;
  void Draw(DrawContext& ctx, const UiRoot& root) override;
  // Sets width and height to the picture's natural size.
  void MakePixelPerfect(SpriteAtlas& sprites);

 private:
  void DrawWhole(DrawContext& ctx, const SpriteImage& image, Vec2 center, Vec2 size, Color c);
};

}  // namespace zv
