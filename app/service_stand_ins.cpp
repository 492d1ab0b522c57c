/*
 * Copies the configuration into one settings structure per service and starts the services in a
 * fixed order: operating system, adverts, consent, games, analytics and reminders. Each block
 * fills a local structure and hands it over in a single call, so a service gets its settings
 * complete. The last step asks the operating-system services, configured first, whether this run
 * counts as PC play.
 */
#include "app/service_stand_ins.h"

#include <string>

#include "core/account.h"
#include "core/app_context.h"
#include "online/ad_mgr.h"
#include "online/admgr_ump.h"
#include "online/firebase_mgr.h"
#include "online/google_play_mgr.h"
#include "online/push_mgr.h"
#include "platform/os/config.h"
#include "platform/os/os_services.h"

void StartServiceStandIns(const AppContext& context) {
  const zv::Config& config = context.config();
  // Adverts and analytics each get the path of a trace file inside this folder, while consent,
  // games and reminders get the folder itself.
  const std::filesystem::path& dir = context.data_dir();

  zv::OsSettings os;
  os.locale = config.GetString("os.locale");
  os.network = config.GetString("os.network");
  os.api_level = static_cast<int>(config.GetInt("os.api_level"));
  os.safe_area_top = static_cast<int>(config.GetInt("os.safe_area_top"));
  os.safe_area_bottom = static_cast<int>(config.GetInt("os.safe_area_bottom"));
  os.system_features = config.GetString("os.system_features");
  os.notification_permission = config.GetString("os.notification_permission");
  // Has to come before the HasSystemFeature call at the end, which should be answered from the
  // feature list set here.
  zv::OsServices::Current().Configure(os);

  zv::AdServiceSettings ads;
  ads.fail_loads = config.GetBool("ads.fail_loads");
  ads.empty_loads = config.GetBool("ads.empty_loads");
  ads.fail_shows = config.GetBool("ads.fail_shows");
  ads.never_close = config.GetBool("ads.never_close");
  ads.load_seconds = static_cast<float>(config.GetFloat("ads.load_seconds"));
  ads.countdown_seconds = static_cast<float>(config.GetFloat("ads.countdown_seconds"));
  ads.trace = dir / "ads.jsonl";
  // The ids travel apart from the settings: ads says how the test adverts behave, units says which
  // advert is meant.
  AdUnitIds units;
  units.banner = config.GetString("ads.unit.banner");
  units.square_banner = config.GetString("ads.unit.square_banner");
  units.interstitial = config.GetString("ads.unit.interstitial");
  units.rewarded = config.GetString("ads.unit.rewarded");
  units.rewarded_interstitial = config.GetString("ads.unit.rewarded_interstitial");
  AdMgr::Instance()->Initialize(ads, units);

  zv::ConsentServiceSettings consent;
  consent.data_dir = dir;
  consent.preset = config.GetString("consent.preset");
  consent.fail_update = config.GetBool("consent.fail_update");
  Admgr_UMP::Instance()->Initialize(consent);

  zv::GamesServiceSettings games;
  games.data_dir = dir;
  games.sign_in_succeeds = config.GetBool("games.sign_in");
  games.fail_open = config.GetBool("games.fail_open");
  games.fail_read = config.GetBool("games.fail_read");
  games.fail_commit = config.GetBool("games.fail_commit");
  GamesIds ids;
  // Indexed by the type itself, not by its place in the list: games.achievement.11 lands under 11,
  // and nothing is set for 7 to 10. A type added here must also be declared in
  // DefineServiceConfig.
  for (int type : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15})
    ids.achievements[type] = config.GetString("games.achievement." + std::to_string(type));
  for (int type = 1; type <= 3; ++type)
    ids.leaderboards[type] = config.GetString("games.leaderboard." + std::to_string(type));
  GooglePlayMgr::Instance()->Initialize(games, ids);

  zv::AnalyticsSettings analytics;
  analytics.available = config.GetBool("analytics.available");
  analytics.trace = dir / "analytics.jsonl";
  // The on/off switch is its own argument, while availability sits in the settings. The two
  // combine freely: enabled with available false plays a run that wants analytics from a service
  // that is not ready.
  FirebaseMgr::Instance()->Initialize(config.GetBool("analytics.enabled"), analytics);

  zv::NotificationSettings reminders;
  reminders.data_dir = dir;
  reminders.system_timers = config.GetString("reminders.system_timers");
  reminders.permission = config.GetString("reminders.permission");
  PushMgr::Instance()->Initialize(reminders, config.GetString("reminders.title_kr"));

  Account::Instance()->m_IsPCPlay =
      zv::OsServices::Current().HasSystemFeature(config.GetString("os.pc_play_feature"));
}
