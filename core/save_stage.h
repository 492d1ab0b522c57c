#pragma once
// The unfinished-stage record: the board and counters of a numbered stage at the start of a
// turn, so that a stage stopped midway can be resumed at the next start.
#include <vector>

struct Save_Stage_Object {
  int IsBlockOrItem = 0;  // 1 brick, 2 item, 3 empty slot
  int BrickOrItemType = 0;
  float X = 0.0f;
  float Y = 0.0f;
  int BlockHP = 0;
  int ArrayX = 0;  // always 0
  int ArrayY = 0;  // always 0
  bool IsWall = false;
  bool reverse_onoff = false;

  bool operator==(const Save_Stage_Object&) const = default;
};

struct Save_Stage {
  int stagenum = 0;
  int stage_score = 0;
  int fireballcount = 0;
  int stage_lastcreateblockcount = 0;
  int stage_maxcreateblockcount = 0;
  int stage_nextcreateline = 0;
  float BirckBoard_Y = 0.0f;
  std::vector<Save_Stage_Object> objectlist;
  float Dummy_X = 0.0f;
  int remainblockcount = 0;
  int start_plusballcount = 0;
  bool isballplus = false;
  bool islinedestroy = false;
  int ispassball = 0;
  int before_ballcount = 0;
  int m_buyball_count = 0;
  int m_beforepassballcount = 0;
  bool m_passballison = false;
  float m_passballcount = 0.0f;
  int before_blockcount = 0;
  int continue_count = 0;

  bool operator==(const Save_Stage&) const = default;
};

// What the play controller supplies when the 21-argument Save_Stage builds a record: the
// objects on the board and the extra-ball pick-ups still flying. The play scene registers it.
class StageBoardSource {
 public:
  virtual ~StageBoardSource() = default;
  virtual std::vector<Save_Stage_Object> Set_SaveStage() = 0;
  virtual int Set_SaveStage_GetAniItemCount() = 0;
};
