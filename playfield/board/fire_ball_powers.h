#pragma once
// The balls a volley has left to fire, counted by power 1 to kMaxPower. The volley fires the
// strongest first and asks for the strongest power left twice a ball (to fire it, and for the
// waiting ball's picture), so the counts sit in an array and the search starts at the highest
// power that may have balls left instead of at the top.
#include <array>

class FireBallPowers {
 public:
  static constexpr int kMaxPower = 50;

  // Balls of `power` left; none outside 1 to kMaxPower.
  int count(int power) const { return InRange(power) ? counts_[power] : 0; }
  // Ignored outside 1 to kMaxPower.
  void set(int power, int balls) {
    if (!InRange(power)) return;
    counts_[power] = balls;
    if (balls > 0 && power > top_) top_ = power;
  }

  // The strongest power with balls left, or 1 when none is.
  int Strongest() const {
    for (int p = top_; p >= 1; --p) {
      if (counts_[p] > 0) return p;
    }
    return 1;
  }
  // Takes one ball of the strongest power, when there is one, and returns that power (1 when
  // none is left).
  int TakeStrongest() {
    const int p = Strongest();
    if (counts_[p] > 0) --counts_[p];
    top_ = counts_[p] > 0 ? p : p - 1;
    return p;
  }

 private:
  static bool InRange(int power) { return power >= 1 && power <= kMaxPower; }

  std::array<int, kMaxPower + 1> counts_{};
  int top_ = 0;  // no power above it has balls left
};
