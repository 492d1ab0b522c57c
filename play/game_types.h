#pragma once
// The turn states and the volley's firing phase of the play controller.

enum class GameState {
  None = 0,
  Ready = 1,
  Ready_Classic = 2,
  Control = 3,
  Waiting = 4,
  GameOver = 5,
  GameClear = 6,
};

enum class GameFireType {
  None = 0,
  Ready = 1,
  Fire = 2,
  End = 3,
};

// The ten hundred-ball maps; a member's name is the name of its map resource.
enum class _100ballstagelist {
  ball100_1 = 1,
  ball100_2 = 2,
  ball100_3 = 3,
  ball100_4 = 4,
  ball100_5 = 5,
  ball100_6 = 6,
  ball100_7 = 7,
  ball100_8 = 8,
  ball100_9 = 9,
  ball100_10 = 10,
};

// Alpha of an item button that is used up or out of reach this turn.
inline constexpr float kGreyAlpha = 100.0f / 255.0f;
