#pragma once
// A UDP end point (IPv4 or IPv6) in the POSIX socket-address form.
#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class NetAddress {
 public:
  NetAddress() = default;
  NetAddress(const sockaddr* sa, socklen_t len);

  // Numeric or named host; the first address found. Blocks while the name is resolved.
  static std::optional<NetAddress> Resolve(const std::string& host, uint16_t port);
  static NetAddress Loopback4(uint16_t port);

  bool IsValid() const { return len_ > 0; }
  int Family() const { return storage_.ss_family; }
  uint16_t Port() const;
  const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&storage_); }
  socklen_t RawLength() const { return len_; }

  // The end point as the connect request names its target: IPv4 16 bytes (family 2),
  // IPv6 28 bytes (family 23), port big-endian, everything else as laid out there.
  std::vector<uint8_t> ToWireForm() const;
  std::string ToString() const;

  bool operator==(const NetAddress& o) const;

 private:
  sockaddr_storage storage_{};
  socklen_t len_ = 0;
};

}  // namespace zv
