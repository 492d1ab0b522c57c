/*
 * Maps layer names to indices 0 to 31 and to one-bit masks, such as 1 << 5 = 32 for "UI"; an
 * unknown name gives mask 0.
 */
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace zv {

// 32 named layers; masks are bit sets of layer indices.
class Layers {
 public:
  Layers() {
    names_[0] = "Default";
    names_[5] = "UI";
  }
  void Define(int index, std::string name) {
    if (index >= 0 && index < 32) names_[index] = std::move(name);
  }
  int NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i) {
      // Unnamed slots are skipped, so an empty name finds nothing; of duplicates, the lowest index
      // wins.
      if (!names_[i].empty() && names_[i] == name) return i;
    }
    return -1;
  }
  const std::string& LayerToName(int index) const { return names_.at(index & 31); }
  uint32_t GetMask(std::string_view name) const {
    int i = NameToLayer(name);
    return i < 0 ? 0u : (1u << i);
  }

 private:
  std::array<std::string, 32> names_;
};

}  // namespace zv
