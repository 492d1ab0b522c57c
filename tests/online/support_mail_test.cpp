/*
 * Checks the text that the mail and share buttons hand to the system: percent-encoding, which
 * addresses get a mailto link, and the copy on the clipboard. The mail checks call static
 * functions and need no engine, while sharing runs a headless harness because its notice is a node
 * that hides again after some frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "online/email_button.h"
#include "online/sharing_button.h"
#include "platform/engine/node.h"
#include "platform/os/clipboard.h"
#include "platform/os/os_services.h"
#include "platform/ui/label.h"
#include "tests/harness/harness.h"

namespace {

// Escapes work on UTF-8 bytes, so the four Korean letters become twelve escapes. A literal plus
// turns into %2B and so cannot be read back as a space.
TEST(EscapeURL, FormEncodesAndWritesEverySpaceAsPercent20) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a b+c\nd", "a%20b%2Bc%0Ad"},
      {"Bug Report / Other", "Bug%20Report%20%2F%20Other"},
      {"[AOS]", "%5BAOS%5D"},
      {"safe-_.*", "safe-_.*"},
      {"&=?#%", "%26%3D%3F%23%25"},
      {"스테이지", "%EC%8A%A4%ED%85%8C%EC%9D%B4%EC%A7%80"},
      {"\r\n", "%0D%0A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EmailButton::EscapeURL(c.text), c.escaped) << c.text;
}

TEST(MailLink, OnlyAPlainAddressGetsALink) {
  EXPECT_EQ(EmailButton::MailLink("help@example.org", "a b", "x+y"),
            "mailto:help@example.org?subject=a%20b&body=x%2By");
  // A refused address gives an empty string. Characters such as `?` and `&` matter because they
  // could add mail fields like cc to the link.
  for (const char* bad : {"", "help", "@example.org", "help@", "a@b@c", "help@example.org?cc=x",
                          "help@example.org&body=x", "help @example.org", "help@exa\nmple.org"})
    EXPECT_EQ(EmailButton::MailLink(bad, "s", "b"), "") << bad;
}

TEST(Sharing, TheTextGoesToTheClipboardAndANoticeShowsForAWhile) {
  HarnessOptions options;
  options.draw = false;
  Harness h(options);
  zv::OsServices os({}, std::make_unique<zv::RecordingUrlOpener>());
  auto clipboard = std::make_unique<zv::RecordingClipboard>();
  // Taken before the move, since `os` owns the clipboard afterwards.
  zv::RecordingClipboard* texts = clipboard.get();
  os.set_clipboard(std::move(clipboard));
  zv::OsServices::Install(&os);
  // Declared after `os`, so it uninstalls first, even when an ASSERT leaves the test early.
  struct Uninstall {
    ~Uninstall() { zv::OsServices::Install(nullptr); }
  } uninstall;
  h.Step();

  SharingButton().ShareAndroidText("Zentrovalle", "Play with me\nhttps://store.example.org/x");
  EXPECT_EQ(texts->texts, std::vector<std::string>{"Play with me\nhttps://store.example.org/x"});
  zv::Node* toast = h.Find("ShareToast");
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->active_self());
  EXPECT_FALSE(h.LabelText("ShareToast/Body/Label").empty());
  // The notice's time at 60 frames a second, plus two frames of margin.
  h.Step(static_cast<int>(SharingButton::kToastSeconds * 60) + 2);
  EXPECT_FALSE(toast->active_self());
}

}  // namespace
