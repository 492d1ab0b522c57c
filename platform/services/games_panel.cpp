// The games service's own achievement and leaderboard screens: one list panel over the game.
#include <algorithm>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/services/games_service.h"
#include "platform/services/overlay_widgets.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_root.h"

namespace zv {
namespace {

constexpr int kSortingOrder = 990;  // above the game, below a test advertisement
// Rows start at y 420 and step down by 56, so the sixteenth sits at 420 - 15 * 56 = -420, above
// the Close button, whose top edge is at -492.
constexpr size_t kMaxRows = 16;

}  // namespace

GamesService::~GamesService() {
  // The panel hangs on the persistent scene, not on this object, and its Close button captures
  // this; left open, it could call into a destroyed service.
  ClosePanel();
}

bool GamesService::panel_open() const {
  return static_cast<bool>(panel_);
}

void GamesService::ClosePanel() {
  if (UiRoot* root = panel_.get()) Node::Destroy(root->node());
  panel_.reset();
}

void GamesService::ShowAchievementsUI() {
  ShowPanel("Achievements", "achievements");
}

void GamesService::ShowLeaderboardsUI() {
  ShowPanel("Leaderboards", "leaderboards");
}

void GamesService::ShowPanel(const char* title, const char* section) {
  // Opening one list replaces the other, so there is at most one panel. This comes before the
  // engine check, so an old panel goes even when no new one can be made.
  ClosePanel();
  Engine* engine = Engine::current_or_null();
  if (engine == nullptr) return;
  UiRoot* root = AddOverlayRoot(*engine, "TestGamesService", kSortingOrder);
  panel_ = root;
  Node* node = root->node();
  AddCover(node, {0.1f, 0.12f, 0.18f, 0.96f});
  AddText(node, "Title", std::string("Games service (test) - ") + title, 520.0f, 40);

  const nlohmann::json records = Records();
  const auto it = records.find(section);
  float y = 420.0f;
  size_t rows = 0;
  if (it != records.end() && it->is_object()) {
    // The JSON type picks the form: ReportProgress stores doubles, so 37.5 shows as "37 %", while
    // ReportScore stores integers, shown as they are.
    for (const auto& [id, value] : it->items()) {
      if (rows == kMaxRows) break;
      // A hand-edited file may hold any number: the percentage is clamped before it is cast.
      std::string shown =
          value.is_number_float()
              ? std::to_string(static_cast<int>(std::clamp(value.get<double>(), 0.0, 100.0))) + " %"
          : value.is_number_integer() ? std::to_string(value.get<int64_t>())
                                      : "?";
      AddText(node, "Row" + std::to_string(rows), id + "   " + shown, y, 30);
      y -= 56.0f;
      ++rows;
    }
  }
  // y is still 420 here, so the message takes the first row's place; a missing section ends up
  // here too.
  if (rows == 0) AddText(node, "Empty", "Nothing yet", y, 30);

  AddButton(node, "Button_Close", "Close", 0.0f, -540.0f, 300.0f, 96.0f, {0.3f, 0.45f, 0.8f, 1.0f},
            [this] { ClosePanel(); });
}

}  // namespace zv
