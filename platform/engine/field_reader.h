#pragma once
// Reads a component's field values from a template and remembers which were used, so a
// misspelt field is reported instead of silently ignored.
#include <set>
#include <string>
#include <vector>

#include "platform/engine/json.h"
#include "platform/engine/math.h"

namespace zv {

class FieldReader {
 public:
  FieldReader(const Json& fields, std::string context)
      : fields_(fields), context_(std::move(context)) {}

  bool Has(const char* key) const { return fields_.contains(key); }
  const Json* Raw(const char* key);

  // Each returns true when the field was present and of the right type; otherwise `out`
  // keeps its default (a wrong type is logged).
  bool Read(const char* key, bool& out);
  bool Read(const char* key, int& out);
  bool Read(const char* key, float& out);
  bool Read(const char* key, std::string& out);
  bool Read(const char* key, Vec2& out);
  bool Read(const char* key, Vec3& out);
  bool Read(const char* key, Color& out);
  bool Read(const char* key, std::vector<std::string>& out);
  bool Read(const char* key, std::vector<float>& out);

  // Logs every field that no Read asked for.
  void ReportUnused() const;
  const std::string& context() const { return context_; }

 private:
  bool Mark(const char* key);
  void WrongType(const char* key, const char* wanted) const;

  const Json& fields_;
  std::string context_;
  std::set<std::string> used_{"type"};
};

bool ParseColor(const Json& value, Color& out);

}  // namespace zv
