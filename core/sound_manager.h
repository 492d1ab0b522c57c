#pragma once
// The one player of sound effects and background music, with the music and effect switches.
// Every effect has a source of its own; the very frequent brick-hit and item sounds share a
// bank of 30 sources behind a per-category window, so a volley of 100 balls starts at most one
// brick-hit sound per 0.07 s of game time. Music cross-fades between two sources.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/init_check.h"
#include "core/singleton.h"

namespace zv {
class AudioClip;
class AudioSource;
}  // namespace zv

class SoundManager : public Singleton<SoundManager> {
 public:
  // The member names are the clip names in the resource folder "Audio".
  enum class EffectType : int32_t {
    None = 0,
    clear = 1,
    lose = 2,
    sound_ball_collect = 3,
    sound_brick_missileplus = 4,
    sound_bricks_turn = 5,
    sound_btn_cancel = 6,
    sound_btn_nomal = 7,
    sound_reward = 8,
    sound_warning = 9,
    sound_shop_ball_sell = 10,
    sound_brick_hit = 11,
    Count = 12,
    sound_Item_X = 13,
  };
  enum class MusicType : int32_t { None = 0, bgm_lobby = 1, Count = 2 };

  static constexpr float BGM_FADE_DURATION = 0.3f;
  static constexpr int EFFECT_INSTANCE_COUNT = 1;
  static constexpr int kHitSourceCount = 30;

  struct newplayingClips {
    zv::AudioClip* m_clip = nullptr;
    float m_aimtime = 0.0f;
    float m_acctime = 0.0f;
  };

  std::vector<zv::AudioSource*> musics;  // [0] current, [1] fading out
  std::map<EffectType, zv::AudioSource*> effects2;
  bool musicOn = true;
  bool effectOn = true;
  bool initialized = false;
  InitCheck init_check_{"SoundManager"};
  std::vector<zv::AudioSource*> hiteffects;
  std::map<EffectType, std::shared_ptr<zv::AudioClip>> hit_clips;
  std::vector<zv::AudioClip*> playingClips;
  std::vector<newplayingClips> NewplayingClips;
  std::vector<newplayingClips> NewplayingClips_remove;
  std::vector<newplayingClips> NewplayingClips_item;
  std::vector<newplayingClips> NewplayingClips_item_remove;

  static const char* EffectName(EffectType type);
  static const char* MusicName(MusicType type);

  void Awake() override;
  void Update() override;

  void Initialize();
  bool IsInitialized() const { return initialized; }
  bool IsMusicOn() const { return musicOn; }
  bool IsEffectOn() const { return effectOn; }
  void TurnMusicOn(bool onlyoption);
  void TurnMusicOff();
  void TurnEffectOn();
  void TurnEffectOff();
  zv::AudioSource* GetPlayMusic() const { return musics.empty() ? nullptr : musics[0]; }
  bool PlayMusic(MusicType musicType);
  bool StopMusic();
  void ClearEffect() { playingClips.clear(); }
  bool PlayEffect(EffectType effectType, float delay = 0.0f, bool delaystart = false);
  bool PlayEffect_ver2(EffectType effectType, float delay);

 private:
  zv::Routine MusicFade(std::shared_ptr<zv::AudioClip> clip);
  zv::Routine MusicStop();
  zv::Routine EffectRoutine(zv::AudioSource* source, zv::AudioClip* clip, float delay,
                            bool delaystart);
  void SetSwitch(std::string_view key, bool on);
  // Holds the clips of the effect sources.
  std::vector<std::shared_ptr<zv::AudioClip>> clips_;
};
