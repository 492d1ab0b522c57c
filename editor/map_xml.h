#pragma once
// The generator's parameter records, one per stage above 100, read from "map.xml".
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct MapXML_Schema {
  int Stage = 0;
  int LineCount = 0;
  int StartHp = 0;
  int StartHpBonus = 0;
  int Blank = 0;
  int Default = 0;
  int Triangle = 0;
  int Item = 0;
  int BrickItem = 0;
  int DefaultHpBonus = 0;
  int DefaultFix = 0;
  int TriangleFix = 0;
  int Total = 0;

  MapXML_Schema() = default;
  MapXML_Schema(int stage, int line_count, int start_hp, int start_hp_bonus, int blank,
                int default_, int triangle, int item, int brick_item, int default_hp_bonus,
                int default_fix, int triangle_fix, int total)
      : Stage(stage),
        LineCount(line_count),
        StartHp(start_hp),
        StartHpBonus(start_hp_bonus),
        Blank(blank),
        Default(default_),
        Triangle(triangle),
        Item(item),
        BrickItem(brick_item),
        DefaultHpBonus(default_hp_bonus),
        DefaultFix(default_fix),
        TriangleFix(triangle_fix),
        Total(total) {}
  bool operator==(const MapXML_Schema&) const = default;
};

// Largest stage height the generator accepts; a taller record is clamped.
constexpr int kMaxGeneratedLines = 400;

// Brings a record's budgets within reach: no negative counts, at least one row, a Total that
// fits the rows, NM pieces that fit rows 1 to 3 and pieces that fit the Total. Returns one
// message per change, each naming the stage; none for a record that could be met as it was.
std::vector<std::string> ClampBudgets(MapXML_Schema& record);

struct MapXmlLoadResult {
  bool ok = true;
  std::string error;  // "<file>:<line>: <what>" when the load ended early
};

class MapXmlParams {
 public:
  // Reads the parameter file and appends one record per accepted stage element. On an error
  // the records read before it stay and the message is returned for the caller to report. Records
  // with impossible budgets are clamped and reported (see clamp_reports).
  MapXmlLoadResult XMLLoad(const std::filesystem::path& path);
  MapXmlLoadResult LoadText(std::string_view text, std::string_view file_label);

  // Appends a record made in code, as it is (no clamping).
  void AddRecord(const MapXML_Schema& record);

  // The first record of a stage, or none.
  const MapXML_Schema* Find(int stage) const;

  std::vector<MapXML_Schema> xml_sample;
  std::vector<std::string> clamp_reports;

 private:
  std::unordered_map<int, size_t> first_index_;
};

// A whole decimal integer with an optional sign and white space around it.
bool ReadXmlInteger(std::string_view text, int& value);
