/*
 * Reads a table resource as plain text and cuts it up in three steps: text to lines, line to
 * cells, cell to clean value. Lines and cells are views into the caller's text, which must outlive
 * them; only a cleaned cell is a copy.
 */
#include "core/csv_reader.h"

#include <spdlog/spdlog.h>

#include "core/cryptography.h"
#include "platform/engine/resources.h"

std::optional<std::string> CsvReader::Read(std::string_view file, const zv::Resources& resources) {
  // Cuts at the first dot; a name without one is used whole.
  const std::string name = "DataBase/" + std::string(file.substr(0, file.find('.'))) + ".txt";
  std::string error;
  auto text = resources.ReadText(name, &error);
  if (!text) {
    spdlog::error("CsvReader: resource {}", error.empty() ? name + " not found" : error);
    return std::nullopt;
  }
  auto plain = Cryptography::DecryptAES256(*text);
  if (!plain)
    spdlog::error("CsvReader: resource {} does not decipher with the configured key", name);
  return plain;
}

std::vector<std::string_view> CsvReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // Two different break characters in a row count as one break; two equal ones are two, so
    // "a\n\nb" keeps an empty line in the middle.
    const bool pair =
        i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
    i += pair ? 2 : 1;
    start = i;
  }
  // Text that ends in a break therefore yields a final empty line, and empty text yields one.
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> CsvReader::SplitCells(std::string_view line) {
  // Counts all quotes first, then counts down. In 1,"a,b",2 the commas have 2, 1 and 0 quotes
  // after them, so the middle one stays in its cell.
  size_t quotes_after = 0;
  for (char c : line) quotes_after += c == '"';
  std::vector<std::string_view> cells;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      --quotes_after;
    } else if (line[i] == ',' && quotes_after % 2 == 0) {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  cells.push_back(line.substr(start));
  return cells;
}

std::string CsvReader::CleanCell(std::string_view cell) {
  while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
  std::string out;
  out.reserve(cell.size());
  for (char c : cell) {
    if (c != '\\') out.push_back(c);
  }
  return out;
}
