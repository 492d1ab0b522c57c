/*
 * Parses clips from JSON and plays them on a node and the nodes below it. Deserialize adds inline
 * clips at once but only notes file names, which Start reads through a cache shared by all
 * Animation components; both routes end in AddClip, which pairs the shared constant clip with a
 * state of this component. Play enables one state and wakes LateUpdate, which gives the frame's
 * delta to Advance: it moves the time, fires events, folds the time by the wrap mode and passes it
 * to Apply, which writes each track's value to its node.
 */
#include "platform/ui/animation.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"

namespace zv {

namespace {

bool ParseProperty(const std::string& s, AnimProperty& p) {
  static const std::map<std::string, AnimProperty> kNames{
      {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale},
      {"rotation", AnimProperty::Rotation}, {"alpha", AnimProperty::Alpha},
      {"color", AnimProperty::Color},       {"active", AnimProperty::Active}};
  auto it = kNames.find(s);
  if (it == kNames.end()) return false;
  p = it->second;
  return true;
}

// How many numbers a key needs after its time: FromJson rejects shorter keys by it, so a color key
// is [t, r, g, b, a]. It must not exceed the four slots of AnimKey::v.
size_t Arity(AnimProperty p) {
  switch (p) {
    case AnimProperty::Position:
    case AnimProperty::Scale:
      return 2;
    case AnimProperty::Color:
      return 4;
    default:
      return 1;
  }
}

}  // namespace

// Stops at the first bad track, key or event with out already partly filled, so callers use out
// only after true. Text that failed to parse gives a value that is no object and ends at the first
// test.
bool AnimationClip::FromJson(const Json& json, AnimationClip& out, std::string& error) {
  if (!json.is_object()) {
    error = "a clip must be an object";
    return false;
  }
  out = {};
  out.name = json.value("name", std::string());
  if (out.name.empty()) {
    error = "a clip needs a name";
    return false;
  }
  const std::string wrap = json.value("wrap", std::string("once"));
  // An unknown word falls back to Once without an error, while an unknown track property rejects
  // the whole clip.
  out.wrap = wrap == "loop"       ? AnimWrap::Loop
             : wrap == "pingpong" ? AnimWrap::PingPong
             : wrap == "clamp"    ? AnimWrap::ClampForever
                                  : AnimWrap::Once;
  float last = 0.0f;
  if (json.contains("tracks") && json["tracks"].is_array()) {
    for (const auto& t : json["tracks"]) {
      AnimTrack track;
      if (!t.is_object() || !ParseProperty(t.value("property", std::string()), track.property)) {
        error = "clip " + out.name + ": a track needs a known property";
        return false;
      }
      track.path = t.value("path", std::string());
      const size_t n = Arity(track.property);
      if (t.contains("keys") && t["keys"].is_array()) {
        for (const auto& k : t["keys"]) {
          if (!k.is_array() || k.size() < 1 + n) {
            error = "clip " + out.name + ": a key is [time, value...]";
            return false;
          }
          AnimKey key;
          for (size_t i = 0; i <= n; ++i) {
            if (!k[i].is_number()) {
              error = "clip " + out.name + ": key values must be numbers";
              return false;
            }
          }
          key.time = k[0].get<float>();
          for (size_t i = 0; i < n; ++i) key.v[i] = k[i + 1].get<float>();
          track.keys.push_back(key);
          last = std::max(last, key.time);
        }
      }
      // Apply relies on this order. Keys with equal times keep their written order, which makes a
      // jump: with [0, 0], [1, 5], [1, 9], [2, 9] the value climbs to 5 at time 1 and is 9 right
      // after.
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
      out.tracks.push_back(std::move(track));
    }
  }
  if (json.contains("events") && json["events"].is_array()) {
    for (const auto& e : json["events"]) {
      if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string()) {
        error = "clip " + out.name + ": an event is [time, \"name\"]";
        return false;
      }
      out.events.push_back({e[0].get<float>(), e[1].get<std::string>()});
      last = std::max(last, e[0].get<float>());
    }
  }
  // last covers events as well as keys: keys up to 0.5 and an event at 0.8 give a length of 0.8. A
  // given length is taken as it is.
  out.length =
      json.contains("length") && json["length"].is_number() ? json["length"].get<float>() : last;
  return true;
}

void Animation::Deserialize(FieldReader& f) {
  f.Read("default_clip", default_clip);
  f.Read("play_automatically", play_automatically);
  f.Read("ignore_time_scale", ignore_time_scale);
  f.Read("restart_on_enable", restart_on_enable);
  if (const Json* clips = f.Raw("clips"); clips != nullptr && clips->is_array()) {
    for (const auto& c : *clips) {
      auto clip = std::make_shared<AnimationClip>();
      std::string error;
      if (AnimationClip::FromJson(c, *clip, error)) {
        AddClip(clip);
      } else {
        spdlog::error("{}: {}", f.context(), error);
      }
    }
  }
  std::vector<std::string> files;
  if (f.Read("clip_files", files)) {
    for (const auto& name : files) pending_files_.emplace_back(name, f.context());
  }
  if (default_clip.empty() && !states_.empty()) default_clip = states_.begin()->first;
}

// A clip with a known name replaces the old one inside the same state, so time, speed and enabled
// carry over. The first clip added becomes the default when none was named.
void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  AnimationState& s = states_[clip->name];
  targets_clip_ = nullptr;  // a clip it replaces may leave its address to another
  s.name = clip->name;
  s.clip = std::move(clip);
  if (default_clip.empty()) default_clip = s.name;
}

void Animation::Start() {
  // Clip files load once per name for the whole run.
  static std::map<std::string, std::shared_ptr<const AnimationClip>> loaded;
  for (const auto& [name, context] : pending_files_) {
    auto it = loaded.find(name);
    if (it == loaded.end()) {
      std::shared_ptr<const AnimationClip> clip;
      auto text = Engine::current().resources().ReadText("anims/" + name + ".json");
      if (!text) {
        spdlog::error("{}: animation \"{}\" not found", context, name);
      } else {
        auto parsed = std::make_shared<AnimationClip>();
        std::string error;
        const Json json = Json::parse(*text, nullptr, false);
        if (AnimationClip::FromJson(json, *parsed, error)) {
          clip = parsed;
        } else {
          spdlog::error("animation \"{}\": {}", name, error);
        }
      }
      // A failed load is stored too, as null, so later components asking for the same name skip
      // the read, and AddClip ignores it.
      it = loaded.emplace(name, clip).first;
    }
    AddClip(it->second);
  }
  pending_files_.clear();
  // A clip that is already playing is left to run instead of being replaced by the default.
  if (play_automatically && !default_clip.empty() && !is_playing()) Play(default_clip);
}

void Animation::OnEnable() {
  if (!restart_on_enable || default_clip.empty()) return;
  // Play goes on from the stored time, so the rewind comes first. If the default is in a file
  // Start has yet to read, the name is unknown here and nothing happens.
  if (AnimationState* s = State(default_clip)) s->time = 0.0f;
  Play(default_clip);
}

bool Animation::Play(const std::string& name) {
  auto it = states_.find(name);
  if (it == states_.end()) return false;
  // The others keep their times, so a later Play resumes them where they stood.
  for (auto& [n, s] : states_) {
    if (n != name) s.enabled = false;
  }
  it->second.enabled = true;
  may_play_ = true;
  WakeLateUpdate();
  // Shows the pose at once instead of at the next LateUpdate.
  Apply(it->second, it->second.time);
  return true;
}

// Rewinds without calling Apply or on_finished, so the nodes keep the pose they had.
void Animation::Stop() {
  for (auto& [n, s] : states_) {
    s.enabled = false;
    s.time = 0.0f;
  }
}

void Animation::Stop(const std::string& name) {
  if (auto* s = State(name)) {
    s->enabled = false;
    s->time = 0.0f;
  }
}

bool Animation::IsPlaying(const std::string& name) const {
  auto it = states_.find(name);
  return it != states_.end() && it->second.enabled;
}

bool Animation::is_playing() const {
  if (!may_play_) return false;
  for (const auto& [n, s] : states_) {
    if (s.enabled) return true;
  }
  return false;
}

AnimationState* Animation::State(const std::string& name) {
  auto it = states_.find(name);
  return it == states_.end() ? nullptr : &it->second;
}

void Animation::LateUpdate() {
  // Most clips rest (a board's bricks play theirs once, as they appear).
  if (!is_playing()) {
    may_play_ = false;
    RestLateUpdate();  // until the next Play
    return;
  }
  const Time& t = Engine::current().time();
  Advance(ignore_time_scale ? t.unscaled_delta : t.delta);
}

void Animation::Sample() {
  for (auto& [n, s] : states_) {
    if (s.enabled) Apply(s, s.time);
  }
}

void Animation::Advance(float delta) {
  for (auto& [n, s] : states_) {
    if (!s.enabled || !s.clip) continue;
    const AnimationClip& clip = *s.clip;
    const float before = s.time;
    s.time += delta * s.speed;
    // Events between the old and the new time, in the direction of play.
    for (const auto& e : clip.events) {
      // The interval leaves out its start and includes its end, so an event between two steps
      // fires once: one at 0.5 fires in the step from 0.4 to 0.5, not in the next. That alone
      // would lose an event at time 0, hence the second test; delta > 0 keeps it from repeating
      // while time stands still.
      const bool crossed = s.speed >= 0 ? (e.time > before && e.time <= s.time) ||
                                              (before == 0.0f && e.time == 0.0f && delta > 0)
                                        : (e.time < before && e.time >= s.time);
      if (!crossed) continue;
      const Ref<Animation> self(this);  // a handler may destroy this
      auto handlers = on_event;
      for (auto& h : handlers) h(e.name);
      if (!self) return;
    }
    // s.time stays the running total and only at is folded. With length 2, Loop turns 5 into 1 and
    // -0.5 into 1.5; PingPong has a cycle of 4, so 3 becomes 1 on the way back.
    const float len = clip.length;
    float at = s.time;
    bool finished = false;
    if (len <= 0.0f) {
      at = 0.0f;
      finished = clip.wrap == AnimWrap::Once;
    } else if (clip.wrap == AnimWrap::Loop) {
      at = std::fmod(s.time, len);
      if (at < 0) at += len;
    } else if (clip.wrap == AnimWrap::PingPong) {
      const float cycle = std::fmod(std::fabs(s.time), 2.0f * len);
      at = cycle <= len ? cycle : 2.0f * len - cycle;
    } else if (clip.wrap == AnimWrap::ClampForever) {
      at = std::clamp(s.time, 0.0f, len);
    } else if (s.time >= len || s.time < 0.0f) {
      at = std::clamp(s.time, 0.0f, len);
      finished = true;
    }
    Apply(s, at);
    if (finished) {
      // Cleared before the handlers run, so that one of them can Play the same clip again and have
      // it last.
      s.enabled = false;
      s.time = 0.0f;
      const Ref<Animation> self(this);
      auto handlers = on_finished;
      // n lives in states_, which goes away if a handler destroys this; the copies serve the
      // remaining handlers.
      const std::string name = n;
      for (auto& h : handlers) h(name);
      if (!self) return;
    }
  }
}

Node* Animation::TrackTarget(const AnimationClip& clip, size_t track) {
  Node* own = node();
  // Entries match clip.tracks by index, so the whole list is rebuilt when the clip or the tree
  // version differs.
  if (targets_clip_ != &clip || targets_version_ != own->tree_version()) {
    targets_.clear();
    for (const auto& t : clip.tracks) targets_.push_back(t.path.empty() ? own : own->Find(t.path));
    targets_clip_ = &clip;
    targets_version_ = own->tree_version();
  }
  return targets_[track];
}

void Animation::Apply(const AnimationState& state, float time) {
  if (!state.clip) return;
  const AnimationClip& clip = *state.clip;
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimTrack& track = clip.tracks[i];
    if (track.keys.empty()) continue;
    // Asked again for each track: one that shows or hides a node may change the tree.
    Node* target = TrackTarget(clip, i);
    if (target == nullptr) continue;
    AnimKey v = track.keys.front();
    // Outside the keys the nearest end holds: the first key's value before it, the last one's from
    // its time on.
    if (time >= track.keys.back().time) {
      v = track.keys.back();
    } else if (time > track.keys.front().time) {
      for (size_t i = 1; i < track.keys.size(); ++i) {
        // Finds the first key at or after time. At 0.25 between [0, 10] and [1, 20], t is 0.25 and
        // the value 12.5.
        if (time > track.keys[i].time) continue;
        const AnimKey& a = track.keys[i - 1];
        const AnimKey& b = track.keys[i];
        const float span = b.time - a.time;
        const float t = span > 0 ? (time - a.time) / span : 1.0f;
        for (int k = 0; k < 4; ++k) v.v[k] = a.v[k] + (b.v[k] - a.v[k]) * t;
        break;
      }
    }
    switch (track.property) {
      case AnimProperty::Position:
        target->set_local_position({v.v[0], v.v[1], target->local_position().z});
        break;
      case AnimProperty::Scale:
        target->set_local_scale({v.v[0], v.v[1], target->local_scale().z});
        break;
      case AnimProperty::Rotation:
        target->set_local_rotation(v.v[0]);
        break;
      case AnimProperty::Alpha:
        // The widget comes first; a UiRoot is faded only on a node without one.
        if (auto* w = target->GetComponent<Widget>()) {
          w->color.a = v.v[0];
        } else if (auto* r = target->GetComponent<UiRoot>()) {
          r->alpha = v.v[0];
        }
        break;
      case AnimProperty::Color:
        if (auto* w = target->GetComponent<Widget>()) w->color = {v.v[0], v.v[1], v.v[2], v.v[3]};
        break;
      case AnimProperty::Active:
        // Steps, not interpolation: on from the key whose value is 1.
        {
          bool on = track.keys.front().v[0] >= 0.5f;
          for (const auto& k : track.keys) {
            if (k.time <= time) on = k.v[0] >= 0.5f;
          }
          // A track never switches the node that carries this component, only others.
          if (target != node()) target->SetActive(on);
        }
        break;
    }
  }
}

}  // namespace zv
