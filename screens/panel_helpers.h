#pragma once
// Small steps every screen takes: a component at a path below a node, a click sound, an
// analytics event, and the one sound switch for music and effects together.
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

}  // namespace panel_helpers
