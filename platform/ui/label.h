#pragma once
#include <string>

#include "platform/ui/widget.h"

namespace zv {

enum class TextAlign { Left, Center, Right };

// One line of text, placed inside the widget rectangle by its alignment.
class Label : public Widget {
 public:
  std::string text;
  int font_size = 32;
  TextAlign align = TextAlign::Center;

  void Deserialize(FieldReader& f) override;
  void Draw(DrawContext& ctx, const UiRoot& root) override;
};

}  // namespace zv
