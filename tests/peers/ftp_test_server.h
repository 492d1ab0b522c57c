#pragma once
// A real FTP server for tests: vsftpd on loopback with a temporary configuration and root,
// free ports, anonymous logins that may upload, rename and overwrite, every other user
// refused. Started by the fixture, stopped by its process id.
#include <sys/types.h>

#include <filesystem>
#include <string>

class FtpTestServer {
 public:
  FtpTestServer() = default;
  ~FtpTestServer();
  FtpTestServer(const FtpTestServer&) = delete;
  FtpTestServer& operator=(const FtpTestServer&) = delete;

  // False (with the reason in error()) when vsftpd is missing or does not come up.
  bool Start();
  void Stop();

  // "127.0.0.1:port"
  std::string host() const;
  // The folder anonymous logins see as "/".
  const std::filesystem::path& root() const { return root_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path root_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string error_;
};
