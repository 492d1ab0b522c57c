#pragma once
// Best result of one cleared stage.
struct StageStar {
  int stagename = 0;  // stage number
  int clearstar = 0;  // 0 to 3

  bool operator==(const StageStar&) const = default;
};
