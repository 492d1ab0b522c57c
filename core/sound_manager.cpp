/*
 * Plays effects and music through audio sources that Initialize adds to the manager's own node,
 * and keeps the two on/off switches in the preferences. Awake reads the switches; Initialize has
 * to run before the play, stop and switch calls, which check `initialized` first. Music requests
 * start a routine that moves the volumes frame by frame. Effects go one of two ways: PlayEffect
 * uses the effect's own source and a routine that times its window, while PlayEffect_ver2 takes a
 * free source from the shared bank and leaves its window for Update to close.
 */
#include "core/sound_manager.h"

#include <algorithm>

#include "core/current_prefs.h"
#include "core/preference_keys.h"
#include "core/resource_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/store/preference_store.h"

const char* SoundManager::EffectName(EffectType type) {
  switch (type) {
    case EffectType::None:
      return "None";
    case EffectType::clear:
      return "clear";
    case EffectType::lose:
      return "lose";
    case EffectType::sound_ball_collect:
      return "sound_ball_collect";
    case EffectType::sound_brick_missileplus:
      return "sound_brick_missileplus";
    case EffectType::sound_bricks_turn:
      return "sound_bricks_turn";
    case EffectType::sound_btn_cancel:
      return "sound_btn_cancel";
    case EffectType::sound_btn_nomal:
      return "sound_btn_nomal";
    case EffectType::sound_reward:
      return "sound_reward";
    case EffectType::sound_warning:
      return "sound_warning";
    case EffectType::sound_shop_ball_sell:
      return "sound_shop_ball_sell";
    case EffectType::sound_brick_hit:
      return "sound_brick_hit";
    case EffectType::Count:
      return "Count";
    case EffectType::sound_Item_X:
      return "sound_Item_X";
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer.
  return "";
}

const char* SoundManager::MusicName(MusicType type) {
  switch (type) {
    case MusicType::None:
      return "None";
    case MusicType::bgm_lobby:
      return "bgm_lobby";
    case MusicType::Count:
      return "Count";
  }
  return "";
}

void SoundManager::Awake() {
  node()->MarkPersistent();
  zv::PreferenceStore* prefs = CurrentPrefs();
  // Without a store or a saved value, both switches start on.
  musicOn = (prefs != nullptr ? prefs->GetInt(pref_keys::kMusicOn, 1) : 1) != 0;
  effectOn = (prefs != nullptr ? prefs->GetInt(pref_keys::kEffectOn, 1) : 1) != 0;
}

void SoundManager::Initialize() {
  if (initialized) return;
  // musics has exactly two entries from here on; MusicFade swaps them, and the other music calls
  // index them without a size check.
  for (int i = 0; i < 2; ++i) {
    auto* source = node()->AddComponent<zv::AudioSource>();
    source->loop = true;
    musics.push_back(source);
  }
  // Runs from 1 to 12, so None is left out and sound_Item_X, value 13, gets no entry in effects2:
  // PlayEffect returns false for it, and PlayEffect_ver2 finds it in hit_clips.
  for (int v = 1; v <= static_cast<int>(EffectType::Count); ++v) {
    const auto type = static_cast<EffectType>(v);
    auto clip = ResourceManager::LoadShared<zv::AudioClip>("Audio", EffectName(type));
    if (!clip) continue;
    auto* source = node()->AddComponent<zv::AudioSource>();
    source->clip = clip;
    effects2[type] = source;
    clips_.push_back(clip);
  }
  for (int i = 0; i < kHitSourceCount; ++i) {
    auto* source = node()->AddComponent<zv::AudioSource>();
    source->loop = false;
    hiteffects.push_back(source);
  }
  for (EffectType type :
       {EffectType::clear, EffectType::sound_brick_hit, EffectType::sound_Item_X}) {
    if (auto clip = ResourceManager::LoadShared<zv::AudioClip>("Audio", EffectName(type)))
      hit_clips[type] = clip;
  }
  initialized = true;
}

void SoundManager::SetSwitch(std::string_view key, bool on) {
  if (zv::PreferenceStore* prefs = CurrentPrefs()) {
    prefs->SetInt(key, on ? 1 : 0);
    prefs->Save();
  }
}

void SoundManager::TurnMusicOn(bool onlyoption) {
  if (!init_check_.Ready(initialized, "TurnMusicOn")) return;
  musicOn = true;
  SetSwitch(pref_keys::kMusicOn, true);
  // With onlyoption set, just the switch changes. Otherwise this starts the clip that MusicFade
  // may have put in musics[0] while music was off.
  if (!onlyoption && musics[0]->clip) musics[0]->Play();
}

void SoundManager::TurnMusicOff() {
  if (!init_check_.Ready(initialized, "TurnMusicOff")) return;
  musicOn = false;
  SetSwitch(pref_keys::kMusicOn, false);
  for (auto* m : musics) {
    if (m->clip) m->Stop();
  }
}

void SoundManager::TurnEffectOn() {
  if (!init_check_.Ready(initialized, "TurnEffectOn")) return;
  effectOn = true;
  SetSwitch(pref_keys::kEffectOn, true);
}

void SoundManager::TurnEffectOff() {
  if (!init_check_.Ready(initialized, "TurnEffectOff")) return;
  effectOn = false;
  SetSwitch(pref_keys::kEffectOn, false);
  for (auto& [type, source] : effects2) {
    if (source->clip) source->Stop();
  }
}

bool SoundManager::PlayMusic(MusicType musicType) {
  if (!init_check_.Ready(initialized, "PlayMusic")) return false;
  // Loaded before anything is stopped, so a missing clip leaves the current music as it is.
  auto clip = ResourceManager::LoadShared<zv::AudioClip>("Audio/bgm", MusicName(musicType));
  if (!clip) return false;
  // Ends a fade still under way, which would otherwise set volumes against the new one.
  StopAllRoutines();
  StartRoutine(MusicFade(clip));
  return true;
}

zv::Routine SoundManager::MusicFade(std::shared_ptr<zv::AudioClip> clip) {
  // The playing source moves to [1] to fade out, and the idle one becomes [0] and takes the new
  // clip.
  std::swap(musics[0], musics[1]);
  musics[0]->clip = std::move(clip);
  // With music off the clip is still put in place at full volume, ready for TurnMusicOn to start.
  if (!musicOn) {
    musics[0]->set_volume(1.0f);
    musics[1]->Stop();
    co_return;
  }
  musics[0]->Play();
  const zv::Time& time = zv::Engine::current().time();
  const double start = time.time;
  while (time.time - start < BGM_FADE_DURATION) {
    // k grows from 0 towards 1 over the 0.3 s: after 0.15 s it is 0.5 and both sources are at half
    // volume.
    const float k = static_cast<float>((time.time - start) / BGM_FADE_DURATION);
    musics[0]->set_volume(k);
    musics[1]->set_volume(1.0f - k);
    co_await zv::NextFrame();
  }
  // The last pass can leave k short of 1, so the final volume is set here.
  musics[0]->set_volume(1.0f);
  musics[1]->Stop();
}

bool SoundManager::StopMusic() {
  if (!init_check_.Ready(initialized, "StopMusic")) return false;
  StartRoutine(MusicStop());
  return true;
}

zv::Routine SoundManager::MusicStop() {
  if (!musicOn) {
    musics[0]->Stop();
    co_return;
  }
  const zv::Time& time = zv::Engine::current().time();
  const double start = time.time;
  while (time.time - start < BGM_FADE_DURATION) {
    musics[0]->set_volume(1.0f - static_cast<float>((time.time - start) / BGM_FADE_DURATION));
    co_await zv::NextFrame();
  }
  musics[0]->Stop();
}

bool SoundManager::PlayEffect(EffectType effectType, float delay, bool delaystart) {
  if (!init_check_.Ready(initialized, "PlayEffect")) return false;
  // Effects being switched off counts as handled; false is kept for requests that are dropped or
  // have no source.
  if (!effectOn) return true;
  auto it = effects2.find(effectType);
  if (it == effects2.end()) return false;
  zv::AudioSource* source = it->second;
  // Started this frame already: the second request is dropped.
  if (source->is_playing() && source->time() == 0.0f) return false;
  StartRoutine(EffectRoutine(source, source->clip.get(), delay, delaystart));
  return true;
}

zv::Routine SoundManager::EffectRoutine(zv::AudioSource* source, zv::AudioClip* clip, float delay,
                                        bool delaystart) {
  zv::Ref<zv::AudioSource> src(source);
  // Takes out one entry for the clip. It may be gone already, since ClearEffect can empty the list
  // during the wait.
  auto take_out = [this, clip] {
    auto it = std::find(playingClips.begin(), playingClips.end(), clip);
    if (it != playingClips.end()) playingClips.erase(it);
  };
  // Without a delay no window stays open: the entry is added and removed in the same step, so
  // later requests are not held back.
  if (delay == 0.0f) {
    source->Play();
    playingClips.push_back(clip);
    take_out();
    co_await zv::NextFrame();
    co_return;
  }
  // The clip's window is open, so nothing plays, although PlayEffect has already returned true.
  // With a delay of 0.1, a request 0.05 s after the first ends here.
  if (std::find(playingClips.begin(), playingClips.end(), clip) != playingClips.end()) {
    co_await zv::NextFrame();
    co_return;
  }
  if (delaystart) {
    source->PlayDelayed(delay);
  } else {
    source->Play();
  }
  playingClips.push_back(clip);
  co_await zv::WaitSeconds(delay);
  take_out();
  co_await zv::NextFrame();
}

bool SoundManager::PlayEffect_ver2(EffectType effectType, float delay) {
  if (!init_check_.Ready(initialized, "PlayEffect_ver2")) return false;
  if (!effectOn) return true;
  auto it = hit_clips.find(effectType);
  if (it == hit_clips.end()) return false;
  // Item sounds have their own list, so they and brick hits do not block each other. clear shares
  // the list of sound_brick_hit and is refused while a hit window is open.
  auto& windows = effectType == EffectType::sound_Item_X ? NewplayingClips_item : NewplayingClips;
  if (!windows.empty()) return false;
  zv::AudioSource* free_source = nullptr;
  for (auto* s : hiteffects) {
    if (!s->clip || !s->is_playing()) {
      free_source = s;
      break;
    }
  }
  if (free_source == nullptr) return true;  // every source busy: nothing played, no window
  free_source->clip = it->second;
  free_source->Play();
  windows.push_back({it->second.get(), delay, 0.0f});
  return true;
}

void SoundManager::Update() {
  // Most frames have no window open; the lists of finished ones are always left empty.
  if (NewplayingClips.empty() && NewplayingClips_item.empty()) return;
  const float dt = zv::Engine::current().time().delta;
  auto step = [dt](std::vector<newplayingClips>& open, std::vector<newplayingClips>& done) {
    // A window closes once its time exceeds the aim. With an aim of 0.07 and frames of 1/60 s,
    // four frames give about 0.067 and the fifth, about 0.083, closes it.
    for (auto& w : open) {
      w.m_acctime += dt;
      if (w.m_aimtime < w.m_acctime) done.push_back(w);
    }
    // Finished windows were copied to done so that the loop above does not erase from the list it
    // walks; the copies hold equal values, which is how each is found again.
    for (const auto& d : done) {
      auto it = std::find_if(open.begin(), open.end(), [&](const newplayingClips& w) {
        return w.m_clip == d.m_clip && w.m_aimtime == d.m_aimtime && w.m_acctime == d.m_acctime;
      });
      if (it != open.end()) open.erase(it);
    }
    done.clear();
  };
  step(NewplayingClips, NewplayingClips_remove);
  step(NewplayingClips_item, NewplayingClips_item_remove);
}
