/*
 * Holds the lobby's node paths as compile-time strings, so that code looking up a node shares one
 * spelling with the scene template. A path lists node names from parent to child, split by
 * slashes. Renaming or moving a node in the template therefore means changing its own entry and
 * each entry that runs through it.
 */
#pragma once
// Node paths of the lobby's scene template, under the lobby panel's node ("UI Root").
namespace title_paths {
inline constexpr const char* kTop = "Top";
inline constexpr const char* kBottom = "Bottom";
inline constexpr const char* kCaratButton = "Top/carat";
inline constexpr const char* kCaratLabel = "Top/carat/Label";
inline constexpr const char* kGaugeInner = "Top/gauge/inner";
inline constexpr const char* kGaugeLabel = "Top/gauge/Label";
inline constexpr const char* kLogo = "Top/logo";
inline constexpr const char* kLogoPublic = "Top/logo/logo_public";
inline constexpr const char* kLogoKr = "Top/logo/logo_kr";
inline constexpr const char* kLogoJp = "Top/logo/logo_jp";
inline constexpr const char* kLogoEtc = "Top/logo/logo_etc";
inline constexpr const char* kSettingButton = "Top/Button_setting";
inline constexpr const char* kExitButton = "Top/Button_exit";
inline constexpr const char* kStoreButton = "Bottom/Button_shop";
inline constexpr const char* kMissionButton = "Bottom/Button_mission";
// Lies inside the mission button, so it moves and hides together with that button.
inline constexpr const char* kMissionNotice = "Bottom/Button_mission/notice";
inline constexpr const char* kRankingButton = "Bottom/Button_ranking";
inline constexpr const char* kBonusButton = "Bottom/Button_bonus";
inline constexpr const char* kBonusGet = "Bottom/Button_bonus/get";
inline constexpr const char* kBonusTime = "Bottom/Button_bonus/time";
inline constexpr const char* kBonusTimeLabel = "Bottom/Button_bonus/time/Label";
inline constexpr const char* kVideoButton = "Bottom/Button_video";
inline constexpr const char* kVideoCover = "Bottom/Button_video/cover";
inline constexpr const char* kVideoGet = "Bottom/Button_video/get";
inline constexpr const char* kHundredButton = "Bottom/Button_100ball";
inline constexpr const char* kClassicButton = "Bottom/Button_classic";
inline constexpr const char* kMoreGames = "Bottom/Button_moregames";
inline constexpr const char* kStagePanel = "Panel_Stage";
// ShowFingerHint looks for a child named "Drag contents" with a literal of its own, so a rename
// has to be made there too.
inline constexpr const char* kDragContents = "Panel_Stage/Drag contents";
inline constexpr const char* kScreen = "Screen";
// Not a node path: this names a template that ShowFingerHint instantiates under the top panel.
inline constexpr const char* kFingerTemplate = "Prefab/Effect/finger_lobby";
}  // namespace title_paths
