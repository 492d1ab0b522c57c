/*
 * Runs the start-up from a single table of named steps. StartUp walks the table and StartUpOrder
 * lists the names from it, so the reported order cannot drift from the real one. Each step
 * receives the current AppContext, which may be null, and the steps that use it check for that
 * first.
 */
#include "app/start_up.h"

#include <functional>

#include <spdlog/spdlog.h>

#include "app/hook_registries.h"
#include "app/service_stand_ins.h"
#include "core/account.h"
#include "core/app_context.h"
#include "core/core_settings.h"
#include "core/db_mgr.h"
#include "core/global_variables.h"
#include "core/object_pool_manager.h"
#include "core/panel_manager.h"
#include "core/sound_manager.h"
#include "core/string_manager.h"
#include "core/table_manager.h"
#include "core/time_manager.h"
#include "online/ranking_mgr.h"
#include "platform/engine/engine.h"
#include "playfield/stage/stage_map_cache.h"
#include "playfield/stage/stage_score.h"

namespace {

struct Step {
  const char* name;
  std::function<void(AppContext*)> run;
};

// Built on the first call and kept for the whole run, so both callers see the same table.
const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"store",
       [](AppContext* c) {
         // A missing store is only reported; the run goes on without saving.
         if (c == nullptr || c->prefs() == nullptr)
           spdlog::warn("start-up: no preference store; progress will not be saved");
       }},
      {"config",
       [](AppContext* c) {
         if (c != nullptr) ApplyCoreSettings(c->config());
       }},
      {"globals and Account",
       [](AppContext*) {
         // The returned instances are dropped: the calls are there to reach each manager at this
         // point in the order, ahead of the steps below.
         GlobalVariables::Instance();
         Account::Instance();
         TimeManager::Instance();
         PanelManager::Instance();
       }},
      {"sound", [](AppContext*) { SoundManager::Instance(); }},
      {"pools",
       [](AppContext*) {
         ObjectPoolManager::Instance();
         ObjectPoolManager_Ball::Instance();
         ObjectPoolManager_Effect_Item::Instance();
       }},
      {"tables",
       [](AppContext*) {
         TableManager::Instance();
         StringManager::Instance();
         DBMgr::Instance();
         StageScore::Instance();
         StageMapCache::Instance();
       }},
      {"service stand-ins",
       [](AppContext* c) {
         if (c != nullptr) StartServiceStandIns(*c);
         FillHookRegistries();
       }},
      // The client is made by the first exchange, with the settings of that moment.
      {"ranking", [](AppContext*) { RankingMgr::Instance(); }},
  };
  return steps;
}

}  // namespace

const std::vector<std::string>& StartUpOrder() {
  // Collected once by the lambda called in place. It copies names only and runs no step, so asking
  // for the order starts nothing.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Step& s : Steps()) out.emplace_back(s.name);
    return out;
  }();
  return names;
}

void StartUp() {
  AppContext* context = AppContext::current();
  for (const Step& step : Steps()) {
    spdlog::debug("start-up: {}", step.name);
    // Nothing is caught here: an exception from a step leaves the loop, and the later steps do not
    // run.
    step.run(context);
  }
}
