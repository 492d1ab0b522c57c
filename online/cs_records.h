#pragma once
// The customer-service requests and replies as JSON. Requests are written with their keys in
// record order; replies are read typed and bounded: a body that is not one JSON object, a
// value of the wrong type (a number that is not an integer, a text where a number belongs) or
// a body above kMaxReplyBytes is refused as a whole, with a log line.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TypeValueObj {
  std::string type;
  int value = 0;
  bool operator==(const TypeValueObj&) const = default;
};

struct ResponseObject {
  int result = -1;  // 0 success, anything else failure
};

struct ResponseCsNameCreate : ResponseObject {
  std::string csName;
};

struct ResponseCsReward : ResponseObject {
  std::vector<TypeValueObj> rewards;
};

namespace cs_records {

inline constexpr size_t kMaxReplyBytes = 64 * 1024;
inline constexpr size_t kMaxCsNameLength = 64;

// {"packageName":"..."}
std::string RequestCsNameCreate(std::string_view packageName);
// {"packageName":"...","csName":"..."}
std::string RequestCsReward(std::string_view packageName, std::string_view csName);

std::optional<ResponseCsNameCreate> ParseCsNameCreate(std::string_view body);
// Rewards of a kind the game does not know ("carat" and "stage") are left out, with a log line.
std::optional<ResponseCsReward> ParseCsReward(std::string_view body);

// A customer-service id the game keeps, shows and sends: 1 to 64 letters, digits, '-', '_'
// or '.'.
bool IsValidCsName(std::string_view csName);

}  // namespace cs_records
