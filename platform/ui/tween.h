#pragma once
// Tweens: a value animated from `from` to `to` over `duration` seconds after `delay`.
// A tween runs while it is enabled; Once stops at the end (and calls on_finished), Loop starts
// over, PingPong turns round. PlayForward/PlayReverse choose the direction; ResetToBeginning
// puts the value at the start of that direction. By default tweens count real time, so a
// popup opened while the game is paused still animates.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/ui/ui_kinds.h"

namespace zv {

class Widget;
class UiRoot;

enum class TweenStyle { Once, Loop, PingPong };
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut, BackOut };

class Tweener : public Component {
 public:
  float duration = 1.0f;
  float delay = 0.0f;
  TweenStyle style = TweenStyle::Once;
  TweenMethod method = TweenMethod::Linear;
  bool ignore_time_scale = true;
  int tween_group = 0;
  std::vector<std::function<void()>> on_finished;

  // After LateUpdate, as the frame order wants.
  int execution_order() const override { return 10000; }
  void Deserialize(FieldReader& f) override;
  void Start() override;
  void LateUpdate() override;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  void ResetToBeginning();
  // Shows the value at a factor in [0, 1] without changing whether it runs.
  void set_tween_factor(float factor);
  float tween_factor() const { return factor_; }
  bool forward() const { return direction_ > 0; }
  // The eased value of a factor.
  float Ease(float factor) const;
  // Moves by `delta` seconds (the frame step; tests may call it directly).
  void Advance(float delta);

 protected:
  virtual void OnSample(float eased, bool finished) = 0;
  void Sample(float factor, bool finished);

 private:
  float factor_ = 0.0f;
  float direction_ = 1.0f;
  bool started_ = false;
  float waited_ = 0.0f;
};

class TweenAlpha : public Tweener {
 public:
  static constexpr uint32_t kKind = kTweenAlphaKind;
  using KindClass = TweenAlpha;
  TweenAlpha() { add_kind_bits(kKind); }
  float from = 1.0f;
  float to = 1.0f;
  void Deserialize(FieldReader& f) override;
  float value() const;
  // Fades the node's widget (or panel) from its current alpha.
  static TweenAlpha* Begin(Node* node, float duration, float alpha);

 protected:
  void OnSample(float eased, bool finished) override;
};

class TweenScale : public Tweener {
 public:
  static constexpr uint32_t kKind = kTweenScaleKind;
  using KindClass = TweenScale;
  TweenScale() { add_kind_bits(kKind); }
  Vec3 from{1, 1, 1};
  Vec3 to{1, 1, 1};
  void Deserialize(FieldReader& f) override;
  static TweenScale* Begin(Node* node, float duration, Vec3 scale);

 protected:
  void OnSample(float eased, bool finished) override;
};

class TweenPosition : public Tweener {
 public:
  Vec3 from;
  Vec3 to;
  void Deserialize(FieldReader& f) override;
  static TweenPosition* Begin(Node* node, float duration, Vec3 position);

 protected:
  void OnSample(float eased, bool finished) override;
};

class TweenColor : public Tweener {
 public:
  Color from;
  Color to;
  void Deserialize(FieldReader& f) override;
  static TweenColor* Begin(Node* node, float duration, Color color);

 protected:
  void OnSample(float eased, bool finished) override;
};

class TweenRotation : public Tweener {
 public:
  float from = 0.0f;
  float to = 0.0f;
  void Deserialize(FieldReader& f) override;

 protected:
  void OnSample(float eased, bool finished) override;
};

}  // namespace zv
