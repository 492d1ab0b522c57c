/*
 * Checks sound playback through a real engine, with SDL's dummy driver standing in when the
 * environment names none. Clips are loaded from the build's resources folder, a source plays them
 * on a node, and time moves only when a test steps the engine, so play positions can be compared
 * with frame counts. The audio device is shared by the whole process and logs what was sounded, so
 * a test that counts entries clears that log first. The later tests make sources from JSON
 * templates instead of by hand.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already set in the environment. The variable has to be in place
    // before anything opens the device, as SDL reads it then.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    zv::EngineOptions options;
    options.resource_roots = {std::filesystem::path(ZV_BINARY_DIR) / "resources"};
    engine = std::make_unique<zv::Engine>(options);
    node = engine->scenes().active().CreateRoot("Speaker");
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine->Step(zv::Time::kLogicDelta);
  }
  // node is a plain pointer to a root in this engine's active scene, so it must not be used once
  // the engine is gone.
  std::unique_ptr<zv::Engine> engine;
  zv::Node* node = nullptr;
};

TEST_F(AudioTest, TheSynthesisedClipsLoadWithTheirLengths) {
  EXPECT_TRUE(zv::AudioDevice::Get().Open());  // the dummy driver opens headless
  for (const char* name :
       {"clear", "lose", "sound_ball_collect", "sound_brick_missileplus", "sound_bricks_turn",
        "sound_btn_cancel", "sound_btn_nomal", "sound_reward", "sound_warning",
        "sound_shop_ball_sell", "sound_brick_hit", "sound_Item_X", "bgm/bgm_lobby"}) {
    auto clip = zv::AudioClip::Load(engine->resources(), std::string("Audio/") + name);
    ASSERT_TRUE(clip) << name;
    // The bounds catch a clip that decoded to next to nothing or to a runaway length.
    EXPECT_GT(clip->length(), 0.01f) << name;
    EXPECT_LT(clip->length(), 30.0f) << name;
  }
  EXPECT_GT(zv::AudioClip::Load(engine->resources(), "Audio/bgm/bgm_lobby")->length(), 5.0f);
  EXPECT_FALSE(zv::AudioClip::Load(engine->resources(), "Audio/none_such"));
}

TEST_F(AudioTest, ASourceKeepsItsPlayStatePositionAndSchedule) {
  auto* source = node->AddComponent<zv::AudioSource>();
  source->clip = zv::AudioClip::Load(engine->resources(), "Audio/sound_reward");
  ASSERT_TRUE(source->clip);
  const float length = source->clip->length();
  // The counts below start from here: 1 for this Play, then 2 once the delayed one sounds.
  zv::AudioDevice::Get().ClearPlayed();
  source->Play();
  EXPECT_TRUE(source->is_playing());
  EXPECT_EQ(source->time(), 0.0f);  // started in this frame
  Step();
  EXPECT_NEAR(source->time(), zv::Time::kLogicDelta, 1e-4f);
  // Frame counts here take 60 logic frames to the second. The cast rounds down, so the 2 extra
  // frames make sure the end is passed.
  Step(static_cast<int>(length * 60) + 2);
  EXPECT_FALSE(source->is_playing());
  // Scheduled half a second ahead: playing at once, sounding only then.
  source->PlayDelayed(0.5f);
  EXPECT_TRUE(source->is_playing());
  // Half a second is 30 frames: after 20 the source is still silent at position 0, and after 15
  // more (35 in all) it has sounded and moved on.
  Step(20);
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_EQ(zv::AudioDevice::Get().played().size(), 1u);
  Step(15);
  EXPECT_GT(source->time(), 0.0f);
  EXPECT_EQ(zv::AudioDevice::Get().played().size(), 2u);
  source->Stop();
  EXPECT_FALSE(source->is_playing());
  // Looping never ends by itself.
  source->loop = true;
  source->Play();
  // Runs past two full lengths, so the position must have wrapped to stay below length.
  Step(static_cast<int>(length * 60) * 2 + 5);
  EXPECT_TRUE(source->is_playing());
  EXPECT_LT(source->time(), length);
  source->set_volume(3.0f);
  EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioTest, ATemplateSourceNamesItsClipAndSharesItWithOtherCopies) {
  // The template names its component by this string, so the type is registered before any copy is
  // made.
  engine->component_types().Register<zv::AudioSource>("AudioSource");
  engine->templates().Define("Fx", zv::Json::parse(R"({"name": "Fx", "components": [
      {"type": "AudioSource", "clip": "Audio/sound_Item_X", "volume": 0.5, "play_on_awake": true}]})"));
  zv::Node* a = engine->templates().Instantiate("Fx", nullptr);
  zv::Node* b = engine->templates().Instantiate("Fx", nullptr);
  auto* sa = a->GetComponent<zv::AudioSource>();
  auto* sb = b->GetComponent<zv::AudioSource>();
  ASSERT_TRUE(sa->clip);
  EXPECT_EQ(sa->clip, sb->clip);  // loaded once
  EXPECT_FLOAT_EQ(sa->volume(), 0.5f);
  EXPECT_TRUE(sa->is_playing());
}

TEST_F(AudioTest, APlayOnEnableSourcePlaysEachTimeItsNodeIsShown) {
  engine->component_types().Register<zv::AudioSource>("AudioSource");
  engine->templates().Define("Star", zv::Json::parse(R"({"name": "Star", "active": false,
      "components": [{"type": "AudioSource", "clip": "Audio/sound_reward", "play_on_enable": true}]})"));
  zv::Node* star = engine->templates().Instantiate("Star", nullptr);
  auto* source = star->GetComponent<zv::AudioSource>();
  EXPECT_EQ(source->plays(), 0);  // made hidden: silent
  star->SetActive(true);
  EXPECT_EQ(source->plays(), 1);
  Step();
  star->SetActive(false);
  star->SetActive(true);
  EXPECT_EQ(source->plays(), 2);
}

}  // namespace
