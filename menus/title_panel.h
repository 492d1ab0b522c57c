#pragma once
// The lobby (scene "Title"): the stage map, the hundred-ball and classic starts, the shop,
// settings, missions, ranking and quit, the free bonus box every 24 hours and the free-carat
// video. It builds each child screen the first time it is needed and reopens it after; a
// child-open flag per child tells which one is up. Starting play fades out and loads "Game".
#include <string>

#include "core/date_time.h"
#include "core/panel.h"
#include "play/play_screens.h"
#include "screens/reward_obj.h"

namespace zv {
class Label;
class Node;
class PressTarget;
class ScrollView;
class Sprite;
class TweenAlpha;
class TweenScale;
class UiRoot;
}  // namespace zv
class GameExitPanel;
class GamePopupContinuePanel;
class StageWrapList;

class TitlePanel : public Panel {
 public:
  static inline zv::Ref<TitlePanel> instance;
  static constexpr const char* kSceneName = "Title";
  static constexpr int lastline = 2402;
  static constexpr int kBonusCarat = 30;
  static constexpr int kBonusRaise = 120;  // 150 in all with the video
  static constexpr int kVideoCarat = 30;
  // The shared handler gives the lobby the back key only while the lobby is on top: a child
  // screen above it takes the key first, so one press never closes a child and asks the quit
  // question too.
  BackKeyAction back_key_action() const override { return BackKeyAction::Custom; }
  void OnBackKey() override { ToggleQuitQuestion(true); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void InternalClose() override;
  void GatherOncePlayTweeners() override {}  // the fades are run by hand

  // Starts.
  void OnMoveStage(zv::Node* obj, int value);
  void OnClickClassicMode();
  void OnClick100ballMode();
  // Children.
  void OnClickStore();
  void OnClickSettingPanel();
  void OnClickAchieveMentPanel();
  void ShowRanking();
  void OnClickExitGame();
  void GetRandomItem();
  void OnClickMoreGames();
  void Open_CreateNickname();
  void Open_RankList();
  void CheckAchievement();
  void ResetDaily();
  void ResetTitleAD();
  void CheckVideoADStatus(bool value);
  void ChangeSoundFinger();
  void ADFree();
  void ReLoadScene();
  void SetLevel(int level);
  void OnClickVideo();

  // The quit question: built on first use, then shown or hidden; the back key and the exit
  // button both toggle it.
  void ToggleQuitQuestion(bool from_back_key);
  // Whether any child screen is marked up.
  bool AnyChildOpen() const;
  // The countdown text for `left` (total hours, never wrapping at a day).
  static std::string Countdown(int64_t left_ticks);

  zv::Label* myjewel = nullptr;
  zv::Node* ADBtn = nullptr;
  zv::Node* ADBtn_cover = nullptr;
  zv::PressTarget* AdBtn_btn = nullptr;
  zv::Node* ADBtn_get_sprite = nullptr;
  zv::TweenScale* ADBtn_get_tween = nullptr;
  bool shopopen = false, settingpanelon = false, rewardon = false, achievementpanelon = false,
       rankcreateon = false, rankliston = false, lobbycontinue = false;
  zv::Node* m_screen = nullptr;
  zv::TweenAlpha* m_screen_ta = nullptr;
  zv::Node* m_Panel = nullptr;
  zv::Ref<Panel> ShopPanel, m_PanelSetting, m_PanelAchieveMent, m_RankCreatePanel, m_RankListPanel;
  KeptRewardObj RewardObj;
  zv::Ref<GameExitPanel> gameExitPanel;
  zv::Ref<GamePopupContinuePanel> m_PopupContinuePanel;
  zv::Node *m_toppanel = nullptr, *m_topanchor = nullptr, *m_bottomanchor = nullptr;
  zv::PressTarget* bonusitem_btn = nullptr;
  zv::Node* bonusitem_get = nullptr;
  zv::Node* bonusitem_timeobj = nullptr;
  zv::Label* bonusitem_itemtxt = nullptr;
  DateTime currenttime, nexttime;
  int64_t getdifftime = 0;  // ticks
  zv::Vec3 panelpos{0.0f, -3433.0f, 0.0f};
  zv::ScrollView* _scrollview = nullptr;
  zv::Ref<zv::Node> _fingerobj;
  bool _fingeron = false;
  bool m_viewvideo_end = false;
  float m_viewvideo_cooltime = 0.0f;
  float fX = 1.0f, fTemp = 1.0f, fY = 1.0f, fY_Reverse = 1.0f;
  zv::Node* _objscale = nullptr;
  zv::Sprite* star_GageInner_stage = nullptr;
  zv::Label* rewardcount_stage = nullptr;
  zv::Node* m_moregames_obj = nullptr;
  bool m_stagestart = false;
  bool m_isreload = false;
  zv::UiRoot* m_uiroot = nullptr;
  zv::Node *logo_public = nullptr, *logo_kr = nullptr, *logo_jp = nullptr, *logo_etc = nullptr;
  zv::Node* m_Achievement_Notice = nullptr;
  int aosapi = 34;
  float movepos = 0.0f;
  float y_distance = 140.0f;
  bool oneUpdate = false, isrope = false;
  float ropetime = 0.0f;
  int ropecount = 0;
  StageWrapList* wrap_list = nullptr;

 private:
  void FitScreen();
  void ShowLabels();
  void RefreshCarat();
  void ShowBannerUnlessAdFree();
  void ShowBoxReady();
  void ShowBoxWaiting();
  void StartPlay();
  void PlaceStageMapStart();
  void ScrollToProgress();
  void ShowFingerHint();
  void StepStageMapTimer(float dt);
  void StepBonusCountdown();
  void StepVideoButton();
  void StepVideoResult(float dt);
  void StepBonusRaise();
  void OpenContinueOffer();
  zv::Routine ProcessLoading();
  zv::Routine FadeScreen();
  zv::Routine DelayClose();

  bool dragged_ = false;
};
