/*
 * Checks the HTTP client against a local server with scripted replies, and against addresses it
 * must turn down. A test queues a reply with Push, posts to an address made by Url, then reads the
 * response and, where it matters, what the server recorded in Requests. The reply has to be queued
 * first, because Post returns only once the exchange has ended or failed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "platform/net/http_client.h"
#include "tests/peers/http_test_server.h"

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()); }
  std::string Url(const std::string& path) const { return "http://" + server.Address() + path; }
  http_peer::Server server;
};

TEST_F(HttpClientTest, PostsTheBodyWithItsTypeAndByteCount) {
  server.Push(http_peer::Answer(200, R"({"result":0})"));
  const std::string body = R"({"name":"젠트로"})";  // more bytes than characters
  const zv::HttpResponse r = zv::HttpClient().Post(Url("/request/x"), "text/json", body);
  ASSERT_TRUE(r.completed()) << r.message;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, R"({"result":0})");

  const auto got = server.Requests();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].target, "/request/x");
  EXPECT_EQ(got[0].Header("Content-Type"), "text/json");
  // Three Hangul syllables take nine bytes in UTF-8, so the length is 20, where a count of
  // characters would give 14.
  EXPECT_EQ(got[0].Header("Content-Length"), std::to_string(body.size()));
  // An Expect header would have the client wait for a 100 Continue before sending the body.
  EXPECT_EQ(got[0].Header("Expect"), "");
  EXPECT_EQ(got[0].body, body);
}

TEST_F(HttpClientTest, AnErrorStatusStillHandsBackItsBody) {
  server.Push(http_peer::Answer(500, R"({"result":0,"csName":"A1"})"));
  const zv::HttpResponse r = zv::HttpClient().Post(Url("/"), "text/json", "{}");
  // completed() tells that an answer arrived, whatever its status, so callers must look at the
  // status as well.
  ASSERT_TRUE(r.completed()) << r.message;
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body, R"({"result":0,"csName":"A1"})");
}

TEST_F(HttpClientTest, ARedirectIsNotFollowed) {
  http_peer::Reply moved = http_peer::Answer(302, "moved");
  // The target is this same server, so a followed redirect would show as a second entry in
  // Requests.
  moved.extra_headers = {{"Location", Url("/elsewhere")}};
  server.Push(moved);
  const zv::HttpResponse r = zv::HttpClient().Post(Url("/a"), "text/json", "{}");
  ASSERT_TRUE(r.completed()) << r.message;
  EXPECT_EQ(r.status, 302);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(HttpClientTest, ABodyOverTheCapIsRefusedWhole) {
  server.Push(http_peer::Answer(200, std::string(100 * 1024, 'x')));
  zv::HttpSettings s;
  s.max_body_bytes = 64 * 1024;
  const zv::HttpResponse r = zv::HttpClient(s).Post(Url("/"), "text/json", "{}");
  EXPECT_EQ(r.error, zv::HttpError::TooLarge);
  // Of the 102400 bytes sent, not even the 65536 within the cap are handed back, so a caller
  // cannot mistake a cut body for a whole one.
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, ASlowServerIsLeftAtTheTimeOut) {
  http_peer::Reply slow = http_peer::Answer(200, "{}");
  // Must stay longer than the client's default time-out, or the reply would arrive and no time-out
  // would be seen.
  slow.delay = std::chrono::seconds(5);
  server.Push(slow);
  const auto start = std::chrono::steady_clock::now();
  const zv::HttpResponse r = zv::HttpClient().Post(Url("/"), "text/json", "{}");
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.error, zv::HttpError::Timeout) << r.message;
  // The client gave up on its own, before the server's reply was due.
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, AClosedPortIsRefusedRatherThanWaitedFor) {
  // A port that was free a moment ago: bound, then closed.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  const zv::HttpResponse r = zv::HttpClient().Post(url, "text/json", "{}");
  // With nobody listening the system turns the connection down at once, so the error is Connect
  // and not Timeout.
  EXPECT_EQ(r.error, zv::HttpError::Connect) << r.message;
}

TEST(HttpClientUrl, OnlyPlainHttpAndHttpsAddressesAreUsed) {
  // Stricter than URL syntax: an upper-case scheme, a user part, an empty port and a fragment are
  // legal in a URL but refused here.
  const struct {
    const char* url;
    bool usable;
  } cases[] = {
      {"http://127.0.0.1:3000/request/csReward", true},
      {"https://cs.example.org/request/csNameCreate", true},
      {"http://[::1]:3000/", true},
      {"http://host", true},
      {"ftp://host/file", false},
      {"file:///etc/passwd", false},
      {"HTTP://host/", false},
      {"http://user@host/", false},
      {"http://host:99999/", false},
      {"http://host:/", false},
      {"http:///path", false},
      {"http://ho st/", false},
      {"http://host/a b", false},
      {"http://host/\r\nX: y", false},
      {"http://host#frag", false},
      {"mailto:someone@example.org", false},
  };
  for (const auto& c : cases) EXPECT_EQ(zv::HttpClient::IsUsableUrl(c.url), c.usable) << c.url;

  // Post makes the address check itself, so a caller that skips IsUsableUrl still gets BadUrl.
  const zv::HttpResponse r = zv::HttpClient().Post("ftp://127.0.0.1/x", "text/json", "{}");
  EXPECT_EQ(r.error, zv::HttpError::BadUrl);
  // A line break in the content type would start a header of its own. It is refused with the same
  // error, though the address is usable.
  const zv::HttpResponse header =
      zv::HttpClient().Post("http://127.0.0.1:9/", "text/json\r\nX-Injected: 1", "{}");
  EXPECT_EQ(header.error, zv::HttpError::BadUrl);
}

}  // namespace
