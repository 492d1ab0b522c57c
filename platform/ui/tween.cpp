/*
 * Moves a factor between 0 and 1 over time and hands its eased value to a subclass, which writes
 * it to a node, widget or panel. Each frame LateUpdate calls Advance, which waits out the delay,
 * steps the factor, wraps, reflects or ends it by style, and passes it through Sample and Ease to
 * OnSample. Play sets the direction and wakes a stopped tween. The static Begin functions start a
 * tween from the value the node shows now, reusing the node's tween of that type if it has one.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/field_reader.h"
#include "platform/engine/node.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"

namespace zv {

void Tweener::Deserialize(FieldReader& f) {
  f.Read("duration", duration);
  f.Read("delay", delay);
  std::string s;
  // An unknown style name falls back to Once, and an unknown method name to Linear.
  if (f.Read("style", s))
    style = s == "loop"       ? TweenStyle::Loop
            : s == "pingpong" ? TweenStyle::PingPong
                              : TweenStyle::Once;
  if (f.Read("method", s)) {
    method = s == "ease_in"       ? TweenMethod::EaseIn
             : s == "ease_out"    ? TweenMethod::EaseOut
             : s == "ease_in_out" ? TweenMethod::EaseInOut
             : s == "bounce_in"   ? TweenMethod::BounceIn
             : s == "bounce_out"  ? TweenMethod::BounceOut
             : s == "back_out"    ? TweenMethod::BackOut
                                  : TweenMethod::Linear;
  }
  f.Read("ignore_time_scale", ignore_time_scale);
  f.Read("tween_group", tween_group);
  bool on = true;
  // Only an explicit false switches the tween off; a missing field leaves the state as it is.
  if (f.Read("enabled", on) && !on) set_enabled(false);
}

void Tweener::Start() {
  Advance(0.0f);
}

void Tweener::LateUpdate() {
  const Time& t = Engine::current().time();
  Advance(ignore_time_scale ? t.unscaled_delta : t.delta);
}

void Tweener::Advance(float delta) {
  // The first call after a start takes no time, so the frame in which the tween was enabled does
  // not count towards delay or duration.
  if (!started_) {
    started_ = true;
    waited_ = 0.0f;
    delta = 0.0f;
  }
  // Nothing is sampled during the delay. With delay 0.5, 0.4 already waited and a step of 0.2, the
  // wait reaches 0.6 and 0.1 is left to move the factor.
  if (waited_ < delay) {
    waited_ += delta;
    if (waited_ < delay) return;
    delta = waited_ - delay;  // the part of this step past the delay
  }
  // A duration of 0 or less moves a whole length in one step and avoids the division.
  factor_ += duration <= 0.0f ? direction_ : direction_ * delta / duration;
  if (style == TweenStyle::Loop) {
    // Keeps the overshoot, so the loop does not lose time: 1.25 goes on at 0.25.
    if (factor_ > 1.0f) factor_ -= std::floor(factor_);
    if (factor_ < 0.0f) factor_ -= std::floor(factor_);
  } else if (style == TweenStyle::PingPong) {
    if (factor_ > 1.0f) {
      // Reflects the overshoot at the end: 1.25 becomes 0.75 and the tween now runs backwards.
      factor_ = 1.0f - (factor_ - std::floor(factor_));
      direction_ = -direction_;
    } else if (factor_ < 0.0f) {
      factor_ = -factor_;
      factor_ -= std::floor(factor_);
      direction_ = -direction_;
    }
  }
  // The comparisons are strict: a factor of exactly 1 is shown as a normal sample, and the next
  // step beyond it finishes the tween.
  if (style == TweenStyle::Once && (duration <= 0.0f || factor_ > 1.0f || factor_ < 0.0f)) {
    factor_ = std::clamp(factor_, 0.0f, 1.0f);
    Sample(factor_, true);
    // Disabled before the handlers run, so a handler that calls Play finds a stopped tween and
    // starts it afresh.
    set_enabled(false);
    // A handler may destroy the tween or change on_finished, hence the Ref and the copy.
    Ref<Tweener> self(this);
    auto handlers = on_finished;
    for (auto& h : handlers) {
      if (!self) break;
      h();
    }
    return;
  }
  Sample(factor_, false);
}

// A running tween keeps its factor and turns round where it is. A stopped one also keeps its
// factor, but waits the delay again; call ResetToBeginning to play a finished one from its start.
void Tweener::Play(bool forward) {
  direction_ = forward ? 1.0f : -1.0f;
  if (!enabled()) {
    started_ = false;
    set_enabled(true);
  }
  if (is_active_and_enabled()) Advance(0.0f);
}

void Tweener::ResetToBeginning() {
  started_ = false;
  factor_ = direction_ < 0.0f ? 1.0f : 0.0f;
  Sample(factor_, false);
}

void Tweener::set_tween_factor(float factor) {
  factor_ = std::clamp(factor, 0.0f, 1.0f);
  Sample(factor_, false);
}

float Tweener::Ease(float v) const {
  constexpr float pi = std::numbers::pi_v<float>;
  // Four parabolas: the first rises to 1 at 1 / 2.75, the others dip to 0.75, 0.9375 and 0.984375
  // before they come back to 1. BounceIn is the same curve turned round.
  auto bounce = [](float x) {
    if (x < 1 / 2.75f) return 7.5625f * x * x;
    if (x < 2 / 2.75f) {
      x -= 1.5f / 2.75f;
      return 7.5625f * x * x + 0.75f;
    }
    if (x < 2.5f / 2.75f) {
      x -= 2.25f / 2.75f;
      return 7.5625f * x * x + 0.9375f;
    }
    x -= 2.625f / 2.75f;
    return 7.5625f * x * x + 0.984375f;
  };
  switch (method) {
    case TweenMethod::Linear:
      return v;
    case TweenMethod::EaseIn:
      return 1.0f - std::sin(0.5f * pi * (1.0f - v));
    case TweenMethod::EaseOut:
      return std::sin(0.5f * pi * v);
    case TweenMethod::EaseInOut:
      return v - std::sin(v * 2.0f * pi) / (2.0f * pi);
    case TweenMethod::BounceIn:
      return 1.0f - bounce(1.0f - v);
    case TweenMethod::BounceOut:
      return bounce(v);
    case TweenMethod::BackOut: {
      const float s = 1.70158f, x = v - 1.0f;
      return x * x * ((s + 1.0f) * x + s) + 1.0f;
    }
  }
  return v;
}

void Tweener::Sample(float factor, bool finished) {
  OnSample(Ease(std::clamp(factor, 0.0f, 1.0f)), finished);
}

namespace {
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}

// Delay, method and on_finished of a reused tween stay as they were; only the range, duration and
// style are set here.
template <class T, class V>
T* BeginTween(Node* node, float duration, V from, V to) {
  if (node == nullptr) return nullptr;
  T* tween = node->GetComponent<T>();
  if (tween == nullptr) tween = node->AddComponent<T>();
  tween->from = from;
  tween->to = to;
  tween->duration = duration;
  tween->style = TweenStyle::Once;
  // PlayForward comes before the reset because the reset picks its end from the direction; after
  // an earlier PlayReverse it would otherwise begin at `to`.
  tween->PlayForward();
  tween->ResetToBeginning();
  return tween;
}

// Looks for a widget first and a panel second, the order TweenAlpha::OnSample writes in, so a fade
// starts from the same value it will change.
float CurrentAlpha(Node* node) {
  if (auto* w = node->GetComponent<Widget>()) return w->color.a;
  if (auto* r = node->GetComponent<UiRoot>()) return r->alpha;
  return 1.0f;
}
}  // namespace

void TweenAlpha::Deserialize(FieldReader& f) {
  Tweener::Deserialize(f);
  f.Read("from", from);
  f.Read("to", to);
}

float TweenAlpha::value() const {
  return CurrentAlpha(node());
}

void TweenAlpha::OnSample(float t, bool) {
  const float a = Lerp(from, to, t);
  if (auto* w = node()->GetComponent<Widget>()) {
    w->color.a = a;
  } else if (auto* r = node()->GetComponent<UiRoot>()) {
    r->alpha = a;
  }
}

TweenAlpha* TweenAlpha::Begin(Node* node, float duration, float alpha) {
  if (node == nullptr) return nullptr;
  return BeginTween<TweenAlpha>(node, duration, CurrentAlpha(node), alpha);
}

void TweenScale::Deserialize(FieldReader& f) {
  Tweener::Deserialize(f);
  // A plain number stands for all three axes: 0.9 is read as (0.9, 0.9, 0.9).
  if (const Json* v = f.Raw("from"); v != nullptr && v->is_number()) {
    from = {v->get<float>(), v->get<float>(), v->get<float>()};
  } else {
    f.Read("from", from);
  }
  if (const Json* v = f.Raw("to"); v != nullptr && v->is_number()) {
    to = {v->get<float>(), v->get<float>(), v->get<float>()};
  } else {
    f.Read("to", to);
  }
}

void TweenScale::OnSample(float t, bool) {
  node()->set_local_scale(Lerp(from, to, t));
}

TweenScale* TweenScale::Begin(Node* node, float duration, Vec3 scale) {
  if (node == nullptr) return nullptr;
  return BeginTween<TweenScale>(node, duration, node->local_scale(), scale);
}

void TweenPosition::Deserialize(FieldReader& f) {
  Tweener::Deserialize(f);
  f.Read("from", from);
  f.Read("to", to);
}

void TweenPosition::OnSample(float t, bool) {
  node()->set_local_position(Lerp(from, to, t));
}

TweenPosition* TweenPosition::Begin(Node* node, float duration, Vec3 position) {
  if (node == nullptr) return nullptr;
  return BeginTween<TweenPosition>(node, duration, node->local_position(), position);
}

void TweenColor::Deserialize(FieldReader& f) {
  Tweener::Deserialize(f);
  f.Read("from", from);
  f.Read("to", to);
}

void TweenColor::OnSample(float t, bool) {
  if (auto* w = node()->GetComponent<Widget>()) {
    w->color = {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t),
                Lerp(from.a, to.a, t)};
  }
}

TweenColor* TweenColor::Begin(Node* node, float duration, Color color) {
  if (node == nullptr) return nullptr;
  auto* w = node->GetComponent<Widget>();
  // Without a widget the start colour does not matter, as OnSample then writes nothing.
  return BeginTween<TweenColor>(node, duration, w != nullptr ? w->color : Color{}, color);
}

void TweenRotation::Deserialize(FieldReader& f) {
  Tweener::Deserialize(f);
  f.Read("from", from);
  f.Read("to", to);
}

void TweenRotation::OnSample(float t, bool) {
  node()->set_local_rotation(Lerp(from, to, t));
}

}  // namespace zv
