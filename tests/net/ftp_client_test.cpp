/*
 * Runs the FTP client against a test server that the fixture starts anew for each test, and checks
 * both the results it returns and the files left on the server's disk. Tests outside the fixture
 * cover refused host settings, path encoding and a server that stays silent. The last one repeats
 * the round trip on a server named in the environment and is skipped when none is.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/net/ftp_client.h"
#include "tests/peers/ftp_test_server.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FtpClientTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs against a server
  // that did not start.
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << server.error();
    std::filesystem::create_directories(server.root() / "maps");
  }
  zv::FtpClient Client(std::string user = "anonymous") {
    zv::FtpSettings s;
    s.host = server.host();
    s.user = std::move(user);
    // The refused-login test searches the client's error for this exact text, so the two must stay
    // the same.
    s.password = "4711";
    s.low_speed_seconds = 5;
    return zv::FtpClient(s);
  }
  FtpTestServer server;
};

TEST_F(FtpClientTest, UploadListAndDownloadRoundTripWithBareNames) {
  auto ftp = Client();
  // The CR LF pairs would show up a transfer that converts line endings, since the file is
  // compared byte for byte.
  const std::string text = "[data]\r\n1,2,\r\n";
  ASSERT_TRUE(ftp.Upload("maps/12.txt", text).ok);
  ASSERT_TRUE(ftp.Upload("maps/112.txt", "x").ok);
  EXPECT_EQ(ReadFile(server.root() / "maps/12.txt"), text);

  auto list = ftp.List("maps/");
  ASSERT_TRUE(list.ok) << list.error;
  // The order of a listing is not part of the check. As text, 112.txt sorts before 12.txt because
  // the second characters are compared first.
  std::sort(list.names.begin(), list.names.end());
  EXPECT_EQ(list.names, (std::vector<std::string>{"112.txt", "12.txt"}));

  auto got = ftp.Download("maps/12.txt", 1024);
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.bytes, text);
  // 226 is FTP's reply after a finished transfer, so the line kept is the last one and not the 150
  // that opens the data connection.
  EXPECT_EQ(got.status_line.substr(0, 3), "226");
}

TEST_F(FtpClientTest, DownloadsAboveTheCapFailAndKeepNothing) {
  auto ftp = Client();
  ASSERT_TRUE(ftp.Upload("maps/big.txt", std::string(5000, 'x')).ok);
  auto got = ftp.Download("maps/big.txt", 4096);
  EXPECT_FALSE(got.ok);
  EXPECT_TRUE(got.bytes.empty());
  EXPECT_EQ(got.error, "the file is larger than allowed");
  // The cap is inclusive, and the same client still works after a refused download.
  EXPECT_TRUE(ftp.Download("maps/big.txt", 5000).ok);
}

TEST_F(FtpClientTest, AnUploadRenamedIntoPlaceReplacesTheOldFileWhole) {
  auto ftp = Client();
  ASSERT_TRUE(ftp.Upload("maps/5.txt", "old").ok);
  // The bytes go up under the first name and are then renamed to the third, so a half-sent file
  // does not appear under the final name.
  ASSERT_TRUE(ftp.Upload("maps/5.txt.part", "new text", "maps/5.txt").ok);
  EXPECT_EQ(ReadFile(server.root() / "maps/5.txt"), "new text");
  EXPECT_FALSE(std::filesystem::exists(server.root() / "maps/5.txt.part"));
  // A rename out of the folder is refused before anything is sent.
  EXPECT_FALSE(ftp.Upload("maps/5.txt.part", "x", "other/5.txt").ok);
  // The line break would end the rename command and turn the rest into a DELE of its own.
  EXPECT_FALSE(ftp.Upload("maps/5.txt.part", "x", "maps/5\r\nDELE 5.txt").ok);
  EXPECT_EQ(ReadFile(server.root() / "maps/5.txt"), "new text");
}

TEST_F(FtpClientTest, ARefusedLoginFailsWithTheServersReply) {
  auto ftp = Client("bob");
  auto list = ftp.List("maps/");
  EXPECT_FALSE(list.ok);
  // 530 is FTP's reply for a user who is not logged in.
  EXPECT_EQ(list.status, 530);
  EXPECT_FALSE(ftp.Upload("maps/1.txt", "x").ok);
  EXPECT_FALSE(std::filesystem::exists(server.root() / "maps/1.txt"));
  EXPECT_EQ(list.error.find("4711"), std::string::npos);
}

TEST(FtpClientSafety, AHostSettingThatIsNoHostIsRefusedAndPathsAreEncoded) {
  for (const char* host : {"", "a/b", "user@host", "host name", "h\r\nx"}) {
    zv::FtpSettings s;
    s.host = host;
    auto r = zv::FtpClient(s).List("");
    EXPECT_FALSE(r.ok) << host;
    EXPECT_EQ(r.error, "the FTP host setting is not a host name");
  }
  // Slashes stay, since they separate folders. The percent sign itself becomes %25, or it would be
  // read as the start of an escape.
  EXPECT_EQ(zv::FtpClient::EncodePath("00_Save Map/a%b/12.txt"), "00_Save%20Map/a%25b/12.txt");
  EXPECT_EQ(zv::FtpClient::EncodePath("a\r\nb"), "a%0D%0Ab");
}

TEST(FtpClientSafety, AServerThatNeverAnswersTimesOut) {
  // A listening socket that never greets: the connection is made, the reply never comes.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port is left at zero, so the system picks a free one and getsockname reads it back.
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // The kernel completes connections to a listening socket by itself, so no accept call is needed.
  ASSERT_EQ(listen(s, 4), 0);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  zv::FtpSettings settings;
  settings.host = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  settings.low_speed_seconds = 1;
  auto r = zv::FtpClient(settings).List("");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  close(s);
}

}  // namespace

namespace {

// Another FTP server, when ZENTROVALLE_TEST_FTP_SERVER=host:port names one (with
// ZENTROVALLE_TEST_FTP_USER and _PASSWORD, anonymous by default): the client's round trip
// through a folder it may write to (ZENTROVALLE_TEST_FTP_FOLDER, the login folder by default).
TEST(FtpClientOtherServer, UploadRenameListAndDownload) {
  const char* host = std::getenv("ZENTROVALLE_TEST_FTP_SERVER");
  if (host == nullptr || *host == '\0') GTEST_SKIP() << "ZENTROVALLE_TEST_FTP_SERVER not set";
  auto env = [](const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as not set.
    return std::string(v != nullptr && *v != '\0' ? v : fallback);
  };
  zv::FtpSettings s;
  s.host = host;
  s.user = env("ZENTROVALLE_TEST_FTP_USER", "anonymous");
  s.password = env("ZENTROVALLE_TEST_FTP_PASSWORD", "");
  // Put straight in front of the file names, so a folder given here must end in a slash.
  const std::string folder = env("ZENTROVALLE_TEST_FTP_FOLDER", "");
  zv::FtpClient ftp(s);
  const std::string text = "[data]\r\n0,\r\n[data]\r\n0,\r\n";
  auto up = ftp.Upload(folder + ".zv-check.txt.part", text, folder + "zv-check.txt");
  ASSERT_TRUE(up.ok) << up.error << " " << up.status_line;
  auto list = ftp.List(folder);
  ASSERT_TRUE(list.ok) << list.error;
  // The folder may hold other files, so the name is looked for and the list is not compared whole.
  EXPECT_NE(std::find(list.names.begin(), list.names.end(), "zv-check.txt"), list.names.end());
  auto got = ftp.Download(folder + "zv-check.txt", 1024);
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.bytes, text);
}

}  // namespace
