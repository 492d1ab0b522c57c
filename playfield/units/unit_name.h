#pragma once
// Pooled copies carry their template's name followed by "(Clone)"; units that learn which
// template they are from their name compare the name without that ending.
#include <string_view>

constexpr std::string_view kCloneSuffix = "(Clone)";

constexpr std::string_view TemplateNameOf(std::string_view node_name) {
  if (node_name.ends_with(kCloneSuffix)) node_name.remove_suffix(kCloneSuffix.size());
  while (!node_name.empty() && node_name.back() == ' ') node_name.remove_suffix(1);
  return node_name;
}
