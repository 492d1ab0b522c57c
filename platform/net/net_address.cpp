/*
 * Keeps an IPv4 or IPv6 end point as raw socket-address bytes and reads them back by family.
 * Resolve and Loopback4 build through the constructor, which sets len_ only for a length that
 * fits, so an empty value has length and family 0. Port, ToWireForm, ToString and equality branch
 * on the family and have a fallback for any other.
 */
#include "platform/net/net_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstring>

namespace zv {

NetAddress::NetAddress(const sockaddr* sa, socklen_t len) {
  if (len > 0 && static_cast<std::size_t>(len) <= sizeof(storage_)) {
    std::memcpy(&storage_, sa, static_cast<std::size_t>(len));
    len_ = len;
  }
}

std::optional<NetAddress> NetAddress::Resolve(const std::string& host, uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  // The port is already digits, so no service-name lookup takes place.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* res = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0 || res == nullptr) {
    return std::nullopt;
  }
  // The constructor copies the bytes, so the result stays valid after freeaddrinfo.
  std::optional<NetAddress> out;
  for (addrinfo* ai = res; ai != nullptr; ai = ai->ai_next) {
    if (ai->ai_family == AF_INET || ai->ai_family == AF_INET6) {
      out = NetAddress(ai->ai_addr, ai->ai_addrlen);
      break;
    }
  }
  freeaddrinfo(res);
  return out;
}

NetAddress NetAddress::Loopback4(uint16_t port) {
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(port);
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return NetAddress(reinterpret_cast<const sockaddr*>(&sin), sizeof(sin));
}

uint16_t NetAddress::Port() const {
  if (Family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage_)->sin_port);
  if (Family() == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_port);
  }
  return 0;
}

// Port 7777 (0x1E61) becomes the bytes 1E 61. Bytes left unset stay zero, among them the IPv6 flow
// information at 4 to 7, and an address of another family gives an empty vector.
std::vector<uint8_t> NetAddress::ToWireForm() const {
  const int family = Family();
  // Sized once up front: a resize of an empty vector draws a false bounds warning from GCC 12.
  std::vector<uint8_t> out(family == AF_INET ? 16 : family == AF_INET6 ? 28 : 0, 0);
  uint16_t port = Port();
  if (family == AF_INET) {
    const auto* sin = reinterpret_cast<const sockaddr_in*>(&storage_);
    out[0] = 2;
    out[1] = 0;
    out[2] = static_cast<uint8_t>(port >> 8);
    out[3] = static_cast<uint8_t>(port);
    std::memcpy(out.data() + 4, &sin->sin_addr, 4);  // already network order
  } else if (family == AF_INET6) {
    const auto* sin6 = reinterpret_cast<const sockaddr_in6*>(&storage_);
    // The family is written as the fixed number 23, since the value of AF_INET6 differs between
    // systems.
    out[0] = 23;
    out[1] = 0;
    out[2] = static_cast<uint8_t>(port >> 8);
    out[3] = static_cast<uint8_t>(port);
    std::memcpy(out.data() + 8, &sin6->sin6_addr, 16);
    // The scope id goes out low byte first, unlike the port: 3 becomes 03 00 00 00.
    uint32_t scope = sin6->sin6_scope_id;
    for (int i = 0; i < 4; ++i) out[24 + i] = static_cast<uint8_t>(scope >> (8 * i));
  }
  return out;
}

std::string NetAddress::ToString() const {
  char buf[INET6_ADDRSTRLEN] = {};
  if (Family() == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage_)->sin_addr, buf,
              sizeof(buf));
    return std::string(buf) + ":" + std::to_string(Port());
  }
  if (Family() == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_addr, buf,
              sizeof(buf));
    return "[" + std::string(buf) + "]:" + std::to_string(Port());
  }
  return "(none)";
}

// Compares field by field because the storage also holds padding and flow information, which must
// not make one end point look like two. An IPv4 address and its IPv6-mapped form differ in family
// and are unequal.
bool NetAddress::operator==(const NetAddress& o) const {
  if (Family() != o.Family()) return false;
  if (Family() == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&storage_);
    const auto* b = reinterpret_cast<const sockaddr_in*>(&o.storage_);
    return a->sin_port == b->sin_port && a->sin_addr.s_addr == b->sin_addr.s_addr;
  }
  if (Family() == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&storage_);
    const auto* b = reinterpret_cast<const sockaddr_in6*>(&o.storage_);
    return a->sin6_port == b->sin6_port &&
           std::memcmp(&a->sin6_addr, &b->sin6_addr, sizeof(a->sin6_addr)) == 0 &&
           a->sin6_scope_id == b->sin6_scope_id;
  }
  // Two empty addresses are equal.
  return len_ == 0 && o.len_ == 0;
}

}  // namespace zv
