#pragma once
// Small calls every lobby file makes: a sound effect, an analytics event.
#include "core/sound_manager.h"

void PlayLobbySound(SoundManager::EffectType effect);
void LogLobbyEvent(const char* event);
