/*
 * Wraps one datagram socket descriptor and reports failures as text or errno values instead of
 * throwing. Open creates and binds it, ConnectTo may then fix the peer, and SendTo and ReceiveFrom
 * do the traffic without waiting. Close returns the object to its initial state, so Open can be
 * called again.
 */
#include "platform/net/udp_socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv {

bool UdpSocket::Open(int family, uint16_t local_port, std::string& error) {
  Close();
  fd_ = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  sockaddr_storage ss{};
  socklen_t len = 0;
  if (family == AF_INET6) {
    auto* s6 = reinterpret_cast<sockaddr_in6*>(&ss);
    s6->sin6_family = AF_INET6;
    s6->sin6_addr = in6addr_any;
    s6->sin6_port = htons(local_port);
    len = sizeof(sockaddr_in6);
  } else {
    auto* s4 = reinterpret_cast<sockaddr_in*>(&ss);
    s4->sin_family = AF_INET;
    s4->sin_addr.s_addr = htonl(INADDR_ANY);
    s4->sin_port = htons(local_port);
    len = sizeof(sockaddr_in);
  }
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&ss), len) != 0) {
    error = std::string("bind: ") + std::strerror(errno);
    // errno is turned into text before Close, whose own system call may overwrite it.
    Close();
    return false;
  }
  return true;
}

bool UdpSocket::ConnectTo(const NetAddress& remote, std::string& error) {
  if (::connect(fd_, remote.Raw(), remote.RawLength()) != 0) {
    error = std::string("connect: ") + std::strerror(errno);
    return false;
  }
  connected_ = true;
  return true;
}

void UdpSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connected_ = false;
}

uint16_t UdpSocket::LocalPort() const {
  if (fd_ < 0) return 0;
  sockaddr_storage ss{};
  socklen_t len = sizeof(ss);
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return 0;
  return NetAddress(reinterpret_cast<sockaddr*>(&ss), len).Port();
}

int UdpSocket::SendTo(const NetAddress& to, std::span<const uint8_t> datagram) {
  if (fd_ < 0) return EBADF;
  // On a connected socket `to` is ignored and the datagram goes to the connected peer.
  ssize_t n = connected_ ? ::send(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL)
                         : ::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL, to.Raw(),
                                    to.RawLength());
  return n < 0 ? errno : 0;
}

UdpSocket::Receive UdpSocket::ReceiveFrom(std::span<uint8_t> buffer, std::size_t& size,
                                          NetAddress& from, int& error) {
  sockaddr_storage ss{};
  socklen_t len = sizeof(ss);
  // MSG_TRUNC makes Linux return the datagram's full length even when it was cut: 1500 bytes into
  // a 1432-byte buffer yield n = 1500, hence Truncated. `size` is then left untouched, though
  // `from` is set.
  ssize_t n = ::recvfrom(fd_, buffer.data(), buffer.size(), MSG_TRUNC,
                         reinterpret_cast<sockaddr*>(&ss), &len);
  if (n < 0) {
    // An interrupted call counts as nothing to read, so it is not reported as an error.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return Receive::WouldBlock;
    error = errno;
    return Receive::Error;
  }
  from = NetAddress(reinterpret_cast<sockaddr*>(&ss), len);
  if (static_cast<std::size_t>(n) > buffer.size()) return Receive::Truncated;
  size = static_cast<std::size_t>(n);
  return Receive::Datagram;
}

}  // namespace zv
