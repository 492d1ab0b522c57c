// Enciphers the readable achievement table for the game:
//   zv_achcrypt Achievement_Bricks.csv Achievement_Bricks.txt
// The key is the environment variable ZENTROVALLE_ACHIEVEMENT_TABLE_KEY when set, otherwise
// the shipped default; the game must run with the same key. The table is checked first so a
// broken source fails the build instead of the boot.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_keys.h"
#include "platform/crypto/aes256_cbc.h"
#include "platform/crypto/base64.h"

namespace {

// Ends the process with status 1, so a build step stops here; a wrong argument count returns 2
// instead.
[[noreturn]] void Fail(const std::string& where, const std::string& message) {
  std::cerr << where << ": " << message << "\n";
  std::exit(1);
}

// Runs one step past the end so the last piece is pushed too. Empty pieces are kept: "a,,b" gives
// "a", "" and "b", and empty text gives one empty piece. The views point into `s`, whose
// characters must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// The end test refuses trailing characters, as in "12x", and the error code refuses values that
// overflow an int. A leading minus passes; a plus or a space does not.
bool IsInt(std::string_view s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Stops at the first bad line. Blank lines are skipped but still counted, so the reported number
// matches the source file.
void Check(const std::string& file, std::string_view text) {
  static const std::set<std::string_view> kTypes = {"StageClear", "StageFail", "CollectStar",
                                                    "StageContinue", "UseItem"};
  std::set<std::string> indexes;
  int number = 0;
  bool header = true;
  for (std::string_view line : Split(text, '\n')) {
    ++number;
    // The file is read in binary, so a CRLF ending leaves its '\r' here; kept, it would make the
    // Count cell "5\r" and fail IsInt.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      if (Split(line, ',').size() < 4) Fail(file + ":1", "the header needs four cells");
      header = false;
      continue;
    }
    if (line.empty()) continue;
    const auto cells = Split(line, ',');
    const std::string where = file + ":" + std::to_string(number);
    if (cells.size() != 4) Fail(where, "a row has Index,RewardCarat,Type,Count");
    if (!IsInt(cells[0]) || !IsInt(cells[1]) || !IsInt(cells[3]))
      Fail(where, "Index, RewardCarat and Count are whole numbers");
    if (!kTypes.contains(cells[2])) Fail(where, "unknown type " + std::string(cells[2]));
    if (!indexes.insert(std::string(cells[0])).second)
      Fail(where, "index " + std::string(cells[0]) + " appears twice");
  }
}

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zv_achcrypt SOURCE.csv OUT.txt\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) Fail(argv[1], "cannot open");
  const std::string plain{std::istreambuf_iterator<char>(in), {}};
  Check(argv[1], plain);

  const char* env = std::getenv(std::string(config_keys::kAchievementTableKeyEnv).c_str());
  // A variable that is set but empty counts as unset and gives the default key.
  const std::string key = env != nullptr && *env != '\0'
                              ? std::string(env)
                              : std::string(config_keys::kAchievementTableKeyDefault);
  if (key.size() != zv::kAes256KeySize) {
    Fail(std::string(config_keys::kAchievementTableKeyEnv), "the key must be 32 bytes");
  }
  auto cipher = zv::Aes256CbcEncrypt(Bytes(plain), Bytes(key),
                                     Bytes(std::string_view(key).substr(0, zv::kAesBlockSize)));
  if (!cipher) Fail(argv[1], "enciphering failed");
  const std::string text = zv::Base64Encode(*cipher);

  const std::string out_file = argv[2];
  // Written beside the target and renamed at the end, so a failed write leaves the previous output
  // untouched.
  const std::string tmp = out_file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes buffered bytes out now, so that a write error such as a full disk shows in the test
    // below.
    out.flush();
    if (!out) Fail(out_file, "cannot write");
  }
  // The stream's scope has ended, so the file is closed before it is renamed.
  std::filesystem::rename(tmp, out_file);
  return 0;
}
