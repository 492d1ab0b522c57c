#include <string>

#include "app/service_stand_ins.h"
#include "platform/os/config.h"

void DefineServiceConfig(zv::Config& config) {
  config.DefineString("os.locale", "",
                      "device locale such as ko_KR; empty: LC_ALL, LC_MESSAGES, LANG");
  config.DefineString("os.network", "auto", "network reachability: auto, on or off");
  config.DefineInt("os.api_level", 35, "the system version the game's version rules read");
  config.DefineInt("os.safe_area_top", 0, "window pixels cut off at the top");
  config.DefineInt("os.safe_area_bottom", 0, "window pixels cut off at the bottom");
  config.DefineString("os.system_features", "pc_emulation", "system features, comma-separated");
  // StartServiceStandIns asks HasSystemFeature for this name and keeps the answer in Account's
  // m_IsPCPlay. The default is the same word as in os.system_features, so changing just one of the
  // two can change that flag.
  config.DefineString("os.pc_play_feature", "pc_emulation", "the feature that means PC play");
  config.DefineString("os.notification_permission", "grant",
                      "answer to the notification permission: grant, deny or none (not asked)");

  config.DefineString("consent.preset", "",
                      "advertising consent form: accept or decline answers it in advance");
  config.DefineBool("consent.fail_update", false, "consent stand-in: the status cannot be fetched");

  config.DefineBool("ads.fail_loads", false, "test adverts: every load fails");
  config.DefineBool("ads.empty_loads", false, "test adverts: no advert is available");
  config.DefineBool("ads.fail_shows", false, "test adverts: showing fails");
  config.DefineBool("ads.never_close", false, "test adverts: a full-screen advert never closes");
  config.DefineFloat("ads.load_seconds", 0.5, "test adverts: seconds a load takes");
  config.DefineFloat("ads.countdown_seconds", 5.0,
                     "test adverts: seconds a full-screen advert runs");
  // Key and default grow from one word: "banner" gives ads.unit.banner with the default
  // test-banner. StartServiceStandIns reads these five keys one by one, so a new word here has no
  // effect until it is read there too.
  for (const char* unit :
       {"banner", "square_banner", "interstitial", "rewarded", "rewarded_interstitial"})
    config.DefineString(std::string("ads.unit.") + unit, std::string("test-") + unit,
                        "advertisement unit id");

  config.DefineBool("games.sign_in", true, "games service: the local player signs in");
  config.DefineBool("games.fail_open", false, "games service: opening the saved game fails");
  config.DefineBool("games.fail_read", false, "games service: reading the saved game fails");
  config.DefineBool("games.fail_commit", false, "games service: writing the saved game fails");
  // The types are not consecutive: 7 to 10 have no key. The list must stay equal to the one in
  // StartServiceStandIns, which looks up the same names. Type 11 gives games.achievement.11 with
  // the default achievement_11.
  for (int type : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15})
    config.DefineString("games.achievement." + std::to_string(type),
                        "achievement_" + std::to_string(type), "games service achievement id");
  for (int type = 1; type <= 3; ++type)
    config.DefineString("games.leaderboard." + std::to_string(type),
                        "leaderboard_" + std::to_string(type), "games service leaderboard id");

  config.DefineBool("analytics.enabled", true, "send analytics events (to analytics.jsonl)");
  config.DefineBool("analytics.available", true, "analytics stand-in: the service answers ready");

  config.DefineString("reminders.system_timers", "auto",
                      "reminders as user timers: auto (where a user session exists) or off");
  // Separate from os.notification_permission, which goes to OsServices: this one goes to PushMgr
  // and uses other words, "granted" here against "grant" there.
  config.DefineString("reminders.permission", "granted",
                      "notification permission: granted, refused, ask_grant, ask_refuse or ask");
  config.DefineString("reminders.title_kr", "젠트로발레", "the reminder title in Korean");
}
