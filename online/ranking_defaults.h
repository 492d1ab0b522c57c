#pragma once
// Defaults of the ranking connection settings. The configuration file and the environment
// override them; the client takes the values as constructor arguments.
#include <cstdint>
#include <string_view>

namespace ranking_defaults {

inline constexpr std::string_view kHostKey = "ranking_host";
inline constexpr std::string_view kHostEnv = "ZENTROVALLE_RANKING_HOST";
inline constexpr std::string_view kHost = "127.0.0.1";

inline constexpr std::string_view kPortKey = "ranking_port";
inline constexpr std::string_view kPortEnv = "ZENTROVALLE_RANKING_PORT";
inline constexpr uint16_t kPort = 5600;

// Five lowercase ASCII letters the server expects in every connect request. Secret: never
// logged. The default is the development value the test server also expects.
inline constexpr std::string_view kKeyKey = "ranking_key";
inline constexpr std::string_view kKeyEnv = "ZENTROVALLE_RANKING_KEY";
inline constexpr std::string_view kKey = "zvkey";

// True for a key of the expected form; a client given another logs that (without the key).
constexpr bool IsWellFormedKey(std::string_view key) {
  if (key.size() != 5) return false;
  for (char c : key)
    if (c < 'a' || c > 'z') return false;
  return true;
}

}  // namespace ranking_defaults
