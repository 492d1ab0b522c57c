#pragma once
// Typed settings with their defaults in one place. Values come from the defaults, then the
// config file (JSON object), then ZENTROVALLE_<KEY> environment variables (key upper-cased,
// dots as underscores). Unknown file keys are warned about; a value of the wrong type or out of
// its range is an error naming its source (the file and key, or the variable). Secret values
// are never printed.
#include <cstddef>
#include <limits>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <filesystem>

namespace zv {

enum class ConfigType { Bool, Int, Float, String };

struct ConfigEntry {
  std::string key;
  ConfigType type;
  std::variant<bool, long long, double, std::string> value;
  bool secret = false;
  std::string help;
  long long min = std::numeric_limits<long long>::min();  // integers only
  long long max = std::numeric_limits<long long>::max();
};

class Config {
 public:
  void DefineBool(const std::string& key, bool value, std::string help);
  void DefineInt(const std::string& key, long long value, std::string help,
                 long long min = std::numeric_limits<long long>::min(),
                 long long max = std::numeric_limits<long long>::max());
  void DefineFloat(const std::string& key, double value, std::string help);
  void DefineString(const std::string& key, std::string value, std::string help,
                    bool secret = false);

  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  // Reads the file and the environment. Errors are appended to `errors`; the affected keys
  // keep their previous values. A missing file is fine unless `required` (named by the
  // player); a file that is not a regular file, is over kMaxFileBytes, is not valid JSON
  // (the message gives line and column) or is not an object is an error.
  void LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors,
                bool required = false);
  void LoadEnvironment(std::vector<std::string>& errors, char** environ_list = nullptr);
  // Sets one value from text as if from the environment.
  bool SetFromText(const std::string& key, const std::string& text, std::string& error);

  bool GetBool(const std::string& key) const;
  long long GetInt(const std::string& key) const;
  double GetFloat(const std::string& key) const;
  const std::string& GetString(const std::string& key) const;

  // "key = value" lines for --help and logs; secrets shown as "(set)" or "(empty)".
  std::vector<std::string> Describe() const;
  static std::string EnvironmentName(const std::string& key);

 private:
  const ConfigEntry& At(const std::string& key, ConfigType type) const;
  void Define(ConfigEntry entry);

  std::map<std::string, ConfigEntry> entries_;
};

}  // namespace zv
