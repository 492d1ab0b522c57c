/*
 * Tests when the sound manager starts, drops, fades and stops sounds. Frames are stepped by hand
 * at 60 a second, and the sources' play counters and volumes show what happened. Effects have one
 * source each and are limited per frame or by a delay, hit sounds share a pool of 30 sources and
 * are limited by a time window per sound, and music fades between two sources. Initialize must
 * come first, since it creates the sources, and the two switches are kept in the preferences.
 */
#include <gtest/gtest.h>

#include "core/current_prefs.h"
#include "core/sound_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/store/preference_store.h"
#include "tests/core/core_ui_fixture.h"

namespace {

using ET = SoundManager::EffectType;

class SoundTest : public CoreUiTest {
 protected:
  SoundManager& sound() { return *SoundManager::Instance(); }
  // Sums the starts over the whole pool, because a hit may land on any free source. The number
  // counts starts, so it does not drop when a sound ends.
  int HitStarts() {
    int n = 0;
    for (auto* s : sound().hiteffects) n += s->plays();
    return n;
  }
};

TEST_F(SoundTest, NothingPlaysBeforeInitializeAndEverySourceIsMadeThen) {
  EXPECT_FALSE(sound().PlayEffect(ET::sound_btn_nomal, 0, false));
  EXPECT_FALSE(sound().PlayEffect_ver2(ET::sound_brick_hit, 0.07f));
  EXPECT_FALSE(sound().PlayMusic(SoundManager::MusicType::bgm_lobby));
  EXPECT_FALSE(sound().StopMusic());
  sound().Initialize();
  sound().Initialize();                     // once only
  EXPECT_EQ(sound().effects2.size(), 11u);  // 1 to 11; Count and the item sound have none
  EXPECT_EQ(sound().effects2.count(ET::sound_Item_X), 0u);
  EXPECT_EQ(sound().hiteffects.size(), 30u);
  EXPECT_EQ(sound().hit_clips.size(), 3u);
  EXPECT_EQ(sound().musics.size(), 2u);
  // The manager itself, two music sources, eleven effects and thirty hit sources: 44, which a
  // second Initialize would have raised.
  EXPECT_EQ(sound().node()->components().size(), 1u + 2u + 11u + 30u);
}

TEST_F(SoundTest, TheSameEffectTwiceInAFrameStartsOnceAndRestartsNextFrame) {
  sound().Initialize();
  zv::AudioSource* click = sound().effects2.at(ET::sound_btn_nomal);
  EXPECT_TRUE(sound().PlayEffect(ET::sound_btn_nomal, 0, false));
  EXPECT_FALSE(sound().PlayEffect(ET::sound_btn_nomal, 0, false));
  EXPECT_EQ(click->plays(), 1);
  h.Step();
  EXPECT_TRUE(sound().PlayEffect(ET::sound_btn_nomal, 0, false));
  EXPECT_EQ(click->plays(), 2);
  // With a delay, repeats inside it are dropped; ClearEffect lifts the block.
  zv::AudioSource* reward = sound().effects2.at(ET::sound_reward);
  // The last argument is false, so the sound starts at once and the 0.5 s only blocks repeats.
  EXPECT_TRUE(sound().PlayEffect(ET::sound_reward, 0.5f, false));
  // Three frames are 0.05 s, well inside the delay.
  h.Step(3);
  sound().PlayEffect(ET::sound_reward, 0.5f, false);
  EXPECT_EQ(reward->plays(), 1);
  sound().ClearEffect();
  // Moves to a new frame, so the rule against repeats within one frame plays no part in the
  // result.
  h.Step();
  sound().PlayEffect(ET::sound_reward, 0.5f, false);
  EXPECT_EQ(reward->plays(), 2);
  // A scheduled start sounds only after its delay.
  zv::AudioSource* warning = sound().effects2.at(ET::sound_warning);
  // With true the same number postpones the start. The call already reports success although
  // nothing has sounded yet.
  EXPECT_TRUE(sound().PlayEffect(ET::sound_warning, 0.25f, true));
  EXPECT_EQ(warning->plays(), 0);
  // 16 frames are 0.267 s, just past the 0.25 s delay.
  h.Step(16);
  EXPECT_EQ(warning->plays(), 1);
}

TEST_F(SoundTest, ABurstOfBrickHitsIsLimitedToTheRateAndItemsHaveTheirOwnWindow) {
  sound().Initialize();
  for (int i = 0; i < 100; ++i) sound().PlayEffect_ver2(ET::sound_brick_hit, 0.07f);
  EXPECT_EQ(HitStarts(), 1);
  EXPECT_TRUE(sound().PlayEffect_ver2(ET::sound_Item_X, 0.15f));  // independent window
  EXPECT_EQ(HitStarts(), 2);
  // Requested every frame: one start per five frames (5/60 s > 0.07 s > 4/60 s).
  std::vector<int> started_at;
  // The window opened by the burst above counts as frame 0, so the first new start comes at frame
  // 5. Each start opens the next window.
  for (int frame = 1; frame <= 30; ++frame) {
    h.Step();
    const int before = HitStarts();
    for (int i = 0; i < 100; ++i) sound().PlayEffect_ver2(ET::sound_brick_hit, 0.07f);
    if (HitStarts() > before) started_at.push_back(frame);
  }
  EXPECT_EQ(started_at, (std::vector<int>{5, 10, 15, 20, 25, 30}));
  EXPECT_FALSE(sound().PlayEffect_ver2(ET::sound_btn_nomal, 0.1f));  // not a hit sound
}

TEST_F(SoundTest, WithEveryHitSourceBusyARequestOpensNoWindow) {
  sound().Initialize();
  auto clip = sound().hit_clips.at(ET::sound_brick_hit);
  // Fills the pool completely, so the request below finds no free source.
  for (auto* s : sound().hiteffects) {
    s->clip = clip;
    s->Play();
  }
  // The request still reports true. No window is opened for it, so a later hit is not blocked by
  // one that made no sound.
  EXPECT_TRUE(sound().PlayEffect_ver2(ET::sound_brick_hit, 0.07f));
  EXPECT_TRUE(sound().NewplayingClips.empty());
}

TEST_F(SoundTest, BothSwitchesSilenceTheirSourcesAndPersist) {
  sound().Initialize();
  ASSERT_TRUE(sound().PlayMusic(SoundManager::MusicType::bgm_lobby));
  // Half a second, longer than the 0.3 s fade, so the volume has reached its full value.
  h.Step(30);
  EXPECT_TRUE(sound().GetPlayMusic()->is_playing());
  EXPECT_FLOAT_EQ(sound().GetPlayMusic()->volume(), 1.0f);
  sound().TurnMusicOff();
  for (auto* m : sound().musics) EXPECT_FALSE(m->is_playing());
  // The default given here is the opposite of the expected value, so a preference that was not
  // written fails the check.
  EXPECT_EQ(CurrentPrefs()->GetInt("MusicOn", 1), 0);
  sound().TurnMusicOn(true);  // the pause menu: switch and preference, no music
  EXPECT_TRUE(sound().IsMusicOn());
  EXPECT_FALSE(sound().GetPlayMusic()->is_playing());
  // With false the switch also starts the music again, unlike the call above.
  sound().TurnMusicOn(false);
  EXPECT_TRUE(sound().GetPlayMusic()->is_playing());

  sound().PlayEffect(ET::sound_reward, 0, false);
  zv::AudioSource* reward = sound().effects2.at(ET::sound_reward);
  EXPECT_TRUE(reward->is_playing());
  sound().TurnEffectOff();
  EXPECT_FALSE(reward->is_playing());
  EXPECT_EQ(CurrentPrefs()->GetInt("EffectOn", 1), 0);
  EXPECT_TRUE(sound().PlayEffect(ET::sound_reward, 0, false));  // true, and nothing plays
  EXPECT_TRUE(sound().PlayEffect_ver2(ET::sound_brick_hit, 0.07f));
  EXPECT_FALSE(reward->is_playing());
  // The accepted hit request was silent too: no source in the pool was started.
  EXPECT_EQ(HitStarts(), 0);
  sound().TurnEffectOn();
  EXPECT_EQ(CurrentPrefs()->GetInt("EffectOn", 0), 1);
}

TEST_F(SoundTest, MusicCrossFadesAndStopsWithOrWithoutTheFade) {
  sound().Initialize();
  ASSERT_TRUE(sound().PlayMusic(SoundManager::MusicType::bgm_lobby));
  h.Step(30);
  zv::AudioSource* first = sound().musics[0];
  ASSERT_TRUE(sound().PlayMusic(SoundManager::MusicType::bgm_lobby));
  h.Step(9);  // 0.15 s into the 0.3 s fade
  // Starting music swaps the two sources: the new one takes index 0 and the old one moves to 1 to
  // fade out.
  EXPECT_EQ(sound().musics[1], first);
  // Halfway through the fade both are near 0.5. One frame moves the volume by about 0.056, so the
  // tolerance covers a frame either way.
  EXPECT_NEAR(sound().musics[0]->volume(), 0.5f, 0.1f);
  EXPECT_NEAR(first->volume(), 0.5f, 0.1f);
  // Together with the nine frames before, this makes 0.35 s, so the fade is over.
  h.Step(12);
  EXPECT_FALSE(first->is_playing());
  EXPECT_FLOAT_EQ(sound().musics[0]->volume(), 1.0f);
  EXPECT_FALSE(sound().PlayMusic(SoundManager::MusicType::None));  // no such clip
  EXPECT_TRUE(sound().musics[0]->is_playing());
  ASSERT_TRUE(sound().StopMusic());
  // 25 frames are about 0.42 s, enough for the fade out to finish.
  h.Step(25);
  EXPECT_FALSE(sound().musics[0]->is_playing());
  // With music off the stop is immediate.
  sound().TurnMusicOn(false);
  // The field is set directly because TurnMusicOff would stop the sources itself and leave
  // StopMusic nothing to do.
  sound().musicOn = false;
  sound().StopMusic();
  // No frame is stepped after the stop, so a fade would still be playing here.
  EXPECT_FALSE(sound().musics[0]->is_playing());
}

}  // namespace
