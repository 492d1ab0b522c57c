#pragma once
#include <string>

#include "platform/ui/widget.h"

namespace zv {

// A picture by name (resources/sprites/<name>.svg).
class Sprite : public Widget {
 public:
  std::string sprite_name;
  void Deserialize(FieldReader& f) override;
  void Draw(DrawContext& ctx, const UiRoot& root) override;
};

}  // namespace zv
