// Packs the readable table sources into the binary tables the game loads:
//   zv_tablepack strings      String.tsv      String.bytes
//   zv_tablepack dummyplayers DummyPlayer.tsv DummyPlayer.bytes
// Sources are UTF-8, tab-separated, with a header line naming the columns; lines starting
// with '#' and blank lines are skipped; "\t", "\n" and "\\" escape within a cell.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/byte_codec.h"
#include "core/string_index.h"

namespace {

// Each row keeps its source line number, so a packer can still point at the faulty line.
// ReadSource gives a row exactly as many cells as the header has, which lets the packers index
// cells without checking.
struct Source {
  std::string file;
  std::vector<std::string> header;
  std::vector<std::pair<int, std::vector<std::string>>> rows;  // line number, cells
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& message) {
  std::cerr << file << ":" << line << ": " << message << "\n";
  std::exit(1);
}

std::string Unescape(const std::string& cell, const std::string& file, int line) {
  std::string out;
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out.push_back(cell[i]);
      continue;
    }
    // Moves to the character after the backslash; the loop's own increment then steps past it. The
    // four characters a, backslash, t, b come out as a, tab, b.
    if (++i == cell.size()) Fail(file, line, "a cell ends in a lone backslash");
    switch (cell[i]) {
      case 't':
        out.push_back('\t');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case '\\':
        out.push_back('\\');
        break;
      default:
        Fail(file, line, std::string("unknown escape \\") + cell[i]);
    }
  }
  return out;
}

Source ReadSource(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file, 0, "cannot open");
  Source source{file, {}, {}};
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // The file is read in binary mode, so a CRLF ending leaves a carriage return that would
    // otherwise stick to the last cell and spoil the header comparison.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> cells;
    // Real tabs are split before Unescape runs, so an escaped tab stays inside its cell and opens
    // no new column.
    std::stringstream split(text);
    std::string cell;
    while (std::getline(split, cell, '\t')) cells.push_back(Unescape(cell, file, number));
    // getline gives no empty cell after a closing tab: 7, tab, Ann, tab splits into two cells, and
    // this adds the third.
    if (text.back() == '\t') cells.emplace_back();
    if (source.header.empty()) {
      source.header = cells;
    } else {
      if (cells.size() > source.header.size()) Fail(file, number, "more cells than columns");
      // Short rows are filled with empty cells. A text column then packs as empty text, while
      // ParseInt refuses an empty number.
      cells.resize(source.header.size());
      source.rows.emplace_back(number, std::move(cells));
    }
  }
  if (source.header.empty()) Fail(file, number, "no header line");
  return source;
}

// Names and order must both match exactly, since the packers address columns by position.
void ExpectHeader(const Source& s, const std::vector<std::string>& expected) {
  if (s.header != expected) {
    std::string want;
    for (const auto& c : expected) want += (want.empty() ? "" : " ") + c;
    Fail(s.file, 1, "the header must be: " + want);
  }
}

int ParseInt(const std::string& text, const std::string& file, int line) {
  int value = 0;
  // from_chars stops at the first character it cannot use, so the end pointer must reach the end
  // of the text: "12x" fails, as do a leading space and a value too large for int.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    Fail(file, line, "\"" + text + "\" is not a whole number");
  return value;
}

void WriteAtomically(const std::string& out_file, const std::vector<uint8_t>& bytes) {
  const std::string tmp = out_file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Failing before the rename leaves an existing output file as it was. The inner scope also
    // closes the stream before the file is renamed.
    if (!out) Fail(out_file, 0, "cannot write");
  }
  std::filesystem::rename(tmp, out_file);
}

std::vector<uint8_t> PackStrings(const Source& s) {
  std::vector<std::string> header = {"ID"};
  for (int i = 0; i < static_cast<int>(Language::Count); ++i)
    header.emplace_back(LanguageName(static_cast<Language>(i)));
  ExpectHeader(s, header);
  ByteWriter w(SIZE_MAX);
  w.Int(static_cast<int32_t>(s.rows.size()));
  std::set<int> seen;
  for (const auto& [line, cells] : s.rows) {
    int id = 0;
    if (auto named = StringIndexFromName(cells[0])) {
      id = static_cast<int>(*named);
    } else {
      // A bare number is taken only for an id that is in range and has no name, so a named string
      // cannot slip in by number.
      id = ParseInt(cells[0], s.file, line);
      if (id < 0 || id >= static_cast<int>(StringIndex::Count) ||
          !StringIndexName(static_cast<StringIndex>(id)).empty())
        Fail(s.file, line, "\"" + cells[0] + "\" is not a string id (use its name)");
    }
    // The set holds parsed ids, so "7" and "07" count as the same one.
    if (!seen.insert(id).second) Fail(s.file, line, "id " + cells[0] + " appears twice");
    w.Int(id);
    for (size_t c = 1; c < cells.size(); ++c) w.ShortText(cells[c]);
  }
  return w.Take();
}

std::vector<uint8_t> PackDummyPlayers(const Source& s) {
  ExpectHeader(s, {"ID", "Name", "Score"});
  ByteWriter w(SIZE_MAX);
  w.Int(static_cast<int32_t>(s.rows.size()));
  std::set<int> seen;
  for (const auto& [line, cells] : s.rows) {
    const int id = ParseInt(cells[0], s.file, line);
    if (!seen.insert(id).second) Fail(s.file, line, "id " + cells[0] + " appears twice");
    w.Int(id);
    w.ShortText(cells[1]);
    w.Int(ParseInt(cells[2], s.file, line));
  }
  return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zv_tablepack strings|dummyplayers SOURCE.tsv OUT.bytes\n";
    return 2;
  }
  const std::string kind = argv[1];
  const Source source = ReadSource(argv[2]);
  std::vector<uint8_t> bytes;
  if (kind == "strings") {
    bytes = PackStrings(source);
  } else if (kind == "dummyplayers") {
    bytes = PackDummyPlayers(source);
  } else {
    std::cerr << "unknown table kind " << kind << "\n";
    return 2;
  }
  // Reached only when the whole table has packed, so a bad row leaves the old output alone.
  WriteAtomically(argv[3], bytes);
  return 0;
}
