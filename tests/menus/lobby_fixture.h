#pragma once
// The lobby scene on the service stand-ins: the run prepared as the boot scene does, the
// record set up by each test, then "Title" loaded. Screens of other folders are stand-ins
// that record their openings.
#include <string>
#include <vector>

#include "core/account.h"
#include "core/back_button_handler.h"
#include "core/global_variables.h"
#include "core/panel.h"
#include "menus/c_scroll_bar_stage.h"
#include "menus/stage_wrap_list.h"
#include "menus/title_panel.h"
#include "online/ranking_ui.h"
#include "platform/engine/node.h"
#include "play/interim_launcher.h"
#include "play/play_screens.h"
#include "tests/online/services_fixture.h"

class LobbyTest : public ServicesTest {
 protected:
  static constexpr const char* kRows = "UI Root/Panel_Stage/Drag contents";

  LobbyTest() {
    PrepareInterimRun(InterimLaunch{});
    GlobalVariables::Instance()->Initialize();
    // The boot scene makes the shared back-key handler, which outlives the scenes.
    if (h().Find("BackButtonHandler") == nullptr)
      h().engine()
          .scenes()
          .active()
          .CreateRoot("BackButtonHandler")
          ->AddComponent<BackButtonHandler>();
    CurrentPlayScreens().open_shop = [this](Panel*, int tab, PanelCallback done) {
      shop_tabs.push_back(tab);
      return StandIn(shop, std::move(done));
    };
    CurrentPlayScreens().open_nickname_popup = [this](PanelCallback done) {
      return StandIn(nickname, std::move(done));
    };
    CurrentPlayScreens().open_rank_list = [this](PanelCallback done) {
      return StandIn(rank_list, std::move(done));
    };
    CurrentRankingUiHooks().show_warning = [this](int code) { warnings.push_back(code); };
  }
  ~LobbyTest() override {
    CurrentPlayScreens() = {};
    CurrentRankingUiHooks().show_warning = nullptr;
  }

  // A plain panel that answers Yes once when it closes (through the back key too).
  struct StandInPanel : Panel {
    PanelCallback done;
    bool Close() override {
      if (!Panel::Close()) return false;
      PanelCallback cb = std::move(done);
      done = nullptr;
      if (cb) cb(MessageBox::ResultType::Yes);
      return true;
    }
  };
  Panel* StandIn(zv::Ref<StandInPanel>& kept, PanelCallback done) {
    if (!kept) {
      zv::Node* n = h().engine().scenes().active().CreateRoot("StandIn");
      kept = zv::Ref<StandInPanel>(n->AddComponent<StandInPanel>());
    }
    kept->Open();
    kept->done = std::move(done);
    return kept.get();
  }

  // Loads the lobby and lets its opening run: the scroll to the progress, the fade-in.
  TitlePanel& OpenLobby(int frames = 20) {
    h().engine().scenes().LoadNow("Title");
    h().Step(frames);
    return *TitlePanel::instance.get();
  }
  TitlePanel& lobby() { return *TitlePanel::instance.get(); }
  StageWrapList& list() { return *h().Find(kRows)->GetComponent<StageWrapList>(); }
  // The row object that draws `row`, or null.
  CScrollBar_Stage* RowShowing(int row) {
    for (zv::Node* n : list().rows()) {
      auto* r = n->GetComponent<CScrollBar_Stage>();
      if (r != nullptr && n->active_self() && r->MemIndex == row) return r;
    }
    return nullptr;
  }
  std::string SlotPath(int row, int slot) {
    CScrollBar_Stage* r = RowShowing(row);
    return r == nullptr ? ""
                        : std::string(kRows) + "/" + r->node()->name() + "/Stage-" +
                              std::to_string(slot + 1);
  }
  void BackKey() {
    h().engine().input().QueueBackKey();
    h().Step();
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : Events()) n += e == event;
    return n;
  }

  zv::Ref<StandInPanel> shop, nickname, rank_list;
  std::vector<int> shop_tabs;
  std::vector<int> warnings;
};
