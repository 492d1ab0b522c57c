// A screen with every kind of widget, drawn offscreen; with ZV_DOCS_DIR set it also writes
// the pictures in docs/ (ui_sample.png, message_box.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/i_scroll_bar.h"
#include "core/message_box.h"
#include "platform/ui/label.h"
#include "platform/ui/localization.h"
#include "platform/ui/scroll_view.h"
#include "tests/core/core_ui_fixture.h"

namespace {

// One language of the chooser list: its key, its own name and its word for "stage".
struct SampleRow : IScrollBar {
  // Fills one row from its index. The row's node needs children named Code and Label, each with a
  // zv::Label, because the results of both lookups are used without a null check.
  void UpdateData(int idx_) override {
    IScrollBar::UpdateData(idx_);
    static const std::pair<const char*, const char*> kNames[] = {{"US", "English"},
                                                                 {"KR", "한국어"},
                                                                 {"CN", "简体中文"},
                                                                 {"TW", "繁體中文"},
                                                                 {"JP", "日本語"},
                                                                 {"DE", "Deutsch"},
                                                                 {"ES", "Español"},
                                                                 {"FR", "Français"},
                                                                 {"RU", "Русский"},
                                                                 {"ID", "Bahasa Indonesia"},
                                                                 {"AR", "العربية"},
                                                                 {"MY", "Bahasa Melayu"},
                                                                 {"TH", "ไทย"},
                                                                 {"PT", "Português"},
                                                                 {"BR", "Português (Brasil)"},
                                                                 {"TR", "Türkçe"},
                                                                 {"IT", "Italiano"},
                                                                 {"HI", "हिन्दी"},
                                                                 {"VI", "Tiếng Việt"}};
    // The limit must match the table, whose indices run from 0 to 18. A row outside it has already
    // had its base class update but keeps the texts it had.
    if (idx_ < 0 || idx_ >= 19) return;
    const auto [key, name] = kNames[idx_];
    node()->Find("Code")->GetComponent<zv::Label>()->text = key;
    // The word is looked up by the row's own key, so rows in different languages can stand side by
    // side whatever language is current.
    node()->Find("Label")->GetComponent<zv::Label>()->text =
        std::string(name) + "  ·  " + zv::Localization::Get("stage", key);
  }
};

class UiSample : public CoreUiTest {
 protected:
  UiSample() : CoreUiTest(true) {}
  void SetUp() override {
    // Registered before Start, so that whatever Start builds can find the row type by this name.
    h.engine().component_types().Register<SampleRow>("SampleRow");
    // A fatal failure in SetUp makes gtest skip the test body, which would otherwise look for
    // nodes on a screen that didn't start.
    ASSERT_TRUE(h.Start("UiSample"));
    h.engine().set_render_this_frame(false);  // drawn only for the pictures
    h.Step(2);
  }
  // Takes a further screenshot into the docs directory. Without ZV_DOCS_DIR it does nothing, and
  // the test leaves its pictures only in the data directory.
  void Save(const char* name) {
    if (const char* dir = std::getenv("ZV_DOCS_DIR")) {
      EXPECT_TRUE(h.Screenshot(std::filesystem::path(dir) / name));
    }
  }
};

TEST_F(UiSample, EveryWidgetKindDrawsAndAMessageBoxCoversTheScreen) {
  // Scroll the language list to the middle, where Arabic is.
  zv::Node* list = h.Find("UI Root/Panel/List");
  ASSERT_NE(list, nullptr);
  // Begin only starts the movement, 8 * 84 = 672 units up from where the list is now; the 60 steps
  // give it time to settle before the picture is taken.
  zv::SpringPanel::Begin(list, list->local_position() + zv::Vec3{0, 8 * 84.0f, 0}, 1000);
  h.Step(60);
  ASSERT_TRUE(h.Screenshot(h.data_dir() / "sample.png"));
  Save("ui_sample.png");
  zv::Renderer& r = *h.renderer();
  auto header = r.ProbePixel({-180, 530});
  ASSERT_TRUE(header);
  EXPECT_GT(header->r, 180);  // the coral header
  EXPECT_LT(header->g, 140);
  // Read before the message box opens, because the same point is probed again afterwards and the
  // two brightnesses are compared.
  const auto backdrop = r.ProbePixel({0, -625});
  ASSERT_TRUE(backdrop);

  MessageBox::Show("Use [ffd23f]200 carat[-] to take back your last turn?",
                   MessageBox::ButtonType::YesNoCancel, nullptr);
  // Gives the box time to appear before its picture and the second probe are taken.
  h.Step(30);
  ASSERT_TRUE(h.Screenshot(h.data_dir() / "box.png"));
  Save("message_box.png");
  const auto dimmed = r.ProbePixel({0, -625});
  // Comparing the sums of the three channels needs no exact colour: the point only has to be
  // darker than it was without the box.
  EXPECT_LT(dimmed->r + dimmed->g + dimmed->b, backdrop->r + backdrop->g + backdrop->b);
  // One capture serves the whole scan below, which looks at 251 * 51 = 12801 points.
  zv::FrameCapture frame(r);
  int gold = 0;
  for (float x = -250; x <= 250; x += 2) {
    for (float y = 40; y <= 140; y += 2) {
      // The markup colour ffd23f is red 255, green 210, blue 63, which passes all three limits,
      // while white text fails on blue. The limits leave room for blended glyph edges, and a point
      // without a pixel is skipped.
      if (auto p = frame.At({x, y}); p && p->r > 200 && p->g > 160 && p->b < 120) ++gold;
    }
  }
  EXPECT_GT(gold, 20);  // the coloured part of the message
}

}  // namespace
