#pragma once
// The mixer: opened on first use (SDL2_mixer; with SDL_AUDIODRIVER=dummy it runs headless),
// hands every source a channel of its own, and keeps a trace of what was started so tests can
// check sounds without speakers. When no device opens, sources still keep their play state
// and the trace; nothing is heard.
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct PlayedSound {
  std::string clip;
  uint64_t frame = 0;
  double realtime = 0.0;
};

class AudioDevice {
 public:
  static AudioDevice& Get();

  // Opens the mixer once; false when audio is unavailable (then silent).
  bool Open();
  bool is_open() const { return open_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  // Stops and restarts the whole output (the app in the background, or a restart of the
  // device's sound): every channel holds where it is and goes on when resumed.
  void PauseOutput();
  void ResumeOutput();
  bool output_paused() const { return output_paused_; }

  int AllocateChannel();
  void FreeChannel(int channel);

  void RecordPlay(const std::string& clip);
  const std::vector<PlayedSound>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

 private:
  AudioDevice() = default;
  static constexpr size_t kMaxTrace = 4096;
  bool tried_ = false;
  bool open_ = false;
  bool output_paused_ = false;
  int frequency_ = 44100;
  int channels_ = 2;
  int allocated_ = 0;
  std::vector<int> free_;
  std::vector<PlayedSound> played_;
};

}  // namespace zv
