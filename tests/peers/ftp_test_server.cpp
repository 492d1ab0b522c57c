/*
 * Runs a vsftpd process for tests and cleans up after it. Start makes a temporary folder, writes a
 * configuration with freshly probed ports, spawns the server and polls until it sends its
 * greeting, trying again with new ports if that fails. Stop ends and reaps the process, and the
 * destructor calls it before deleting the folder. The process id ties these together: a negative
 * value means that no server is running.
 */
#include "tests/peers/ftp_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. It is passed on so that the server inherits the
// test's environment.
extern char** environ;

namespace {

constexpr const char* kVsftpd = "/usr/sbin/vsftpd";

// A loopback TCP port nobody listens on now (the kernel's choice).
int FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  // The zeroed address leaves the port at 0, which asks the kernel to pick a free one. getsockname
  // then reads back which it was.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  // Closing gives the port up so that the server can bind it. Another process could take it in
  // between, which is why Start makes several attempts.
  close(s);
  return port;
}

// Whether the server greets on the port.
bool Greets(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = false;
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    // Limits the wait for the greeting to one second, so a peer that accepts but stays silent
    // cannot hold up the polling loop.
    timeval tv{1, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char buf[64] = {};
    // 220 is the FTP reply code for a service that is ready. An accepted connection alone is not
    // enough.
    ok = recv(s, buf, sizeof buf - 1, 0) >= 3 && std::string(buf, 3) == "220";
  }
  close(s);
  return ok;
}

}  // namespace

FtpTestServer::~FtpTestServer() {
  Stop();
  if (!dir_.empty()) {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
  }
}

std::string FtpTestServer::host() const {
  return "127.0.0.1:" + std::to_string(port_);
}

bool FtpTestServer::Start() {
  if (access(kVsftpd, X_OK) != 0) {
    error_ = std::string(kVsftpd) + " is not installed";
    return false;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "zv-ftp-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = "no temporary folder";
    return false;
  }
  dir_ = pattern;
  root_ = dir_ / "root";
  std::filesystem::create_directories(root_);
  std::filesystem::create_directories(dir_ / "empty");
  std::filesystem::permissions(root_, std::filesystem::perms::all);

  // Passive data connections share the control port's neighbourhood; a few tries cover a
  // port taken between the probe and the server's bind.
  for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
    port_ = FreePort();
    // First of 21 passive ports, for example 40000 to 40020. Only this first one is probed.
    const int pasv = FreePort();
    if (port_ == 0 || pasv == 0) continue;
    const auto conf = dir_ / "vsftpd.conf";
    std::ofstream out(conf, std::ios::trunc);
    // With background=NO the server does not detach, so the spawned process id stays the one that
    // Stop must signal and wait for.
    out << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\n"
        << "listen_port=" << port_ << "\n"
        << "background=NO\nrun_as_launching_user=YES\n"
        << "anonymous_enable=YES\nlocal_enable=NO\nno_anon_password=NO\n"
        << "anon_root=" << root_.string() << "\n"
        << "write_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
        << "anon_other_write_enable=YES\nanon_world_readable_only=NO\nanon_umask=022\n"
        << "pasv_enable=YES\npasv_address=127.0.0.1\n"
        << "pasv_min_port=" << pasv << "\npasv_max_port=" << pasv + 20 << "\n"
        << "seccomp_sandbox=NO\nsecure_chroot_dir=" << (dir_ / "empty").string() << "\n"
        << "xferlog_enable=NO\nsyslog_enable=NO\ncheck_shell=NO\nssl_enable=NO\n"
        << "vsftpd_log_file=" << (dir_ / "vsftpd.log").string() << "\n";
    // Closing flushes the text to disk before the server reads it.
    out.close();
    // A named string, because argv points into its buffer until the spawn is done.
    const std::string conf_arg = conf.string();
    std::vector<char*> argv = {const_cast<char*>(kVsftpd), const_cast<char*>(conf_arg.c_str()),
                               nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, kVsftpd, nullptr, nullptr, argv.data(), environ) != 0) {
      error_ = "vsftpd did not start";
      return false;
    }
    pid_ = pid;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      if (Greets(port_)) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // exited: port clash, try again
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reached when the server exited or stayed silent for five seconds. It also resets the process
    // id, without which the loop condition would end the attempts.
    Stop();
  }
  error_ = "vsftpd did not come up on loopback";
  return false;
}

void FtpTestServer::Stop() {
  // This guard matters beyond repeated calls: kill with -1 would signal every process the user may
  // signal, and with 0 the whole process group.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    // Zero means still running. Anything else ends the wait, including -1 when Start has already
    // reaped the child.
    if (waitpid(pid_, &status, WNOHANG) != 0) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // After about one second, 100 waits of 10 ms, the process is killed outright, and the blocking
  // wait collects it so that no zombie remains.
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
}
