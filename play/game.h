#pragma once
// The play-scene controller: one per play scene, reachable as Game::instance. It owns the state
// of one stage in play; its methods are defined in files named after their concept, in the
// folder of the subsystem they belong to (ball motion in playfield/, the turn loop in play/).
//
// Scene bindings are plain pointers: every bound node is part of the play scene and ends with
// it, together with this controller. Units come from pools that outlive the scene; they are
// handed back in ReleaseObj before the scene ends.
#include <array>
#include <functional>
#include <map>
#include <optional>  // play controller (play/)
#include <string>
#include <vector>

#include "core/message_box.h"  // stage end, items, record and leaving (play/)
#include "core/save_stage.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "play/game_types.h"
#include "playfield/board/cstartblockanditem.h"
#include "playfield/board/fire_ball_powers.h"
#include "playfield/board/game_board_types.h"  // ball flight and the board (playfield/)
#include "playfield/stage/state_in.h"

namespace zv {
class Animation;
class Label;
class Node;
class PressTarget;
class Sprite;
class TweenAlpha;
class TweenScale;
class UiRoot;
}  // namespace zv

class Ball;
class Brick;
class BrickMissilePlusManager;
class Character;
class ContinueOfferScreen;
class EndOfPlayScreen;
class Item;
class Item_Get;
class NonVisualEffect;
class NonVisualEffect_Effect_Item;
class Panel;
class PauseMenuScreen;
class VisualEffect;
class VisualEffect_Effect_Item;
class VolleyStepObserver;

class Game : public zv::Component {
 public:
  using State = GameState;

  static inline Game* instance = nullptr;

  // ---- Class constants ----
  static constexpr int BOARD_ROW_COUNT = 13;
  static constexpr int BOARD_COLUMN_COUNT = 11;
  static constexpr int BOARD_COLUMN_COUNT_BOMB = 17;
  static constexpr int BOARD_MOVE_SPEED = 400;
  static constexpr int START_ROW_COUNT = 1;
  static constexpr float BRICK_WIDTH = 64.0f;
  static constexpr float BRICK_HEIGHT = 64.0f;
  static constexpr float WEAPON_MUZZLE_ANGLE_LIMIT = 83.0f;
  static constexpr float MAX_MUZZLE_DISTANCE = 3.0f;
  static constexpr float BALL_WANDERING_CHECK_TIMEOUT = 4.0f;
  static constexpr float ACHIEVEMENTS_CONDITION_CHECK_CYCLE = 0.5f;
  static constexpr float CONNECTION_CHECK_CYCLE = 0.5f;
  static constexpr int muzzleDotSprite_width = 12;
  static constexpr int muzzleDotSprite_2_maxdis = 480;
  static constexpr int m_ballmaxcount1 = 100;
  static constexpr int m_fireball_type_Max = 50;
  static constexpr float m_blockdistance = 0.015f;
  static constexpr float BALL_RADIUS_18 = 0.01875f;
  static constexpr float BALL_RADIUS_22 = 0.021875f;
  static constexpr float BALL_RADIUS_26 = 0.025f;
  static constexpr float BALL_RADIUS_30 = 0.028125001f;
  static constexpr float BALL_FIRE_CYCLE_18 = 0.08f;
  static constexpr float BALL_FIRE_CYCLE_22 = 0.09f;
  static constexpr float BALL_FIRE_CYCLE_26 = 0.1f;
  static constexpr float BALL_FIRE_CYCLE_30 = 0.11f;
  static constexpr float BALL_RADIUS2 = 0.015625f;
  static constexpr int m_size_1 = 18;
  static constexpr int m_size_2 = 22;
  static constexpr int m_size_3 = 26;
  static constexpr int m_size_4 = 30;
  static constexpr float m_container_y = -568.0f;
  static constexpr float m_container_y1_diff = -9.0f;
  static constexpr float m_container_y2_diff = -11.0f;
  static constexpr float m_container_y3_diff = -13.0f;
  static constexpr float m_container_y4_diff = -15.0f;
  static constexpr float m_startblockanditem_firstdown = 0.5f;
  static constexpr float m_startblockanditem_firstdown_dis = 0.15f;

  // ---- Tuning values set by the constructor ----
  float BallGroupCheck_Range_20 = 0.0043f, BallGroupCheck_Range2_20 = 0.0021f,
        BallGroupCheck_Range3_20 = 0.0065f;
  float BallGroupCheck_Range_24 = 0.0051f, BallGroupCheck_Range2_24 = 0.0025f,
        BallGroupCheck_Range3_24 = 0.0077f;
  float BallGroupCheck_Range_28 = 0.006f, BallGroupCheck_Range2_28 = 0.003f,
        BallGroupCheck_Range3_28 = 0.009f;
  float BallGroupCheck_Range_32 = 0.0068f, BallGroupCheck_Range2_32 = 0.0034f,
        BallGroupCheck_Range3_32 = 0.01f;
  float BallGroupCheck_Range = 0.006f, BallGroupCheck_Range2 = 0.003f,
        BallGroupCheck_Range3 = 0.009f;
  float BALL_FIRE_CYCLE = 0.1f;
  float BALL_SPEED = 0.038f;
  float effect_XYAttack1_YPos = -0.05f;
  float BALL_RADIUS = 0.02265625f;
  float BALL_RADIUS_Check_Part0 = 0.01640625f, BALL_RADIUS_Check_Part1 = 0.01875f;
  float BALL_RADIUS_Check_Part_N0_2 = 0.01640625f, BALL_RADIUS_Check_Part_N0_3 = 0.01640625f;
  float BALL_RADIUS_Check_Part_N0_3_1 = 0.01640625f, BALL_RADIUS_Check_Part_N0_4 = 0.01640625f;
  float BALL_RADIUS_Check_Part0_18 = 0.01484375f, BALL_RADIUS_Check_Part1_18 = 0.01640625f;
  float BALL_RADIUS_Check_Part0_22 = 0.01796875f, BALL_RADIUS_Check_Part1_22 = 0.01953125f;
  float BALL_RADIUS_Check_Part0_26 = 0.02109375f, BALL_RADIUS_Check_Part1_26 = 0.02265625f;
  float BALL_RADIUS_Check_Part0_30 = 0.02421875f, BALL_RADIUS_Check_Part1_30 = 0.02578125f;
  float BALL_RADIUS_Check_Part_N0_2_18 = 0.01828125f, BALL_RADIUS_Check_Part_N0_3_18 = 0.0219375f;
  float BALL_RADIUS_Check_Part_N0_3_1_18 = 0.00590625f, BALL_RADIUS_Check_Part_N0_4_18 = 0.02475f;
  float BALL_RADIUS_Check_Part_N0_2_22 = 0.022343751f, BALL_RADIUS_Check_Part_N0_3_22 = 0.0268125f;
  float BALL_RADIUS_Check_Part_N0_3_1_22 = 0.0072187497f,
        BALL_RADIUS_Check_Part_N0_4_22 = 0.030250002f;
  float BALL_RADIUS_Check_Part_N0_2_26 = 0.026406249f, BALL_RADIUS_Check_Part_N0_3_26 = 0.0316875f;
  float BALL_RADIUS_Check_Part_N0_3_1_26 = 0.00853125f,
        BALL_RADIUS_Check_Part_N0_4_26 = 0.035749998f;
  float BALL_RADIUS_Check_Part_N0_2_30 = 0.03046875f, BALL_RADIUS_Check_Part_N0_3_30 = 0.0365625f;
  float BALL_RADIUS_Check_Part_N0_3_1_30 = 0.009843751f, BALL_RADIUS_Check_Part_N0_4_30 = 0.04125f;
  int first_star = 4000;
  int second_star = 20000;
  int starcount = 1;
  int m_defaultballsize = 1;
  float downballcount = 101.0f;
  float movemax_1 = 328.0f;
  bool m_thisstage_adload = true;
  bool continue_ad = true;
  int aosapi = 34;
  float maxbarangleX = 0.3f;
  zv::Vec2 firstcheck_hitnormal;
  zv::Vec3 _Velocity;
  std::vector<VisualEffect*> m_thisturn_useeffect;
  std::vector<NonVisualEffect*> m_thisturn_useeffect2;
  std::vector<BrickMissilePlusManager*> m_thisturn_useeffect3;
  std::vector<Item_Get*> m_thisturn_useeffect4;
  std::vector<VisualEffect_Effect_Item*> m_thisturn_useeffect5;
  std::vector<NonVisualEffect_Effect_Item*> m_thisturn_useeffect6;
  std::vector<Cstartblockanditem> m_startblockanditem_1, m_startblockanditem_2,
      m_startblockanditem_3, m_startblockanditem_4, m_startblockanditem_5, m_startblockanditem_6,
      m_startblockanditem_7;

  // ---- Scene bindings (looked up by path when the scene object is created) ----
  PauseMenuScreen* gamePausePanel = nullptr;
  zv::Node* _anchor_center = nullptr;
  zv::Node* board = nullptr;
  zv::UiRoot* ballContainer = nullptr;
  zv::Sprite* brickBoardCover = nullptr;
  zv::TweenAlpha* m_coverani_board = nullptr;
  zv::Node* brickBoard = nullptr;
  zv::Node* brickContainer = nullptr;
  zv::Node* itemContainer = nullptr;
  zv::Sprite* wallBoardCover = nullptr;
  zv::TweenAlpha* m_coverani_wall = nullptr;
  zv::Node* wallContainer = nullptr;
  zv::Node* WallsContainer = nullptr;
  zv::Node* noclickobj = nullptr;
  zv::Node* WarningPosition = nullptr;
  zv::Node* warningline_tf = nullptr;
  zv::Node* lastline_tf = nullptr;
  zv::Node* blockstartline = nullptr;
  zv::Node* m_LastLine = nullptr;
  zv::Node* m_LastLine1 = nullptr;
  zv::Node* m_LastLine2 = nullptr;
  // m_PassLine[2] … m_PassLine[8] ("PassLine2" … "PassLine8"); 0 and 1 unused.
  std::array<zv::Node*, 9> m_PassLine{};
  // Row 1 cells, columns 1..11 ("SaveStart/1_1" … "SaveStart/1_11"), index = column.
  std::array<zv::Node*, 12> m_savestart_pos_1{};
  // Column 1 cells, rows 2..13 ("SaveStart/2_1" … "SaveStart/13_1"), index = row.
  std::array<zv::Node*, 14> m_savestart_pos_col1{};
  zv::Node* m_Item_Ball_Get_Line = nullptr;
  Character* character = nullptr;
  zv::UiRoot* ballContainer_mgr = nullptr;
  zv::Node* weapon = nullptr;
  zv::Node* muzzle = nullptr;
  zv::Node* muzzleDot = nullptr;
  zv::Node* muzzleDot2 = nullptr;
  zv::Sprite* muzzleDotSprite = nullptr;
  zv::Sprite* muzzleDot2Sprite = nullptr;
  zv::Node* muzzle_refelct = nullptr;
  zv::Node* airplaneObj = nullptr;
  zv::Node* ballCountObj_R = nullptr;
  zv::Node* ballCountObj_L = nullptr;
  zv::TweenAlpha* changeairplane_tweenalpha_R = nullptr;
  zv::TweenAlpha* changeairplane_tweenalpha_L = nullptr;
  zv::Label* ballCountText_R = nullptr;
  zv::Label* ballCountText_L = nullptr;
  zv::Node* acceliconobj_up = nullptr;
  zv::Sprite* acceliconobj_up_sprite = nullptr;
  zv::TweenAlpha* acceliconobj_up_alpha = nullptr;
  zv::Node* acceliconobj = nullptr;
  zv::Sprite* acceliconobj_sprite = nullptr;
  zv::TweenAlpha* acceliconobj_alpha = nullptr;
  zv::UiRoot* m_objtop_panel = nullptr;
  zv::UiRoot* m_objbottom_panel = nullptr;
  zv::Node* Panel_passnavi = nullptr;
  zv::Node* ModeNormal = nullptr;
  zv::Node* Mode100ball = nullptr;
  zv::Node* ModeClassic = nullptr;
  zv::Label* score_label_normal = nullptr;
  zv::Label* score_label_100ball = nullptr;
  zv::Label* score_label_classic = nullptr;
  zv::Label* score_label_classic_best = nullptr;
  zv::Label* StageName = nullptr;
  zv::Node* starsgroup = nullptr;
  std::array<zv::Sprite*, 3> stars{};
  zv::Sprite* star_GageInner = nullptr;
  zv::Node* m_remainblockcountobj = nullptr;
  zv::Label* m_remainblock = nullptr;
  zv::Label* m_my_carat = nullptr;
  zv::Node* m_GamePause = nullptr;
  zv::TweenScale* m_GamePause_ts = nullptr;
  zv::Animation* m_warningobj = nullptr;
  zv::Label* m_warningtxt = nullptr;
  zv::Node* btngroup1 = nullptr;
  zv::TweenScale* btngroup1_tweenscale = nullptr;
  zv::TweenAlpha* btngroup1_tweenalpha = nullptr;
  zv::Node* btngroup2 = nullptr;
  zv::TweenScale* btngroup2_tweenscale = nullptr;
  zv::TweenAlpha* btngroup2_tweenalpha = nullptr;
  zv::PressTarget* ballplusbtn = nullptr;
  zv::Sprite* ballplus_img = nullptr;
  zv::TweenAlpha* ballplus_tscale = nullptr;
  zv::Label* ballplustext = nullptr;
  zv::Node* ballplus_ruby = nullptr;
  zv::PressTarget* ballthunderbtn = nullptr;
  zv::Label* ballthundertext = nullptr;
  zv::Node* ballthunder_ruby = nullptr;
  zv::PressTarget* linedestroy_btn = nullptr;
  zv::Sprite* linedestroy_sprite = nullptr;
  zv::Sprite* linedestroy_carat_sprite = nullptr;
  zv::Sprite* linedestroy_linecount_sprite = nullptr;
  zv::TweenScale* linedestroy_linecount_ts = nullptr;
  zv::TweenAlpha* linedestroy_linefx_ta = nullptr;
  zv::TweenScale* linedestroy_linefx_ts = nullptr;
  zv::Node* ballplus_ad = nullptr;
  zv::PressTarget* ballplusbtn_ad = nullptr;
  zv::Sprite* ballplus_ad_img = nullptr;
  zv::Node* ballplus_ani_ad = nullptr;
  zv::TweenScale* ballplus_ad_tscale = nullptr;
  zv::Sprite* boardbarangle = nullptr;
  zv::PressTarget* ballresetBtn = nullptr;
  zv::TweenScale* ballresetBtn_scale = nullptr;
  zv::TweenScale* ballresetBtn_scale2 = nullptr;
  zv::PressTarget* ballreturnBtn = nullptr;
  zv::Node* _airplanepanel = nullptr;
  zv::Node* _temppanel = nullptr;

  // Supplied by the scene or by later screens.
  zv::UiRoot* m_uiroot = nullptr;
  zv::Node* m_screen = nullptr;
  zv::TweenAlpha* m_screen_ta = nullptr;
  ContinueOfferScreen* gameResultPanel = nullptr;  // made once per scene
  EndOfPlayScreen* gameClearPanel = nullptr;       // the last one made
  Panel* gameHelpPanel = nullptr;
  Panel* ShopPanel = nullptr;
  zv::Node* tutorial_finger = nullptr;
  zv::Animation* tutorial_finger_animator = nullptr;
  zv::Node* _fingerobj_return = nullptr;

  // ---- State of the turn and of the volley ----
  int _gamemode = 0;
  int _100ballstage = 0;
  int _100ballcount = 0;
  State state = State::None;
  zv::RoutineId stateCoroutine = 0;
  GameFireType _GameFireState = GameFireType::None;
  int level = 0;
  int start_plusballcount = 0;
  int turncount = 0;
  bool isstart = false;
  float starttime = 0.0f;
  bool m_ingamestart = true;
  bool isDragging = false, isDraggingBar = false;
  bool isresetclick = false;
  bool isballreturn = false;
  bool isjustwait = false;
  bool isaccel = false;
  float acceltime = 0.0f;
  bool isaccelboost = false, isballaccelon = false;
  int basicBallCount = 0;
  int before_ballcount = 0;
  zv::Vec3 before_firepos;
  float before_firerot = 0.0f;
  std::vector<Ball*> firedBalls;
  std::vector<Ball*> removedBalls, removedBalls2;
  std::vector<Ball*> clonedBalls;
  Ball* firstFallenBall = nullptr;
  Ball* dummyBall = nullptr;
  Ball* refelctBall = nullptr;
  Ball* waitingBall = nullptr;
  zv::Sprite* dummyBall_sprite = nullptr;
  zv::Sprite* refelctBall_sprite = nullptr;
  zv::Sprite* waitingBall_sprite = nullptr;
  std::vector<Item*> touchedItems;
  float lastBrickTouchTime = 0.0f;
  bool use_firstcheck_hitnormal = false;
  int arrivedballcount = 0;
  int playbonusballcount = 0, m_sum_playbonusballcount = 0, m_addlastplusballcount = 0;
  int m_buyball_count = 0;
  int _ballpass = 0, _ballpass_create = 0;
  float m_passballcount = 0.0f;
  int m_beforepassballcount = 0;
  bool m_passballison = false;
  float m_destroylineballcount = 0.0f, ballcountspeed = 0.0f;
  int touchgroundcount = 0;
  FireBallPowers m_fireball_typeDic;
  int fireballcount = 0, fireballcounttype = 0, fireballcount_1 = 0, firecount = 0, firecount_1 = 0;
  bool fireready_1 = false, firestartball_1 = false;
  Ball* fireready_ball_1 = nullptr;
  std::map<int, int> groupcount;
  bool m_changeairplane = false;
  float cumulativePlayTime = 0.0f, gameSpeed = 1.0f, dragSensitivity = 1.0f;

  // ---- Score, stars and the stage ----
  int addscore = 10, currentscore = 0, currentturn_addscore = 0;
  std::string score_label_normal_key, score_label_100ball_key, score_label_classic_key;
  std::string score_label_normal_stage, score_label_100ball_maxscore;
  int current_stage = 1;
  bool start_stage = false;
  int next_classicitem_line = 4;
  int stage_lastcreateblockcount = 0, stage_maxcreateblockcount = 0, stage_createline = 0,
      stage_nextcreateline = 0;
  int blockcount = 0, before_blockcount = 0, maxblockcount = 0, blockhpcount = 0,
      before_blockhpcount = 0;
  int screenblockcount = 0, screenblockallcount = 0;
  zv::Vec3 brickPosition;
  int continue_count = 0;
  std::array<std::array<zv::Node*, BOARD_ROW_COUNT>, BOARD_COLUMN_COUNT> m_screen_brick_array{};
  std::vector<StateIn> saveddata_forreturn, saveddata_forreturn_savestage;
  std::vector<zv::Node*> selectblock, wallblocklist, walltobrickllist;
  bool m_onoff_start = false;
  int newBLOCK_1 = 0, newBLOCK_2 = 0, newBLOCK_3 = 0, newBLOCK_4 = 0, newBLOCK_5 = 0,
      newBLOCK_6 = 0, newBLOCK_7 = 0, newBLOCK_8 = 0;
  bool m_startblockanditem_start_check = false, m_startblockanditem_start = false;
  float m_startblockanditem_starttime = 0.0f;
  bool m_startblockanditem_allaniend = false;

  // ---- Item bar, advertisements, panels and stage-end flows ----
  bool isitem = false, isballplus = false, isballplus_changepanel = false, isthunder = false,
       islinedestroy = false, islinedestroy_aniplay = false, spenditem = false,
       isadplayend_start_plusball = false, ischangebtnplay_1to2 = false,
       ischangebtnplay_2to1 = false, WarnNeedRuby_playon = false;
  bool m_thisstage_adload_buyball = false;
  bool m_viewvideo_end = false, m_viewvideo_true_pass = false;
  float m_viewvideo_cooltime = 0.0f;
  bool m_viewvideo_end_startad = false;
  float m_viewvideo_startad_cooltime = 0.0f;
  // The start sequence's steps; None while it is not running.
  enum class StartStep : int {
    None = 0,
    Effect = 1,
    Save = 2,
    Colours = 3,
    CoverFade = 4,
    Launcher = 5,
    WaitDropIn = 6,
    Layers = 7
  };
  StartStep m_playstart_ani_state = StartStep::None;
  float m_playstart_ani_time = 0.0f, m_playstart_ani_nexttime = 0.0f;
  bool _fingerobj_return_state = false;
  float _fingerobj_return_starttime = 0.0f;
  bool ispassnavipopupopen = false;
  bool isgameResultPanelOn = false, isgameClearPanelOn = false, isgamehelpPanelOn = false,
       shopopen = false;
  // The steps of the stage-end flows, as they are numbered.
  enum class GameClearStep : int {
    Start = 0,
    HidePieces = 11,
    Settle = 12,
    Record = 13,
    OpenScreen = 15,
    Shown = 16,
    HundredBall = 21,
    HundredBallShown = 22
  };
  enum class GameOverStep : int {
    Start = 0,
    ResetItems = 1,
    ChooseRoad = 2,
    StageOffer = 11,
    StageOfferShown = 12,
    HundredBallEnd = 21,
    HundredBallShown = 22,
    ClassicOffer = 31,
    ClassicOfferShown = 32
  };
  enum class GameOver2Step : int {
    Decide = 0,
    Resume = 1,
    WaitCarat = 2,
    WaitVideo = 3,
    Continue = 4,
    CountUp = 5,
    BackToAim = 6,
    Done = 7,
    End = 11,
    StageFailed = 21,
    StageFailedShown = 22,
    ClassicEnd = 31,
    ClassicEndShown = 32
  };
  bool isgameclear_playing = false;
  GameClearStep m_process_gameclear_state = GameClearStep::Start;
  float m_process_gameclear_time = 0.0f;
  int clear_addstart = 0, clear_beforecount_modename_0 = 0, clear_addstart_before = 0,
      clear_pluscarat_modename_0 = 0;
  bool isgameover_playing = false;
  GameOverStep m_process_gameover_state = GameOverStep::Start;
  bool isgameover2_playing = false;
  GameOver2Step m_process_gameover2_state = GameOver2Step::Decide;
  float m_process_gameover2_time = 0.0f;
  MessageBox::ResultType m_process_gameover2_Result = MessageBox::ResultType::None;
  int m_process_gameover2_count_start = 0;

  // ---- Screen fit, computed once ----
  float fX = 0.0f, fTemp = 0.0f, fY = 0.0f, fY_Reverse = 0.0f;
  float movepos = 0.0f;
  float change_maxY = 0.0f, movetick_y = 0.0f, checkvalue_1f = 0.0f, muzzleDotScaleFactor = 0.0f;
  uint32_t muzzleCollisionLayerMask = 0, muzzleCollisionLayerMask2 = 0,
           muzzleCollisionLayerMask3 = 0;
  zv::Vec2 boardLeftBottom, boardRightTop, dragpositionLeftBottom, dragpositionRightTop;
  zv::Vec3 boardbarangle_fixed;

  // ---- Ball flight and the board (playfield/) ----
  // Motion step (ball_motion.cpp): one fixed step of a flying ball, or a slide along the floor.
  void BallsMoving(Ball* ball);
  // The slide of a landed ball, with the frame's time step read once by the caller: most of a
  // volley's motion steps are slides.
  void SlideHome(Ball& ball, float frame_delta);

  // The volley's frame (volley_step.cpp), one call of the per-frame pump and of the volley
  // simulator: the balls home are released, the balls in flight step, then the firing phase.
  void StepVolley(VolleyStepObserver* observer = nullptr);
  void StepFlyingBalls(VolleyStepObserver* observer);
  void StepFiring(VolleyStepObserver* observer);
  // The volley's counts, lists and direction, set up as its first ball is due.
  void StartVolley();
  bool LaunchNextBall(VolleyStepObserver* observer);
  bool NewProcessFireBall_1_1();
  void NewProcessFire_2_2(int ballnumtype);
  int GetNextFireBallType();
  int GetNextFireBallType2() const;
  zv::Vec3 m_volley_direction{0.0f, 1.0f, 0.0f};  // every ball of the volley leaves along it

  // Contact geometry (contact_geometry.cpp): whether two bricks met at once form one hit.
  void CheckDistance_New(const zv::CastHit& hitinfo1, const zv::CastHit& hitinfo2,
                         CombineCast& record, zv::Vec2 hitinfo1_pos = {},
                         zv::Vec2 hitinfo2_pos = {});
  bool CheckGroup_Point_XY_1(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) const;
  bool CheckGroup_Point_XY_2(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) const;
  bool CheckGroup_Point_XY2(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) const;
  bool CheckGroup_Point_XY3(zv::Vec2 t, zv::Vec2 p1, zv::Vec2 p2) const;
  static bool CheckIsBallBackGround(zv::Vec3 hitinfo1, zv::Vec3 hitinfo2, zv::Vec3 standardpos,
                                    int check_dir);

  // Contact handlers (contact_handlers.cpp) and landing (ball_landing.cpp).
  void CheckHit(Ball* ball, Brick* brick);
  void PlayDamageEffect(Brick* brick, float changep_scale = 1.0f);
  void OnBallTouchItem(Ball* ball, Item* item);
  void BallSoundItem();
  void CheckEdgeControl(zv::Vec3 n, zv::Vec3& r, zv::Vec3 d);
  void CheckEdgeControl2(const zv::CastHit& hit, zv::Vec3& r, const std::string& diff,
                         const std::string& diff_2);
  void OnBallTouchGround(Ball* ball);
  void OnBallArrivedAtTargetPosition(Ball* ball);
  void ChangeWaitingBall_Scale();
  void Initialize_Ball();
  void ClearBallGroup();
  int SetBallGroup(int group, zv::Vec3 position = {}, zv::Vec3 direction = {});
  void OnBallTouchBrick(Ball* ball);

  // Ball count, size and sprites (ball_count.cpp).
  void CalCulateFireBallCount();
  void ChangeBallSize();
  void ChangeBasicBallCount(int _state);
  void ChangeDummyImg(int _m_defaultballsize, int _firetype);
  void ChangeRefelctImg(int _m_defaultballsize, int _firetype);
  void ChangeWaitingImg(int _m_defaultballsize, int _firetype);

  // Aim preview (aim_preview.cpp).
  void Aim_Default(zv::Vec3 direction);
  CombineCast CheckFireControl(zv::Vec3 muzzle_position, zv::Vec3 _direction,
                               uint32_t _muzzleCollisionLayerMask, bool& use_firstcheck,
                               zv::Vec2& firstcheck_normal);

  // Board upkeep (board_upkeep.cpp).
  void RefreshWarning(bool _check, bool addcheck, bool onlysound, bool warningonoff);
  void PlayWarningSound();
  void ChangeColorBlock(bool check_, bool onlystart_, bool imgchange, bool lastblock_firstchange);
  void TurnChangeAni();
  bool MovePos(zv::Node* moveobj, float beforepos_y, int blocktype);
  void ChangeLayer();
  zv::Node* GetBlockChildFirst();
  zv::Node* GetBlockChildFirst2(bool updown);

  // Scoring (scoring.cpp) and blasts (blasts.cpp).
  void OnBrickScore(Brick& brick);
  void OnBrickDestroyRange(Brick& d_brick);
  // The two above as the callbacks new bricks take; they do nothing once this controller is
  // gone (bricks outlive it in their pools).
  std::function<void(Brick&)> BrickScoreCallback();
  std::function<void(Brick&)> BrickDestroyRangeCallback();
  void UpdateScore(int score);
  void PlayItemDamageEffect(int xory, Item* item);

  // Stage building (stage_building.cpp) and classic rows (classic_rows.cpp); routines the
  // caller starts and waits for.
  zv::Routine CreateStage(std::string stagenum, bool plusturn, bool linedestroy_lastline);
  zv::Routine ChangeBlock_();
  zv::Routine GenerateBrick(int rowCount);

  // The play scene's one random source, drawn in a fixed order by the spread item, the classic
  // rows and the controller; injected before the first turn. BoardRandom() falls back to a
  // source of this controller seeded with 0 while none is injected.
  zv::Random* m_random = nullptr;
  zv::Random m_random_fallback;
  zv::Random& BoardRandom() { return m_random != nullptr ? *m_random : m_random_fallback; }
  // The last CreateStage found no cell list for its map id (the stage cannot be built).
  bool m_stage_build_failed = false;
  // The screen's safe area is shorter than the screen (set with the screen fit).
  bool m_safearea_inset = false;
  // The repeating warning sound while the warning shows.
  zv::RoutineId m_warning_sound_routine = 0;
  // Scratch lists of the motion step and the aim preview, kept to avoid per-step allocation.
  std::vector<zv::CastHit> m_step_hits, m_step_excluded, m_aim_hits, m_aim_hits2;
  std::vector<zv::Ref<Item>> m_step_items;
  // The item beams' scratch list (taken out while a beam's hits are damaged).
  std::vector<zv::CastHit> m_beam_hits;

  // ---- Stage end, items, snapshot, record, leaving (play/) ----
  // In-play items (in_play_items.cpp, line_removal.cpp, item_bar.cpp, item_charges.cpp).
  void BallBuy();
  void BallBuy_AD();
  void BallThunder();
  void Item_LineDestroy();
  void ChangeBtnGroup1();
  zv::Routine BallBuyAni();
  zv::Routine BallBuyAni_AD();
  void BallBuyAni_AD_Install();
  zv::Routine FireBomb();
  zv::Routine LineDestroyAni();
  zv::Routine LastLineDestroyAni_AD(int first_lastline, int lastlinenum);
  zv::Routine ChangeBtnPlay1();
  zv::Routine ChangeBtnPlay2();
  zv::Routine ChangeBtnPlay_ad();
  void ItemReseting(int type);
  void ItemReseting_temp(int type);
  void ItemReseting_Pause();
  // A purchase shown on the carat label but not yet taken from the record. One mark per item:
  // set when the item starts, cleared when its routine books it, when the pause menu's leaving
  // books it, or when the item ends without a charge (a line removal that loses the stage).
  struct ItemCharge {
    bool pending = false;
    bool from_stock = false;  // one unit of stock instead of carat
    int price = 0;            // carat, when not from stock
  };
  ItemCharge m_charge_ballplus, m_charge_thunder, m_charge_linedestroy;
  // Carat less every pending carat charge: what a new purchase may spend.
  int AvailableCarat() const;
  bool AnyChargePending() const;
  // An item routine (ball plus, whole-board attack, line removal or a video ball plus) runs.
  bool ItemRoutineRunning() const;
  // Takes a pending charge from the record and saves; false when nothing was pending.
  bool BookItemCharge(ItemCharge& charge);
  void ShowCaratLabel();
  void SetLineDestroyButton(int turn);
  void LayOutItemBarForComingTurn();
  void CollectLineRemovalBall(Item* item);
  zv::RoutineId m_item_routine = 0;

  // Board snapshot and turn cancel (board_snapshot.cpp, turn_cancel.cpp).
  void save_current_blockstate();
  int Check_LastLine();
  float Get_Y_Value(int row);
  // The marker of grid row `row` (0 the top row "SaveStart/1_1", 12 the bottom "13_1").
  zv::Node* RowMarker(int row) const;
  void BallReturn();
  zv::Routine BallReturning();
  zv::Routine BallReturning_WarnNeedRuby(std::string message);

  // Stage clear and game over (stage_clear.cpp, game_over.cpp).
  zv::Routine ProcessGameClear_New();
  void UpdateClearCheckAchievement();
  void m_LastFaceStart();
  zv::Routine ProcessGameOver_New();
  // Started by the continue offer's answer (m_process_gameover2_Result).
  zv::Routine ProcessGameOver2_New();
  // The end of a loss without a continue: the failed stage or the classic result.
  zv::Routine EndAfterLoss();
  // Whether the end-of-play screen's Next, Replay and Home leave a cleared stage.
  struct ClearAnswerKinds {
    bool next = true, replay = true, home = true;
  };
  // Makes a new end-of-play screen (kept in gameClearPanel), opens it with these arguments in
  // the current mode and stage, and writes its callback.
  void OpenEndOfPlay(int clearstar, int addstar, bool isclear, int clearscore, int beforecount,
                     int addstart_before, int pluscarat, ClearAnswerKinds cleared);
  void OnClearScreenAnswer(MessageBox::ResultType result, bool cleared_next, bool cleared_replay,
                           bool cleared_home);
  void OnContinueOfferAnswer(MessageBox::ResultType result);
  void OpenContinueOffer();
  void HidePlayPieces();
  // Pays a filled mode gauge; the end-of-play screen's pluscarat (2, or 0).
  int PayModeGauge(bool filled);
  void SwapToSquareBanner();

  // Unfinished-stage record and its resume (stage_record.cpp, stage_resume.cpp).
  void Save_StageData(bool isturnon);
  std::vector<Save_Stage_Object> Set_SaveStage();
  int Set_SaveStage_GetAniItemCount();
  // Resumes Account::m_loadstage_data before the first frame and hands the turn to aiming.
  // A record that fails the checks is erased (logged) and false is returned: the caller then
  // starts the stage afresh.
  bool ResumeUnfinishedStage();
  void Change_ContinueStageStart_Star();
  void Change_ContinueStageStart_Bottom();
  void Change_ContinueStageStart_TurnChange();

  // In-play panels and leaving the scene (in_play_panels.cpp, leaving.cpp).
  void OnClickPause();
  void OnPauseMenuAnswer(MessageBox::ResultType result);
  void OnClickHelp();
  void OnClickShop(bool btnclick);
  void OnClickShop2(bool btnclick);
  // Both shop buttons: refused while a volley, an item or a pending charge is on.
  void OpenShopFromPlay(int tab, bool btnclick);
  // The item bar's video layout: the paid ball-plus and attack buttons give way to the video.
  void ShowVideoItemButtons();
  // The line-removal button greyed and still (used this turn) or lit and moving.
  void ShowLineRemovalUsed(bool used);
  // "X<count>" on both ball-count labels.
  void OnClickShop_inner();
  void OpenShop(int tab);
  void OnShopAnswer(MessageBox::ResultType result);
  // The carat and stock labels after a screen of this scene changed them (Account's
  // balance_changed); clears the flag of the screen that is up.
  void OnBalanceChanged();
  int m_balance_listener = 0;
  zv::Routine PauseClick_Home(int m_stagenum);
  zv::Routine PauseClick_Restart(int m_stagenum);
  zv::Routine ClearClick_Home(bool iscleared, int m_current_stage);
  zv::Routine ClearClick_Next(bool iscleared);
  zv::Routine ClearClick_Replay(bool iscleared, int m_current_stage);
  // Stops every routine of this controller and runs `leaving` as its only one; later calls
  // while leaving are ignored.
  void StartLeaving(zv::Routine leaving);
  // The shared start of a leaving routine: units back to their pools, then the cover's wait in
  // real time. LeaveTo loads the next scene ("" none) after the saves.
  zv::Routine LeaveBegin();
  void LeaveTo(const std::string& scene);
  // "Title" when the lobby exists, else the interim launcher's scene.
  static std::string LobbyScene();
  bool m_leaving = false;
  zv::RoutineId m_leaving_routine = 0;
  std::string m_leaving_scene;  // the scene the leaving routine loaded

  // ---- Play controller (play/) ----
  // Lifecycle (game_lifecycle.cpp, scene_bindings.cpp): creation, the set-up before the first
  // frame, the trip to the background and the release at unload.
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void LateUpdate() override;  // gives the units back once the scene is about to be left
  void OnDestroy() override;
  void ReleaseObj();
  // The scene is being torn down: the units go back unless ReleaseObj already ran.
  void ReleaseObjOnTeardown();
  void ReleaseObj_Effect();
  void ChangePanelStopMode();
  void ChangePanelGameMode();
  zv::Vec2 CheckCreateBlockPos(zv::Component* unit, float x, float y);
  void BindScene();
  bool CheckStageData();
  // Play of this stage cannot start: the player is told, and taken back (another stage) or the
  // game ends with failure (the first stage or the score file).
  void RefuseStage(const std::string& problem);
  void MakeDisplayBalls();
  void OpenPauseMenu();
  void SetBoardPanelsSorting(bool on);

  // Turn state machine and the per-frame pump (turn_loop.cpp).
  void ChangeState(State s);
  void Update() override;
  void IncreaseLevel(int amount);
  void UpdateUI();
  // The one writer of both ball-count labels ("X<count>"); the count shown is kept, never read
  // back from the text.
  void SetBallCountLabels(int count);
  int m_ball_count_shown = 0;
  bool HandleBackKey();  // false: the rest of the frame's pump is skipped
  // Stops the state's routine and starts `routine` as the new one.
  void StartStateRoutine(zv::Routine routine);

  // The opening of the scene (opening.cpp): start timer, start cover and start sequence,
  // started before the first frame; the drop-in of the first rows, started by SetUpDropIn.
  zv::Routine Opening();
  bool StepStartCover();  // one frame of the cover; false once it is over
  zv::Routine StartSequence();
  zv::Routine NextStartFrame();
  void NextStartStep(StartStep step);
  void ShowTutorialFinger();
  zv::Routine DropIn();
  // Every closed turn-change brick on the board starts its reset.
  void ResetClosedTurnChanges();
  void StepDropIn(float dt);
  void LayOutItemBarAfterVideo();

  // Aiming (aiming.cpp) and waiting for the volley (volley_waiting.cpp).
  void OnBoardPress(bool pressed);
  zv::Routine ProcessControl();
  void CancelAim(bool hide_and_face_up);
  void Check_Finger_ReturnAni(bool changestate);
  std::optional<zv::Vec2> PointerWorld() const;
  bool HasLiveWallBrick() const;
  void SetItemCollidersEnabled(bool enabled);
  void SetKnobWorldX(float x);
  zv::Routine ProcessWaiting();
  zv::Routine MoveToFirstFallenBall();
  zv::Routine HelpWanderingBall();
  bool BallsStillOut() const;

  // What the play screen shows around the firing (volley_firing.cpp): the volley's start (the
  // bars swap, the count labels fade, the waiting ball takes the ball code), the waiting ball
  // after each launch, and the end of the phase (speed-up timer, the Waiting state). A board
  // without the play screen (the volley simulator) leaves them out.
  virtual void ShowVolleyStart();
  virtual void ShowWaitingBall();
  virtual void EndFiring();
  void ProcessFire_1();
  zv::Routine ProcessFire2();
  void ChangeWaitingBall_All();
  void ChangeWaitingBall();
  void ProcessFire_3();

  // Recall (recall.cpp) and speed-up (speed_up.cpp).
  void BallReset();
  zv::Routine BallReseting();
  void SendOneHome(std::vector<Ball*>& side, bool move_left);
  void BallAccelBoost();
  zv::Routine AccelEnd();
  void StepAutoSpeedUp(float dt);
  void ShowSpeedUpBadge();

  // Turn starts (turn_start.cpp, classic_turn_start.cpp).
  zv::Routine ProcessReady();
  zv::Routine ProcessReady_Classic();
  void CollectPlusItem(Item& item, bool numbered);
  void CollectItemsPastLastLine(bool remove_others, bool remove_all_after);
  bool BrickPastLastLine();
  void SetUpDropIn();
  void ReplayLauncherAfterCancel();
  void NoteTurnStartBalls();
  void FadeInCountLabelsIfHidden();
  // Plays both ball-count fades from one alpha to the other.
  void FadeCountLabels(float from, float to);
  zv::Routine CountUpBallLabels();
  void ReArmItemButtons(bool classic);
  bool AnyBallFlying() const;
  void HandOverToAiming(bool classic);
  void BoardCannotBeBuilt();

  // The scene's random source (seeded by PlaySettings) and the bindings the Parts leave to the
  // scene: the board's press area and the speed-up button of the in-flight bar.
  zv::Random m_play_random;
  zv::PressTarget* boardPress = nullptr;
  zv::PressTarget* ballaccelBtn = nullptr;
  bool bindings_complete_ = false;  // every scene binding was found
  bool play_refused_ = false;       // the stage was refused; the scene is about to be left
  bool m_released = false;          // ReleaseObj ran
  std::optional<zv::Color> m_previous_clear;  // the screen's clear colour before this scene
  float m_aim_angle = 0.0f;  // degrees of the last aiming frame (0 up, 83 left, 277 right)

  // What the pump did, for tests and benchmarks: the steps of the last frame in order, and
  // running counts.
  enum class PumpStep { BackKey, SpeedUpTimer, Balls, Firing };
  std::vector<PumpStep> m_pump_trace;
  uint64_t m_pump_frames = 0, m_motion_steps = 0, m_state_changes = 0, m_volleys_fired = 0,
           m_aims_cancelled = 0, m_wandering_found = 0;

  // The play controller's Update runs before every other component's.
  static constexpr int kExecutionOrder = -1000;
  int execution_order() const override { return kExecutionOrder; }
};
