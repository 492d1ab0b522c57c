/*
 * Fills the achievement table from its CSV resource. Loading prepares an empty table, fetches the
 * deciphered text through CsvReader and turns each data line into one record stored under its
 * index. Resources come from the object's own pointer if set, otherwise from the running engine.
 * ReadAchievementText needs no resources, so text from elsewhere can be fed in directly.
 */
#include "core/db_mgr.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "core/csv_reader.h"

namespace {

// The whole cell must be a number that fits an int: " 12 " is accepted, while "12.5", "+5" and an
// empty cell are not.
std::optional<int> ParseInt(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Names must match exactly, including case.
std::optional<AchievementType> ParseType(std::string_view name) {
  if (name == "StageClear") return AchievementType::StageClear;
  if (name == "StageFail") return AchievementType::StageFail;
  if (name == "CollectStar") return AchievementType::CollectStar;
  if (name == "StageContinue") return AchievementType::StageContinue;
  if (name == "UseItem") return AchievementType::UseItem;
  return std::nullopt;
}

}  // namespace

bool DBAll::Initialize() {
  if (!Db) Db.emplace();
  (*Db)[std::type_index(typeid(DBAchievement))];
  return true;
}

void DBMgr::Awake() {
  if (node() != nullptr) node()->MarkPersistent();
}

void DBMgr::Initialize() {
  // After loading, the records are kept. Before that, each call starts from an empty table and
  // drops rows read so far.
  if (IsInitialize) return;
  m_All = DBAll();
  m_All.Initialize();
}

bool DBMgr::LoadDataBase() {
  if (IsInitialize) return true;
  // Keeps a table that was already prepared instead of clearing it.
  if (!m_All.Db) Initialize();
  ReadAchievement();
  IsInitialize = true;
  return true;
}

bool DBMgr::ReadAchievement() {
  const zv::Resources* resources = resources_;
  if (resources == nullptr && zv::Engine::current_or_null() != nullptr)
    resources = &zv::Engine::current().resources();
  if (resources == nullptr) {
    spdlog::error("DBMgr: no resources to read {} from", kAchievementFile);
    return false;
  }
  auto text = CsvReader::Read(kAchievementFile, *resources);
  if (!text) return false;
  return ReadAchievementText(*text);
}

bool DBMgr::ReadAchievementText(std::string_view text) {
  if (!m_All.Db) m_All.Initialize();
  DBRecords& records = (*m_All.Db)[std::type_index(typeid(DBAchievement))];
  const auto lines = CsvReader::SplitLines(text);
  // A header with no line after it holds no data.
  if (lines.size() <= 1) return false;
  // Header names are not read; columns go by position, and cells beyond the header's width are
  // ignored.
  const size_t header_cells = CsvReader::SplitCells(lines[0]).size();

  // Values carry over from row to row, so a short line repeats the previous row's cells.
  int index = 0;
  int reward = 0;
  AchievementType type = AchievementType::None;
  int count = 0;
  for (size_t n = 1; n < lines.size(); ++n) {
    const auto cells = CsvReader::SplitCells(lines[n]);
    // Skips blank lines, such as the one after a final line break.
    if (cells.empty() || cells[0].empty()) continue;
    bool row_ok = true;
    for (size_t j = 0; j < header_cells && j < cells.size(); ++j) {
      const std::string cell = CsvReader::CleanCell(cells[j]);
      if (j == 2) {
        if (auto parsed = ParseType(cell)) {
          type = *parsed;
        } else {
          spdlog::error("Error ReadAchievement");
        }
      } else if (j == 0 || j == 1 || j == 3) {
        auto value = ParseInt(cell);
        if (!value) {
          spdlog::error("DBMgr: {} line {}: cell {} is not a whole number; row skipped",
                        kAchievementFile, n + 1, j + 1);
          row_ok = false;
          break;
        }
        (j == 0 ? index : j == 1 ? reward : count) = *value;
      }
    }
    if (!row_ok) continue;
    // The null is a placeholder, so a record is built only when the index is new. Rows from an
    // earlier call count as well, since the table is not cleared here.
    auto [it, added] = records.try_emplace(index, nullptr);
    if (!added) {
      spdlog::error("DBMgr: {} line {}: index {} already exists; the first row stays",
                    kAchievementFile, n + 1, index);
      continue;
    }
    it->second = std::make_unique<DBAchievement>(index, reward, type, count);
  }
  return true;
}
