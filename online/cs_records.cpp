/*
 * Builds the two customer-service request bodies as JSON text and turns the two replies into typed
 * records. Both parsers go through ParseObject for size and shape, then ReadResult for the result
 * code, and look at their own field only when that code is 0. An empty optional means the reply
 * was refused, while a record with a nonzero result is a well-formed reply that reports failure.
 * No state is kept between calls.
 */
#include "online/cs_records.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "core/json_int.h"

namespace cs_records {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& j) {
  // Invalid UTF-8 in a stored text becomes U+FFFD rather than an exception.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseObject(std::string_view body, const char* what) {
  // The size test comes before the parse, so an oversized body costs no parsing; a body of exactly
  // 65536 bytes still passes.
  if (body.size() > kMaxReplyBytes) {
    spdlog::warn("customer service: {} reply of {} bytes refused", what, body.size());
    return std::nullopt;
  }
  // With exceptions turned off, malformed text gives a discarded value instead of a throw, which
  // the next test catches.
  Json j = Json::parse(body.begin(), body.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    spdlog::warn("customer service: {} reply is not a JSON object", what);
    return std::nullopt;
  }
  return j;
}

std::optional<int> ReadResult(const Json& j, const char* what) {
  const auto it = j.find("result");
  // Stays empty both when the key is missing and when JsonInt yields no number, so one warning
  // covers the two cases.
  std::optional<int> result;
  if (it != j.end()) result = JsonInt(*it);
  if (!result) spdlog::warn("customer service: {} reply has no integer result", what);
  return result;
}

}  // namespace

std::string RequestCsNameCreate(std::string_view packageName) {
  Json j = Json::object();
  j["packageName"] = std::string(packageName);
  return Dump(j);
}

std::string RequestCsReward(std::string_view packageName, std::string_view csName) {
  Json j = Json::object();
  // ordered_json keeps insertion order, so the order of these assignments is the order of the keys
  // in the text.
  j["packageName"] = std::string(packageName);
  j["csName"] = std::string(csName);
  return Dump(j);
}

std::optional<ResponseCsNameCreate> ParseCsNameCreate(std::string_view body) {
  const std::optional<Json> j = ParseObject(body, "id");
  if (!j) return std::nullopt;
  ResponseCsNameCreate out;
  const std::optional<int> result = ReadResult(*j, "id");
  if (!result) return std::nullopt;
  out.result = *result;
  // A reported failure is returned before csName is looked at, so such a reply may lack the id;
  // the record's csName is then empty.
  if (out.result != 0) return out;
  const auto it = j->find("csName");
  if (it == j->end() || !it->is_string()) {
    spdlog::warn("customer service: id reply has no text csName");
    return std::nullopt;
  }
  out.csName = it->get<std::string>();
  return out;
}

std::optional<ResponseCsReward> ParseCsReward(std::string_view body) {
  const std::optional<Json> j = ParseObject(body, "reward");
  if (!j) return std::nullopt;
  ResponseCsReward out;
  const std::optional<int> result = ReadResult(*j, "reward");
  if (!result) return std::nullopt;
  out.result = *result;
  if (out.result != 0) return out;
  const auto list = j->find("rewards");
  // A missing or null list is a success with no rewards, whereas any other value that is not an
  // array refuses the reply.
  if (list == j->end() || list->is_null()) return out;
  if (!list->is_array()) {
    spdlog::warn("customer service: reward reply's rewards is not a list");
    return std::nullopt;
  }
  for (const Json& entry : *list) {
    // The contains test has to come first: operator[] on a const object cannot add a missing key,
    // and reading one is undefined.
    const Json* type = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
    const Json* value = entry.is_object() && entry.contains("value") ? &entry["value"] : nullptr;
    const std::optional<int> number = value != nullptr ? JsonInt(*value) : std::nullopt;
    if (type == nullptr || !type->is_string() || !number) {
      spdlog::warn(
          "customer service: reward reply holds an entry without a text type and an "
          "integer value");
      // One malformed entry discards the whole reply, including rewards already collected, so a
      // caller gets no partial list from it. An unknown kind below skips only its own entry: carat
      // 5, gem 1, stage 2 gives two rewards.
      return std::nullopt;
    }
    const std::string kind = type->get<std::string>();
    if (kind != "carat" && kind != "stage") {
      spdlog::warn("customer service: a reward of unknown type is left out");
      continue;
    }
    out.rewards.push_back({kind, *number});
  }
  return out;
}

bool IsValidCsName(std::string_view csName) {
  if (csName.empty() || csName.size() > kMaxCsNameLength) return false;
  // The ranges are written out so that the answer does not depend on the C locale; bytes of a
  // multi-byte UTF-8 character fail.
  return std::all_of(csName.begin(), csName.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
  });
}

}  // namespace cs_records
