/*
 * Runs the help pages from first opening to the closing answer. OpenGameHelp reuses the panel kept
 * in Game or builds one, and hands over the callback once the panel is open. Open starts again at
 * page 1, and the arrow handlers then move _pagenum and bring the counter, the visible page and
 * the arrow alphas into line with it. Close gives the callback its single answer.
 */
#include "menus/game_help_panel.h"

#include <string>

#include "core/panel_parts.h"
#include "core/panel_utility.h"
#include "menus/lobby_calls.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "play/game.h"

namespace {

using panel_parts::Under;
constexpr float kEnableDelay = 0.5f;

// Changes the alpha alone and leaves the tint as it was; a sprite the template lacks is skipped.
void SetAlpha(zv::Sprite* s, float a) {
  if (s != nullptr) s->color.a = a;
}
}  // namespace

void GameHelpPanel::Awake() {
  Panel::Awake();
  zv::Node* root = node();
  groupobj = root->Find("Group_Content");
  for (int i = 0; i < kPages; ++i)
    _page[i] = root->Find("Group_Content/page/" + std::to_string(i + 1));
  _pagelabel = Under<zv::Label>(root, kCounterPath);
  _leftbtn = Under<zv::Sprite>(root, std::string(kLeftPath) + "/igm");
  _rightbtn = Under<zv::Sprite>(root, std::string(kRightPath) + "/igm");
  // The click handlers look the panel up through this Ref and do nothing when it yields null.
  zv::Ref<GameHelpPanel> self(this);
  auto bind = [&](const char* path, void (GameHelpPanel::*action)()) {
    if (auto* target = Under<zv::PressTarget>(root, path))
      target->on_click.push_back([self, action] {
        if (GameHelpPanel* me = self.get()) (me->*action)();
      });
  };
  bind(kLeftPath, &GameHelpPanel::OnClickBeforePage);
  bind(kRightPath, &GameHelpPanel::OnClickNextPage);
  bind(kClosePath, &GameHelpPanel::OnClickClose);
}

bool GameHelpPanel::Open() {
  if (!Panel::Open()) return false;
  LogLobbyEvent("btn_ingame_help_open");
  _pagenum = 1;
  ChangePage(_pagenum);
  SetAlpha(_leftbtn, kDimmed);
  SetAlpha(_rightbtn, 1.0f);
  WriteCounter();
  StartRoutine(StartEnabled());
  return true;
}

// The group goes off and on again in one step, so it ends active whatever its state was half a
// second after opening.
zv::Routine GameHelpPanel::StartEnabled() {
  co_await zv::WaitRealtime{kEnableDelay};
  if (groupobj != nullptr) {
    groupobj->SetActive(false);
    groupobj->SetActive(true);
  }
}

bool GameHelpPanel::Close() {
  if (!Panel::Close()) return false;
  result = MessageBox::ResultType::Yes;
  // The callback is taken out of the field before it runs, so it cannot be answered twice, and a
  // new callback set during the call is not wiped afterwards.
  PanelCallback cb = std::move(callback);
  callback = nullptr;
  if (cb && !node()->is_destroying()) cb(MessageBox::ResultType::Yes);
  return true;
}

void GameHelpPanel::OnClickClose() {
  if (!isOpened) return;
  PlayLobbySound(SoundManager::EffectType::sound_btn_cancel);
  Close();
}

void GameHelpPanel::OnForceClose() {
  PlayLobbySound(SoundManager::EffectType::sound_btn_cancel);
  Close();
}

void GameHelpPanel::ChangePage(int pagenum) {
  for (int i = 0; i < kPages; ++i)
    if (_page[i] != nullptr) _page[i]->SetActive(i + 1 == pagenum);
}

void GameHelpPanel::WriteCounter() {
  if (_pagelabel != nullptr) _pagelabel->text = std::to_string(_pagenum) + " / 8";
}

// Mirror of OnClickNextPage: leaving page 8 lights the right arrow again, and reaching page 1 dims
// the left one.
void GameHelpPanel::OnClickBeforePage() {
  if (_pagenum <= 1) return;
  if (_pagenum == kPages) SetAlpha(_rightbtn, 1.0f);
  --_pagenum;
  WriteCounter();
  ChangePage(_pagenum);
  if (_pagenum == 1) SetAlpha(_leftbtn, kDimmed);
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
}

void GameHelpPanel::OnClickNextPage() {
  // On the last page the click ends here, without a sound. From page 7 it goes on: the counter
  // becomes "8 / 8", page 8 shows and the right arrow dims.
  if (_pagenum >= kPages) return;
  if (_pagenum == 1) SetAlpha(_leftbtn, 1.0f);
  ++_pagenum;
  WriteCounter();
  ChangePage(_pagenum);
  if (_pagenum == kPages) SetAlpha(_rightbtn, kDimmed);
  PlayLobbySound(SoundManager::EffectType::sound_btn_nomal);
}

Panel* OpenGameHelp(PanelCallback done) {
  Game* game = Game::instance;
  // The cast also gives null when the kept panel is of another type, and then a new one is built.
  auto* help = game != nullptr ? dynamic_cast<GameHelpPanel*>(game->gameHelpPanel) : nullptr;
  if (help == nullptr) {
    help = PanelUtility::CreatePanel<GameHelpPanel>(GameHelpPanel::kTemplate);  // opens it
    if (help == nullptr) return nullptr;
  } else if (!help->Open()) {
    return nullptr;
  }
  help->SetCallback(std::move(done));
  if (game != nullptr) game->gameHelpPanel = help;
  return help;
}
