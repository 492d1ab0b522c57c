#pragma once
// The end-of-play screen ("Panel_GameClear"), made anew at each end of play: a cleared or
// failed stage with its stars appearing one by one and the stage gauge moving, or the result
// of the hundred-ball or classic mode with the mode gauge filling. Its buttons come on once
// the sequence (and a gauge reward or a review request) is over; Next, Replay and Home apply
// the interstitial rule and answer ClearNext, ClearReplay or ClearHome.
#include <string>

#include "core/panel.h"
#include "platform/engine/node_link.h"
#include "play/play_screens.h"
#include "screens/reward_obj.h"

namespace zv {
class Animation;
class AudioSource;
class Button;
class Label;
class Node;
class PressTarget;
class Sprite;
class TweenScale;
}  // namespace zv
class VisualEffect;
enum class ClearLeave;

class GameClearPanel : public Panel, public EndOfPlayScreen {
 public:
  static constexpr float kButtonsAfter = 0.7f;  // seconds from Open
  static constexpr float kSubmitAfter = 1.9f;   // the record goes to the ranking server
  static constexpr int kGaugeRewardCarat = 20;  // paid by the play scene before opening
  static constexpr int kVideoCarat = 30;        // the screen's own video
  static constexpr int kRaisedExtraCarat = 80;  // a raised gauge reward, beside the 20

  using Panel::Open;
  void Awake() override;
  void Deserialize(zv::FieldReader& f) override;
  // Opened by the play scene with the result, never by itself.
  void Start() override {}
  void Update() override;
  void Open(int clearstar, int addstar, bool isclear, int gamemode, int clearscore,
            int current_stage, int beforecount, int addstart_before, int pluscarat) override;
  bool Close() override;
  void SetCallback(PanelCallback cb) override { callback = std::move(cb); }
  void CheckAchievement() override;
  bool IsShopClose() override;
  bool IsRankCreateClose() override { return rankcreateon; }
  bool IsRankListClose() override { return rankliston; }
  bool ClearClose() override;
  // The play scene routes the back key itself (ClearClose and the queries above).
  BackKeyAction back_key_action() const override { return BackKeyAction::Ignore; }

  void AllBtnClose();
  void AllBtnOpen();

  // Template-bound actions.
  void OnClickNext();
  void OnClickReplay();
  void OnClickClose();
  void OnClickStore();
  void OnClickShareBtn();
  void OnClickMoreGames();
  void ShowRanking();
  void OnClickAchieveMentPanel();
  void OnClickVideo();

  void Open_CreateNickname() override;
  void Open_RankList() override;
  void GetReward();

  // The state of the play, as stored by Open.
  int getclearstar = 0;
  int addclearstar = 0;
  int addclearstar_before = 0;
  bool iscleared = false;
  int beforestarcount = 0;
  int m_clearscore = 0;
  bool shopopen = false;
  bool rewviewpanelopen = false;
  bool rankcreateon = false;
  bool rankliston = false;
  bool achievementpanelon = false;
  int _gamemode = 0;
  int m_current_stage = 0;
  bool m_viewvideo_end = false;
  float m_viewvideo_cooltime = 0.0f;
  MessageBox::ResultType result = MessageBox::ResultType::No;
  PanelCallback callback;

  // The opening steps, the star sequence and the gauges.
  bool clearopen = false;
  int clearopen_step = 0;
  float clearopentime = 0.0f;
  bool clearsendserver = false;
  float clearsendservertime = 0.0f;
  bool clearstar_ani = false;
  float clearstar_time = 0.0f;
  int clearstar_ani_step = -1;
  bool clearstar_effect[3] = {false, false, false};
  float clearstar_effect_time[3] = {0, 0, 0};
  bool clearstar_gauge[3] = {false, false, false};
  float clearstar_gauge_time[3] = {0, 0, 0};
  bool clear_btnclick_reward = false;
  float clear_btnclick_reward_time = 0.0f;
  bool clear_btnclick_review = false;
  float clear_btnclick_review_time = 0.0f;
  float clear_btnclick_review_checktime = 0.0f;
  bool m_modegauge_moveon = false;
  float m_modegauge_moveon_time = 0.0f;
  int m_modegauge_svalue = 0;
  int m_modegauge_evalue = 0;
  bool close_check_start = false;

  bool rewardpanelopen() const { return reward_.is_open(); }
  // The carat the counter shows.
  int shown_carat() const;
  zv::Node* finger_hint() const { return m_ranking_fingerobj.get(); }

 private:
  void FindNodes();
  void BindButtons();
  void Leave(ClearLeave leave, MessageBox::ResultType answer);
  void ShowCarat(int carat);
  void ShowCaratBalance();
  void ShowStageGauge(int count);
  void SetModeBar(int width);
  void ShowLook(bool cleared, bool next_shown);
  void OpenButtonsNow();
  void ShowFingerHint();
  void ShowStar(int k);
  void StartStarEffect(int k);
  void CheckVideoADStatus(bool ready);
  void StartReview(float checktime);
  void StartGaugeReward(int next_step);
  void StopSequence();

  void StepFollowUps(float dt);
  void StepOpening(float dt);
  void StepStageStars(float dt);
  void StepModeGauge(float dt);
  bool StepModeFill(float dt);
  void StepGaugeAndEffects(float dt);
  void StepDelayedButtons(float dt);
  void PayRaisedReward();
  void PayVideoReward();
  void OpenAnnouncement(const std::string& amount);
  void RestoreSquareBanner();
  void ShowTopBanner();
  void OpenRankingChild(const std::function<Panel*(PanelCallback)>& open,
                        bool GameClearPanel::*open_flag);

  zv::Routine DelaySendServer();
  zv::Routine SrartReviewPopup();

  zv::Node* ModeNormal = nullptr;
  zv::Node* Mode100ball = nullptr;
  zv::Node* ModeClassic = nullptr;
  zv::Node* ClearImg = nullptr;
  zv::Node* FailImg = nullptr;
  zv::Animation* Stars_ani = nullptr;
  zv::Node* StarSlot[3] = {nullptr, nullptr, nullptr};
  zv::Node* StarImg[3] = {nullptr, nullptr, nullptr};
  zv::Animation* StarImg_ani[3] = {nullptr, nullptr, nullptr};
  zv::AudioSource* StarImg_sound[3] = {nullptr, nullptr, nullptr};
  zv::Label* Normal_stage = nullptr;
  zv::Node* m_rankobj = nullptr;
  zv::PressTarget* m_ranking_colliderc = nullptr;
  zv::Label* _100ball_score = nullptr;
  zv::Label* Classic_score = nullptr;
  zv::Label* Classic_bestscore = nullptr;
  zv::Node* rightstage = nullptr;
  zv::Sprite* star_GageInner_stage = nullptr;
  zv::TweenScale* rewardtween_stage = nullptr;
  zv::Label* rewardcount_stage = nullptr;
  zv::Node* rightmode = nullptr;
  zv::Sprite* star_GageInner = nullptr;
  zv::TweenScale* rewardtween = nullptr;
  zv::Node* ModeNormal_Bottom = nullptr;
  zv::Node* ModeNext = nullptr;
  zv::Node* ReplayBtn = nullptr;
  zv::PressTarget* ModeNext_boxc = nullptr;
  zv::PressTarget* ModeReplay_boxc = nullptr;
  zv::PressTarget* ModeShare_boxc = nullptr;
  zv::PressTarget* achievement_boxc = nullptr;
  zv::PressTarget* Moregames_boxc = nullptr;
  zv::Node* Clearbg = nullptr;
  zv::Node* Failbg = nullptr;
  zv::PressTarget* ModeWinHome_boxc = nullptr;
  zv::PressTarget* ModeLoseHome_boxc = nullptr;
  zv::PressTarget* Shop_Boxc = nullptr;
  zv::Label* myjewel = nullptr;
  zv::Button* AdBtn_btn = nullptr;
  zv::Node* AdBtn_back = nullptr;
  zv::PressTarget* AdBtn_btn_boxc = nullptr;
  zv::TweenScale* AdBtn_btn_tweenscale = nullptr;
  zv::NodeLink achievement_notice_link;
  zv::Node* m_Achievement_Notice = nullptr;
  zv::Ref<zv::Node> m_ranking_fingerobj;
  zv::Ref<VisualEffect> visualEffect[3];

  KeptRewardObj reward_;
  Panel* ShopPanel = nullptr;
  Panel* m_PanelAchieveMent = nullptr;
  int shown_carat_ = 0;
  bool video_ready_ = false;
  bool answered_ = false;
};
