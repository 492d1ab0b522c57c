#pragma once
// The shape of the lobby's stage map: 12,000 stages, five to a row in snake order, between a
// decoration row above the first and one below the last, drawn by a few reused row objects.
constexpr int kStageRows = 2402;  // rows 0 and 2401 are decoration
constexpr int kStagesPerRow = 5;
constexpr int kHighestMapStage = 12000;
constexpr int kStageRowObjects = 17;
constexpr float kStageRowHeight = 140.0f;

// The stage in slot `slot` (0 to 4 from the left) of row `row` (1 to 2400): odd rows run left
// to right, even rows right to left.
constexpr int StageOfSlot(int row, int slot) {
  const int first = kStagesPerRow * (row - 1);
  return row % 2 != 0 ? first + slot + 1 : first + kStagesPerRow - slot;
}
