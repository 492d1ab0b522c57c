#pragma once
// The brick contacts of one circle cast (up to three bricks met at nearly the same moment) and
// what the contact geometry decided about them. A fresh record is all zero, empty or absent.
#include <span>
#include <string>

#include "platform/engine/math.h"
#include "platform/physics/cast_hit.h"

class Brick;

struct CombineCast {
  zv::CastHit info_1;
  zv::CastHit info_2;
  zv::Vec3 pos_1;
  std::string name_1;
  zv::Vec3 pos_2;
  std::string name_2;
  zv::Vec3 newmin, newmax;  // kept for the record's layout; nothing reads them
  zv::Vec3 newhitnormal;
  bool hit_1 = false;
  bool hit_2 = false;
  int hitorder = 0;
  Brick* brick_1 = nullptr;
  Brick* brick_2 = nullptr;
  zv::CastHit info_3;
  zv::Vec3 pos_3;
  std::string name_3;
  Brick* brick_3 = nullptr;
  bool use_combine_case = false;
  bool use_combine_case_three = false;
  bool checkswap = false;
  int checkswap3 = 0;
  bool diagonal_group = false;
  bool diagonal_linegroup = false;
};

// One contact (or corner) and its squared distance, for ordering by nearness.
struct sort_dis_ball_to_block {
  int m_index = 0;
  float m_distance = 0.0f;

  sort_dis_ball_to_block() = default;
  sort_dis_ball_to_block(int index, float distance) : m_index(index), m_distance(distance) {}
};

// Ascending by distance; two entries change places only when the earlier one is strictly
// farther, so equal distances keep their order.
void SortByDistance(std::span<sort_dis_ball_to_block> entries);
