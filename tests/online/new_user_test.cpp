// A first start as a new player sees it: the boot's service tasks leave the reminder schedule,
// the games-service records and the cloud copy in the data folder, and play shows the banner.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/save_data_cloud.h"
#include "online/ad_mgr.h"
#include "online/firebase_mgr.h"
#include "platform/services/trace_file.h"
#include "play/interim_launcher.h"
#include "tests/harness/harness.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(NewUser, TheFirstStartLeavesTheServiceFilesAndShowsTheBanner) {
  HarnessOptions o;
  o.draw = false;
  Harness h(o);
  // The harness starts its adverts empty; this run gets real test adverts.
  zv::Node::DestroyImmediate(AdMgr::Instance()->node());
  zv::AdServiceSettings ads;
  ads.trace = h.data_dir() / "ads.jsonl";
  AdMgr::Instance()->Initialize(ads);
  SetInterimLaunch(InterimLaunch{});
  ASSERT_TRUE(h.Start("Boot"));
  ASSERT_TRUE(h.WaitFor([&] { return h.engine().scenes().active_name() == "Game"; }, 600));
  // Real time for the analytics answer from its worker thread.
  for (int i = 0; i < 200 && !FirebaseMgr::Instance()->m_loadend; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    h.Step();
  }
  h.Step(60);

  const nlohmann::json reminders = ReadJson(h.data_dir() / "reminders.json");
  ASSERT_TRUE(reminders.is_object());
  EXPECT_EQ(reminders["reminders"].size(), 13u);
  EXPECT_TRUE(ReadJson(h.data_dir() / "games.json").is_object());
  std::ifstream cloud(h.data_dir() / "cloud" / "game_save_data_zentro");
  const std::string text((std::istreambuf_iterator<char>(cloud)), {});
  EXPECT_TRUE(SaveData_Cloud::FromJson(text).has_value());
  const auto events = zv::ReadJsonLines(h.data_dir() / "analytics.jsonl");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().value("event", ""), "ci_logo");
  zv::Node* banner = h.Find("TestAdvertisements/TopBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->active_self());
}

}  // namespace
