/*
 * Holds typed settings in entries_, each with a default, and lets a JSON file and environment
 * variables overwrite them. Settings must be defined first, since both loaders fill only known
 * keys; whichever loader runs last wins. Bad input is collected as messages in `errors` and leaves
 * the old value in place, while asking for a setting that is undefined or of another type ends the
 * program. An entry's value must hold the type its `type` field names, because At compares only
 * that field before the getters unpack the value.
 */
#include "platform/os/config.h"

#include <cctype>
#include <cstdlib>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "platform/os/bounded_file.h"

extern char** environ;

namespace zv {

// Defining a key again replaces the whole entry, including a value already loaded.
void Config::Define(ConfigEntry entry) {
  entries_[entry.key] = std::move(entry);
}

void Config::DefineBool(const std::string& key, bool value, std::string help) {
  Define({key, ConfigType::Bool, value, false, std::move(help)});
}
// The limits are inclusive and checked when a value is loaded; the default itself is not checked.
void Config::DefineInt(const std::string& key, long long value, std::string help, long long min,
                       long long max) {
  Define({key, ConfigType::Int, value, false, std::move(help), min, max});
}
void Config::DefineFloat(const std::string& key, double value, std::string help) {
  Define({key, ConfigType::Float, value, false, std::move(help)});
}
void Config::DefineString(const std::string& key, std::string value, std::string help,
                          bool secret) {
  Define({key, ConfigType::String, std::move(value), secret, std::move(help)});
}

// Dots and dashes both become underscores, so net.port-min ends in NET_PORT_MIN; two keys that
// differ only in those characters share a variable.
std::string Config::EnvironmentName(const std::string& key) {
  std::string name = "ZENTROVALLE_";
  for (char c : key)
    name +=
        c == '.' || c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

namespace {
const char* TypeName(ConfigType t) {
  switch (t) {
    case ConfigType::Bool:
      return "true or false";
    case ConfigType::Int:
      return "an integer";
    case ConfigType::Float:
      return "a number";
    case ConfigType::String:
      return "a string";
  }
  return "?";
}
bool InRange(const ConfigEntry& e, long long v) {
  return v >= e.min && v <= e.max;
}

std::string RangeText(const ConfigEntry& e) {
  return "between " + std::to_string(e.min) + " and " + std::to_string(e.max);
}

// "FILE:LINE:COLUMN: not valid JSON (reason)" for a parse error at byte `offset` (1-based).
std::string SyntaxError(const std::string& file, const std::string& text, size_t offset,
                        const std::string& what) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  std::string reason = what;
  // The library's message starts with its own position; only the part from "syntax error" on is
  // kept, as the position is already given.
  if (const size_t at = what.find(": syntax error"); at != std::string::npos)
    reason = what.substr(at + 2);
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": not valid JSON (" +
         reason + ")";
}

}  // namespace

void Config::LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors,
                      bool required) {
  BoundedRead read = ReadBoundedFile(file, kMaxFileBytes);
  if (read.missing && !required) return;  // no file: defaults and environment only
  if (!read.ok()) {
    errors.push_back(read.error);
    return;
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(read.text);
  } catch (const nlohmann::json::parse_error& e) {
    errors.push_back(SyntaxError(file.string(), read.text, e.byte, e.what()));
    return;
  }
  if (!json.is_object()) {
    errors.push_back(file.string() + ": the settings must be a JSON object ({...})");
    return;
  }
  // One bad setting does not stop the rest: each gets its own message, and the valid ones are
  // still applied.
  for (auto it = json.begin(); it != json.end(); ++it) {
    auto entry = entries_.find(it.key());
    if (entry == entries_.end()) {
      spdlog::warn("{}: unknown setting \"{}\" ignored", file.string(), it.key());
      continue;
    }
    ConfigEntry& e = entry->second;
    const auto& v = it.value();
    bool ok = true;
    switch (e.type) {
      case ConfigType::Bool:
        ok = v.is_boolean();
        if (ok) e.value = v.get<bool>();
        break;
      case ConfigType::Int: {
        ok = v.is_number_integer();
        // Checked as unsigned first: 18446744073709551615 would turn into -1 as a long long and
        // could pass a range that includes -1.
        const bool huge = v.is_number_unsigned() &&
                          v.get<unsigned long long>() > static_cast<unsigned long long>(e.max);
        if (ok && (huge || !InRange(e, v.get<long long>()))) ok = false;
        if (ok) e.value = v.get<long long>();
        break;
      }
      case ConfigType::Float:
        // Whole numbers are accepted here, whereas an Int refuses 5.0.
        ok = v.is_number();
        if (ok) e.value = v.get<double>();
        break;
      case ConfigType::String:
        ok = v.is_string();
        if (ok) e.value = v.get<std::string>();
        break;
    }
    if (!ok) {
      const bool range = e.type == ConfigType::Int && v.is_number_integer();
      errors.push_back(file.string() + ": \"" + e.key + "\" must be " +
                       (range ? RangeText(e) : TypeName(e.type)));
    }
  }
}

// Parses by the entry's type and stores only on success, so a false return leaves the value as it
// was. Messages name the environment variable rather than the key, except for an unknown key.
bool Config::SetFromText(const std::string& key, const std::string& text, std::string& error) {
  auto entry = entries_.find(key);
  if (entry == entries_.end()) {
    error = "unknown setting \"" + key + "\"";
    return false;
  }
  ConfigEntry& e = entry->second;
  try {
    size_t used = 0;
    switch (e.type) {
      case ConfigType::Bool:
        if (text == "1" || text == "true")
          e.value = true;
        else if (text == "0" || text == "false")
          e.value = false;
        else
          throw std::invalid_argument("bool");
        return true;
      case ConfigType::Int: {
        long long v = std::stoll(text, &used);
        // stoll stops at the first character it cannot use: "12ms" gives 12 with used = 2 of 4,
        // which is refused. Empty or overflowing text makes it throw, which ends in the same type
        // message.
        if (used != text.size()) throw std::invalid_argument("int");
        if (!InRange(e, v)) {
          error = EnvironmentName(key) + " must be " + RangeText(e);
          return false;
        }
        e.value = v;
        return true;
      }
      case ConfigType::Float: {
        // Locale-independent: the C locale is in force for stod in this program.
        double v = std::stod(text, &used);
        if (used != text.size()) throw std::invalid_argument("float");
        e.value = v;
        return true;
      }
      case ConfigType::String:
        e.value = text;
        return true;
    }
  } catch (const std::exception&) {
  }
  error = EnvironmentName(key) + " must be " + TypeName(e.type);
  return false;
}

void Config::LoadEnvironment(std::vector<std::string>& errors, char** environ_list) {
  for (auto& [key, entry] : entries_) {
    const std::string name = EnvironmentName(key);
    const char* value = nullptr;
    if (environ_list == nullptr) {
      value = std::getenv(name.c_str());
    } else {
      for (char** p = environ_list; *p != nullptr; ++p) {
        // The "=" keeps a name from matching a longer one that begins alike. The scan goes on
        // after a match, so the last duplicate wins.
        if (std::string_view(*p).starts_with(name + "=")) value = *p + name.size() + 1;
      }
    }
    if (value == nullptr) continue;
    std::string error;
    if (!SetFromText(key, value, error)) errors.push_back(error);
  }
}

// No conversion takes place: GetFloat on an Int setting aborts just like an unknown key.
const ConfigEntry& Config::At(const std::string& key, ConfigType type) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.type != type) {
    spdlog::critical("setting \"{}\" is not defined as {}", key, TypeName(type));
    std::abort();  // a programming error, not user input
  }
  return it->second;
}

bool Config::GetBool(const std::string& key) const {
  return std::get<bool>(At(key, ConfigType::Bool).value);
}
long long Config::GetInt(const std::string& key) const {
  return std::get<long long>(At(key, ConfigType::Int).value);
}
double Config::GetFloat(const std::string& key) const {
  return std::get<double>(At(key, ConfigType::Float).value);
}
// The reference points into the entry, so a later load changes what it shows.
const std::string& Config::GetString(const std::string& key) const {
  return std::get<std::string>(At(key, ConfigType::String).value);
}

std::vector<std::string> Config::Describe() const {
  std::vector<std::string> lines;
  for (const auto& [key, e] : entries_) {
    std::string value;
    if (e.secret) {
      // Secrets must be strings, as std::get throws on another type; of the typed helpers only
      // DefineString can set the flag.
      value = std::get<std::string>(e.value).empty() ? "(empty)" : "(set)";
    } else {
      // std::to_string prints a double with six decimals, so 0.5 appears as 0.500000.
      std::visit(
          [&value](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>)
              value = "\"" + v + "\"";
            else if constexpr (std::is_same_v<V, bool>)
              value = v ? "true" : "false";
            else
              value = std::to_string(v);
          },
          e.value);
    }
    lines.push_back(key + " = " + value + "  (" + EnvironmentName(key) + ") " + e.help);
  }
  return lines;
}

}  // namespace zv
