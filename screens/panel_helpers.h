#pragma once
// Small steps every screen takes: a component at a path below a node, a click sound, an
// analytics event, the one sound switch for music and effects together, and a switch row's
// icon.
#include "core/panel_parts.h"
#include "core/sound_manager.h"
#include "online/firebase_mgr.h"
#include "platform/engine/node.h"

namespace panel_helpers {

using panel_parts::PlayEffect;
using panel_parts::Under;

inline void Log(const char* event) {
  if (FirebaseMgr* analytics = FirebaseMgr::InstanceOrNull()) analytics->FirebaseLog(event);
}

// Music and effects on or off together, with its analytics event. `restart_music` plays the
// current music again at once; otherwise it starts with the next piece.
inline void SwitchSound(bool on, bool restart_music) {
  SoundManager* sound = SoundManager::InstanceOrNull();
  Log(on ? "btn_setting_sound_on" : "btn_setting_sound_off");
  if (sound == nullptr) return;
  if (on) {
    sound->TurnMusicOn(!restart_music);
    sound->TurnEffectOn();
  } else {
    sound->TurnMusicOff();
    sound->TurnEffectOff();
  }
}

// The icon of a switch's row: a row with an "Icon_Off" shows it in place of its "Icon" while
// the switch `sw` is off (the speaker crossed out); other rows keep their one icon.
inline void ShowRowIcon(zv::Node* sw, bool on) {
  zv::Node* row = sw != nullptr ? sw->parent() : nullptr;
  zv::Node* off_icon = row != nullptr ? row->Find("Icon_Off") : nullptr;
  if (off_icon == nullptr) return;
  off_icon->SetActive(!on);
  if (zv::Node* icon = row->Find("Icon")) icon->SetActive(on);
}

}  // namespace panel_helpers
