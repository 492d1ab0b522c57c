#pragma once
// A non-blocking POSIX UDP socket. Once connected to one end point, the kernel drops datagrams
// from every other sender.
#include <cstdint>
#include <span>
#include <string>

#include "platform/net/net_address.h"

namespace zv {

class UdpSocket {
 public:
  UdpSocket() = default;
  ~UdpSocket() { Close(); }
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Binds to the wildcard address of `family` (AF_INET or AF_INET6), port 0 for any free port.
  bool Open(int family, uint16_t local_port, std::string& error);
  bool ConnectTo(const NetAddress& remote, std::string& error);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  uint16_t LocalPort() const;

  // 0 on success, otherwise errno (EAGAIN when the send buffer is full).
  int SendTo(const NetAddress& to, std::span<const uint8_t> datagram);

  enum class Receive { Datagram, WouldBlock, Truncated, Error };
  Receive ReceiveFrom(std::span<uint8_t> buffer, std::size_t& size, NetAddress& from, int& error);

 private:
  int fd_ = -1;
  bool connected_ = false;
};

}  // namespace zv
