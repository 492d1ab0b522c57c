#pragma once
// The picture of a ranking flag number: "flag_<n>" for the numbers that have one (0 to 193 and
// 255, the flag of no country); any other number, as a server may send, shows 255.
#include <string>

namespace flag_pictures {

inline constexpr int kNoFlag = 255;
inline constexpr int kLastPicture = 193;

inline int ShownFlag(int flag) {
  return (flag >= 0 && flag <= kLastPicture) || flag == kNoFlag ? flag : kNoFlag;
}

inline std::string SpriteName(int flag) {
  return "flag_" + std::to_string(ShownFlag(flag));
}

}  // namespace flag_pictures
