#pragma once
// Loads an enciphered table resource of the "DataBase/" folder and splits CSV text: lines at
// CR LF, LF CR, LF or CR; cells at commas outside double quotes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {
class Resources;
}

class CsvReader {
 public:
  // "Achievement_Bricks.csv" reads "DataBase/Achievement_Bricks.txt" and deciphers it; none
  // when the resource is missing or does not decipher.
  static std::optional<std::string> Read(std::string_view file, const zv::Resources& resources);

  static std::vector<std::string_view> SplitLines(std::string_view text);
  // A comma separates cells when an even number of double quotes follows it on the line.
  static std::vector<std::string_view> SplitCells(std::string_view line);
  // Double quotes trimmed at both ends, every backslash removed.
  static std::string CleanCell(std::string_view cell);
};
