/*
 * Turns the generator's parameter XML into records and finds them again by stage. XMLLoad reads
 * the file under a size limit and hands the text to LoadText, which checks each stage element, has
 * ClampBudgets adjust the record and appends it to xml_sample. first_index_ holds the position of
 * a stage's first record, so code that appends to xml_sample has to keep the index in step. Broken
 * structure ends the load with a file and line, while an unreadable number in a budget becomes 0
 * and an impossible budget is lowered and reported.
 */
#include "editor/map_xml.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>

#include "platform/os/bounded_file.h"

namespace {

// The four characters that XML counts as white space, whatever the locale.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Turns a byte offset into a line number counted from 1, or 0 when the offset is negative, meaning
// unknown. An offset past the end counts as the end. It scans from the start of the text, which is
// acceptable because it runs only when a message is made.
int LineOf(std::string_view text, ptrdiff_t offset) {
  if (offset < 0) return 0;
  const size_t end = std::min(static_cast<size_t>(offset), text.size());
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
}

}  // namespace

bool ReadXmlInteger(std::string_view s, int& value) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  // from_chars accepts a minus but not a plus, so the plus is taken off first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  // The parse must reach the last character. "12a" returns false but has already stored 12, so a
  // caller must not use value after a failure.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

// The order of the steps matters: negatives go first, LineCount is settled before the cells are
// computed from it, Total before the pieces are fitted to it, and Blank takes what is left.
std::vector<std::string> ClampBudgets(MapXML_Schema& r) {
  std::vector<std::string> reports;
  auto report = [&](std::string what) {
    reports.push_back("stage " + std::to_string(r.Stage) + ": " + std::move(what));
  };
  // Pairs a field's name for the message with a pointer into the record, so the loop changes the
  // record itself. LineCount is not in the table because its minimum is 1.
  struct Field {
    const char* name;
    int* value;
  };
  const Field counts[] = {{"StartHp", &r.StartHp},
                          {"StartHpBonus", &r.StartHpBonus},
                          {"Blank", &r.Blank},
                          {"Default", &r.Default},
                          {"Triangle", &r.Triangle},
                          {"Item", &r.Item},
                          {"BrickItem", &r.BrickItem},
                          {"DefaultHpBonus", &r.DefaultHpBonus},
                          {"DefaultFix", &r.DefaultFix},
                          {"TriangleFix", &r.TriangleFix},
                          {"Total", &r.Total}};
  for (const Field& f : counts) {
    if (*f.value < 0) {
      report(std::string(f.name) + " " + std::to_string(*f.value) + " is negative; using 0");
      *f.value = 0;
    }
  }
  if (r.LineCount < 1) {
    report("LineCount " + std::to_string(r.LineCount) + " is below 1; using 1");
    r.LineCount = 1;
  } else if (r.LineCount > kMaxGeneratedLines) {
    report("LineCount " + std::to_string(r.LineCount) + " is above " +
           std::to_string(kMaxGeneratedLines) + "; using that");
    r.LineCount = kMaxGeneratedLines;
  }
  // A row has 11 cells, so 17 rows hold 187.
  const int cells = 11 * r.LineCount;
  if (r.Total > cells) {
    report("Total " + std::to_string(r.Total) + " exceeds the " + std::to_string(cells) +
           " cells of " + std::to_string(r.LineCount) + " rows; using " + std::to_string(cells));
    r.Total = cells;
  }
  // A stage of two rows has only 22 such cells; from three rows up it is 33.
  const int nm_cells = 11 * std::min(3, r.LineCount);
  if (r.DefaultFix + r.TriangleFix > nm_cells) {
    report("DefaultFix + TriangleFix " + std::to_string(r.DefaultFix + r.TriangleFix) +
           " exceed the " + std::to_string(nm_cells) + " cells of rows 1 to 3");
    // Triangles keep their number first and squares take the rest: with 33 cells, TriangleFix 10
    // and DefaultFix 30 become 10 and 23.
    r.TriangleFix = std::min(r.TriangleFix, nm_cells);
    r.DefaultFix = std::min(r.DefaultFix, nm_cells - r.TriangleFix);
  }
  // Pieces beyond the Total are taken off in this order, squares first.
  int* const by_priority[] = {&r.Default,        &r.Triangle,    &r.BrickItem, &r.Item,
                              &r.DefaultHpBonus, &r.TriangleFix, &r.DefaultFix};
  // Sums the current fields on each call, so the loop below sees what it has already removed.
  // Blank is not a piece and is left out.
  auto pieces = [&] {
    return r.Default + r.Triangle + r.Item + r.BrickItem + r.DefaultHpBonus + r.DefaultFix +
           r.TriangleFix;
  };
  if (pieces() > r.Total) {
    report(std::to_string(pieces()) + " pieces exceed Total " + std::to_string(r.Total) +
           "; fewer squares (then other pieces) are placed");
    // With Total 20, Default 5, Triangle 20 and Item 2, the excess is 7: Default drops to 0,
    // Triangle gives the other 2 and becomes 18, and Item is untouched.
    for (int* count : by_priority) {
      const int over = pieces() - r.Total;
      if (over <= 0) break;
      *count -= std::min(*count, over);
    }
  }
  // The pieces fit the Total by now, so the room left is not negative. With Total 20 and 18
  // pieces, Blank 5 becomes 2; a smaller Blank is not raised.
  if (r.Blank > r.Total - pieces()) {
    report("Blank " + std::to_string(r.Blank) + " and the pieces exceed Total " +
           std::to_string(r.Total) + "; using Blank " + std::to_string(r.Total - pieces()));
    r.Blank = r.Total - pieces();
  }
  return reports;
}

// A failed read returns the reader's own message without a line number, as there is no text to
// count in.
MapXmlLoadResult MapXmlParams::XMLLoad(const std::filesystem::path& path) {
  // The shipped parameters are a few MiB; anything far larger is not a parameter file.
  constexpr size_t kMaxMapXmlBytes = size_t{64} << 20;
  zv::BoundedRead read = zv::ReadBoundedFile(path, kMaxMapXmlBytes);
  if (!read.ok()) return {false, read.error};
  return LoadText(read.text, path.string());
}

MapXmlLoadResult MapXmlParams::LoadText(std::string_view text, std::string_view file_label) {
  auto fail = [&](ptrdiff_t offset, const std::string& what) {
    return MapXmlLoadResult{
        false, std::string(file_label) + ":" + std::to_string(LineOf(text, offset)) + ": " + what};
  };
  pugi::xml_document doc;
  // parse_default drops comments; keeping them lets the loop below reject one among the stage
  // elements.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
  if (!parsed)
    return fail(parsed.offset, std::string("not well-formed XML: ") + parsed.description());
  const pugi::xml_node root = doc.document_element();
  if (!root) return fail(0, "no document element");

  for (const pugi::xml_node stage_element : root.children()) {
    const ptrdiff_t offset = stage_element.offset_debug();
    if (stage_element.type() != pugi::node_element) {
      return fail(offset, stage_element.type() == pugi::node_comment
                              ? "a comment among the stage elements"
                              : "text among the stage elements");
    }
    const pugi::xml_node stage_node = stage_element.child("Stage");
    if (!stage_node) {
      return fail(offset, "<" + std::string(stage_element.name()) + "> has no <Stage> element");
    }
    int stage = 0;
    // An empty or unreadable stage, or one up to 100, is passed over without a message. This comes
    // before the required fields are read, so such an element may lack them.
    if (!stage_node.first_child() || !ReadXmlInteger(stage_node.text().get(), stage) ||
        stage <= 100) {
      continue;
    }
    // Notes only the first required element that is absent, for the error message. An absent
    // optional element counts as 0.
    auto read = [&](const char* name, bool required, int& value, std::string& missing) {
      const pugi::xml_node node = stage_element.child(name);
      if (!node) {
        if (required && missing.empty()) missing = name;
        value = 0;
        return;
      }
      // The reset is needed because a failed parse may have stored the leading digits.
      if (!ReadXmlInteger(node.text().get(), value)) value = 0;
    };
    MapXML_Schema r;
    r.Stage = stage;
    std::string missing;
    read("LineCount", true, r.LineCount, missing);
    read("StartHp", true, r.StartHp, missing);
    read("StartHpBonus", true, r.StartHpBonus, missing);
    read("Blank", true, r.Blank, missing);
    read("Default", true, r.Default, missing);
    if (!missing.empty()) {
      return fail(offset, "stage " + std::to_string(stage) + " has no <" + missing + "> element");
    }
    read("Triangle", false, r.Triangle, missing);
    read("Item", false, r.Item, missing);
    read("BrickItem", false, r.BrickItem, missing);
    read("DefaultHpBonus", false, r.DefaultHpBonus, missing);
    read("DefaultFix", false, r.DefaultFix, missing);
    read("TriangleFix", false, r.TriangleFix, missing);
    read("Total", false, r.Total, missing);
    for (std::string& message : ClampBudgets(r)) {
      message =
          std::string(file_label) + ":" + std::to_string(LineOf(text, offset)) + ": " + message;
      spdlog::warn("{}", message);
      clamp_reports.push_back(std::move(message));
    }
    // try_emplace keeps the earlier entry, so a repeated stage is stored but Find still returns
    // the first. The size is taken before push_back, when it equals the new record's index.
    first_index_.try_emplace(r.Stage, xml_sample.size());
    xml_sample.push_back(r);
  }
  return {};
}

void MapXmlParams::AddRecord(const MapXML_Schema& record) {
  first_index_.try_emplace(record.Stage, xml_sample.size());
  xml_sample.push_back(record);
}

// The pointer goes into xml_sample, so a later load or AddRecord may leave it dangling.
const MapXML_Schema* MapXmlParams::Find(int stage) const {
  const auto it = first_index_.find(stage);
  return it == first_index_.end() ? nullptr : &xml_sample[it->second];
}
