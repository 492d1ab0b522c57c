#pragma once
// Where a lower folder reaches a higher one, it declares a registry: a struct of std::function
// members beside the code that calls them, reached through one Current...() accessor, every
// member quiet while empty. This is the one place that fills them all, once at start-up:
//   PlayScreens (play/play_screens.h)     the screens play opens, from screens/
//   PlayHooks (play/play_hooks.h)         advertisements, analytics, games service
//   UnitHooks (playfield/units/unit_hooks.h)    what the units ask of the play controller
//   PlayRewardAd (play/reward_ad.h)       the rewarded videos play asks for
//   AccountHooks (core/account.h)         analytics and the cloud save of the record
//   AdMgrHooks (online/ad_mgr.h)          the scene refresh of the advertisement upkeep
//   RankingUiHooks (online/ranking_ui.h)  the screens the ranking exchanges open
//   MenuScreens (screens/menu_screens.h)  the menus' screens that screens/ opens
//   UrlOpenHooks (platform/os/os_services.h)  telling the player a link did not open
// Tests assign single members, or {} to clear a registry.
void FillHookRegistries();
