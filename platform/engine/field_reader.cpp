/*
 * Looks up JSON fields by key and converts them after a type check. Each Read goes through Mark,
 * which records a key that exists, and writes its output only once the whole value has passed, so
 * a failed read leaves the caller's default alone. Vectors share ReadFloats, while colours go
 * through ParseColor, which needs no reader. ReportUnused compares the object's keys with the
 * recorded ones, so it belongs after the last read.
 */
#include "platform/engine/field_reader.h"

#include <cstdio>

#include <spdlog/spdlog.h>

namespace zv {

// Records the key before its type is looked at, so a field of the wrong type is logged once by
// WrongType and not again as unknown.
bool FieldReader::Mark(const char* key) {
  if (!fields_.is_object() || !fields_.contains(key)) return false;
  used_.insert(key);
  return true;
}

void FieldReader::WrongType(const char* key, const char* wanted) const {
  spdlog::error("{}: field \"{}\" should be {}; keeping the default", context_, key, wanted);
}

// The pointer leads into the JSON the reader refers to, so it must not outlive that; the caller
// checks the type.
const Json* FieldReader::Raw(const char* key) {
  return Mark(key) ? &fields_.at(key) : nullptr;
}

bool FieldReader::Read(const char* key, bool& out) {
  if (!Mark(key)) return false;
  const Json& v = fields_.at(key);
  if (!v.is_boolean()) return WrongType(key, "true or false"), false;
  out = v.get<bool>();
  return true;
}

bool FieldReader::Read(const char* key, int& out) {
  if (!Mark(key)) return false;
  const Json& v = fields_.at(key);
  // 3.0 is stored as floating point and refused here, while the float overload takes both 3 and
  // 3.0.
  if (!v.is_number_integer()) return WrongType(key, "an integer"), false;
  out = v.get<int>();
  return true;
}

bool FieldReader::Read(const char* key, float& out) {
  if (!Mark(key)) return false;
  const Json& v = fields_.at(key);
  if (!v.is_number()) return WrongType(key, "a number"), false;
  out = v.get<float>();
  return true;
}

bool FieldReader::Read(const char* key, std::string& out) {
  if (!Mark(key)) return false;
  const Json& v = fields_.at(key);
  if (!v.is_string()) return WrongType(key, "a string"), false;
  out = v.get<std::string>();
  return true;
}

namespace {
bool ReadFloats(const Json& v, float* out, size_t min, size_t max) {
  if (!v.is_array() || v.size() < min || v.size() > max) return false;
  // Every element is checked before the first write, so a failure leaves out untouched.
  for (const auto& e : v) {
    if (!e.is_number()) return false;
  }
  for (size_t i = 0; i < v.size(); ++i) out[i] = v[i].get<float>();
  return true;
}
}  // namespace

bool FieldReader::Read(const char* key, Vec2& out) {
  if (!Mark(key)) return false;
  float f[2] = {out.x, out.y};
  if (!ReadFloats(fields_.at(key), f, 2, 2)) return WrongType(key, "[x, y]"), false;
  out = {f[0], f[1]};
  return true;
}

bool FieldReader::Read(const char* key, Vec3& out) {
  if (!Mark(key)) return false;
  // z starts at 0, not at out.z: [4, 5] gives (4, 5, 0) whatever z was before.
  float f[3] = {out.x, out.y, 0.0f};
  if (!ReadFloats(fields_.at(key), f, 2, 3)) return WrongType(key, "[x, y, z]"), false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool FieldReader::Read(const char* key, Color& out) {
  if (!Mark(key)) return false;
  if (!ParseColor(fields_.at(key), out))
    return WrongType(key, "\"#rrggbb[aa]\" or [r, g, b, a]"), false;
  return true;
}

bool FieldReader::Read(const char* key, std::vector<std::string>& out) {
  if (!Mark(key)) return false;
  const Json& v = fields_.at(key);
  if (!v.is_array()) return WrongType(key, "a list of strings"), false;
  // Gathered aside, so a bad element halfway through leaves out as it was; success replaces the
  // old list.
  std::vector<std::string> values;
  for (const auto& e : v) {
    if (!e.is_string()) return WrongType(key, "a list of strings"), false;
    values.push_back(e.get<std::string>());
  }
  out = std::move(values);
  return true;
}

bool FieldReader::Read(const char* key, std::vector<float>& out) {
  if (!Mark(key)) return false;
  const Json& v = fields_.at(key);
  if (!v.is_array()) return WrongType(key, "a list of numbers"), false;
  std::vector<float> values;
  for (const auto& e : v) {
    if (!e.is_number()) return WrongType(key, "a list of numbers"), false;
    values.push_back(e.get<float>());
  }
  out = std::move(values);
  return true;
}

void FieldReader::ReportUnused() const {
  if (!fields_.is_object()) return;
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    // used_ starts out holding "type", so that key is never reported.
    if (!used_.count(it.key())) spdlog::warn("{}: unknown field \"{}\"", context_, it.key());
  }
}

bool ParseColor(const Json& value, Color& out) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha stays 255 when only six digits are given: "#ff8000" fills 255, 128, 0 and ends as (1,
    // 0.502, 0, 1).
    unsigned parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      unsigned v = 0;
      for (size_t k = 0; k < 2; ++k) {
        const char ch = s[1 + i * 2 + k];
        v <<= 4;
        if (ch >= '0' && ch <= '9')
          v |= ch - '0';
        else if (ch >= 'a' && ch <= 'f')
          v |= ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
          v |= ch - 'A' + 10;
        else
          return false;
      }
      parts[i] = v;
    }
    out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
    return true;
  }
  // A list of three numbers keeps alpha at 1; its values are taken as they are, not divided by
  // 255.
  float f[4] = {1, 1, 1, 1};
  if (!ReadFloats(value, f, 3, 4)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

}  // namespace zv
