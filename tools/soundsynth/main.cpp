// Renders the game's sound effects and music loops from resources/audio/sounds.json into
// 16-bit mono WAV files, so no recorded asset is needed.
//   zv_soundsynth <sounds.json> <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct Noise {
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

float Wave(const std::string& wave, float phase, Noise& noise) {
  const float p = phase - std::floor(phase);
  if (wave == "sine") return std::sin(kTau * p);
  if (wave == "square") return p < 0.5f ? 1.0f : -1.0f;
  if (wave == "triangle") return 4.0f * std::fabs(p - 0.5f) - 1.0f;
  if (wave == "saw") return 2.0f * p - 1.0f;
  return noise.Next();
}

struct Voice {
  std::string wave = "sine";
  float t = 0, dur = 0.1f, f = 440, f_end = -1, vol = 0.5f, attack = 0.004f, decay = 0,
        release = 0.02f;
};

void Render(const Voice& v, int rate, std::vector<float>& out, Noise& noise) {
  const auto first = static_cast<size_t>(std::max(0.0f, v.t) * rate);
  const auto count = static_cast<size_t>(std::max(0.0f, v.dur) * rate);
  if (out.size() < first + count) out.resize(first + count, 0.0f);
  float phase = 0.0f;
  const float f_end = v.f_end < 0 ? v.f : v.f_end;
  for (size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    const float k = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
    // Exponential glide sounds even across octaves.
    const float f = v.f > 0 && f_end > 0 ? v.f * std::pow(f_end / v.f, k) : v.f;
    phase += f / rate;
    float env = v.attack > 0 ? std::min(1.0f, t / v.attack) : 1.0f;
    if (v.decay > 0) env *= std::exp(-v.decay * t);
    const float left = v.dur - t;
    if (v.release > 0 && left < v.release) env *= std::max(0.0f, left / v.release);
    out[first + i] += Wave(v.wave, phase, noise) * v.vol * env;
  }
}

Voice ReadVoice(const Json& j) {
  Voice v;
  v.wave = j.value("wave", v.wave);
  v.t = j.value("t", v.t);
  v.dur = j.value("dur", v.dur);
  v.f = j.value("f", v.f);
  v.f_end = j.value("f_end", v.f_end);
  v.vol = j.value("vol", v.vol);
  v.attack = j.value("attack", v.attack);
  v.decay = j.value("decay", v.decay);
  v.release = j.value("release", v.release);
  return v;
}

// "C4", "A#3", "Bb2" → Hz; 0 when the token is no note.
float NoteFrequency(const std::string& token) {
  static const std::map<char, int> kSemis{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                          {'G', 7}, {'A', 9}, {'B', 11}};
  if (token.size() < 2) return 0.0f;
  auto it = kSemis.find(token[0]);
  if (it == kSemis.end()) return 0.0f;
  int semi = it->second;
  size_t i = 1;
  if (token[i] == '#') {
    ++semi;
    ++i;
  } else if (token[i] == 'b') {
    --semi;
    ++i;
  }
  if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) return 0.0f;
  const int octave = token[i] - '0';
  const int midi = (octave + 1) * 12 + semi;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

void RenderDrum(char kind, float t, float vol, int rate, std::vector<float>& out, Noise& noise) {
  Voice v;
  v.t = t;
  v.attack = 0.001f;
  if (kind == 'k') {
    v.wave = "sine";
    v.dur = 0.18f;
    v.f = 130;
    v.f_end = 45;
    v.vol = vol;
    v.decay = 16;
  } else if (kind == 's') {
    v.wave = "noise";
    v.dur = 0.14f;
    v.vol = vol * 0.45f;
    v.decay = 22;
    Render(v, rate, out, noise);
    v.wave = "triangle";
    v.f = 220;
    v.f_end = 180;
    v.vol = vol * 0.35f;
    v.decay = 30;
  } else if (kind == 'h') {
    v.wave = "noise";
    v.dur = 0.035f;
    v.vol = vol * 0.16f;
    v.decay = 90;
  } else {
    return;
  }
  Render(v, rate, out, noise);
}

std::vector<float> RenderMusic(const Json& m, int rate, Noise& noise) {
  const float bpm = m.value("bpm", 110.0f);
  const float step = 60.0f / bpm / 4.0f;
  std::vector<float> out;
  size_t longest = 0;
  for (const auto& track : m.at("tracks")) {
    std::istringstream in(track.at("steps").get<std::string>());
    std::vector<std::string> steps;
    for (std::string s; in >> s;) steps.push_back(s);
    longest = std::max(longest, steps.size());
    const float vol = track.value("vol", 0.2f);
    if (track.value("drums", false)) {
      for (size_t i = 0; i < steps.size(); ++i)
        RenderDrum(steps[i][0], static_cast<float>(i) * step, vol, rate, out, noise);
      continue;
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      const float f = NoteFrequency(steps[i]);
      if (f <= 0.0f) continue;
      size_t hold = 1;
      while (i + hold < steps.size() && steps[i + hold] == "-") ++hold;
      Voice v;
      v.wave = track.value("wave", std::string("sine"));
      v.t = static_cast<float>(i) * step;
      v.dur = static_cast<float>(hold) * step;
      v.f = f;
      v.vol = vol;
      v.attack = track.value("attack", 0.005f);
      v.decay = track.value("decay", 1.5f);
      v.release = track.value("release", 0.05f);
      Render(v, rate, out, noise);
    }
  }
  // Exactly the loop length; notes ringing past the end wrap round to the start.
  const size_t length = static_cast<size_t>(static_cast<float>(longest) * step * rate);
  if (out.size() > length && length > 0) {
    for (size_t i = length; i < out.size(); ++i) out[i % length] += out[i];
    out.resize(length);
  }
  return out;
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
  std::filesystem::create_directories(path.parent_path());
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  const float gain = peak > 0.95f ? 0.95f / peak : 1.0f;
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i] * gain, -1.0f, 1.0f) * 32767));
  const auto data_bytes = static_cast<uint32_t>(pcm.size() * 2);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  u32(36 + data_bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data_bytes);
  for (int16_t s : pcm) u16(static_cast<uint16_t>(s));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zv_soundsynth <sounds.json> <output folder>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  const Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    std::cerr << argv[1] << ": not a JSON object\n";
    return 1;
  }
  const std::filesystem::path dir = argv[2];
  const int rate = doc.value("sample_rate", 22050);
  int written = 0;
  try {
    for (const auto& [name, voices] : doc.at("effects").items()) {
      Noise noise;
      std::vector<float> samples;
      for (const auto& v : voices) Render(ReadVoice(v), rate, samples, noise);
      if (!WriteWav(dir / (name + ".wav"), samples, rate)) return 1;
      ++written;
    }
    for (const auto& [name, music] : doc.at("music").items()) {
      Noise noise;
      const std::string folder = music.value("folder", std::string());
      if (!WriteWav(dir / folder / (name + ".wav"), RenderMusic(music, rate, noise), rate))
        return 1;
      ++written;
    }
  } catch (const Json::exception& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  std::cout << "soundsynth: " << written << " sounds in " << dir.string() << "\n";
  return 0;
}
