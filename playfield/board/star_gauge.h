#pragma once
// The star gauge of a numbered stage: its fill in UI pixels for a score, with the second star
// at first_star and the third at second_star.
int StarGaugeWidth(int score, int first_star, int second_star);
