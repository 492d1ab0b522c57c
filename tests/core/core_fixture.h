/*
 * Rebuilds the global surroundings of the core classes for each test: logger, store, context,
 * engine, cipher key and account hooks. Tests reach them through prefs(), NewProfile() and
 * Logged(), and call OpenStore() again to check what survives a restart. Account::Instance() is
 * not recreated here, so a test that needs known account values starts with NewProfile().
 */
#pragma once
// A temporary data folder with its preference store, a run context and an engine whose
// resource roots are the source tree's and the build's resources/.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/account.h"
#include "core/app_context.h"
#include "core/config_keys.h"
#include "core/cryptography.h"
#include "core/save_data_utility.h"
#include "platform/engine/engine.h"
#include "platform/os/config.h"
#include "platform/store/preference_store.h"

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart; leftovers of an earlier run under the
    // same name are removed first.
    dir_ = std::filesystem::temp_directory_path() /
           ("zv_core_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    // Holds the last 256 messages, so Logged() loses the oldest ones in a test that logs more.
    log_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
    previous_logger_ = spdlog::default_logger();
    // Installed before the store opens so that messages from the setup are caught too.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", log_));
    OpenStore();
    zv::EngineOptions options;
    options.resource_roots = {std::filesystem::path(ZV_SOURCE_DIR) / "resources",
                              std::filesystem::path(ZV_BINARY_DIR) / "resources"};
    engine_ = std::make_unique<zv::Engine>(options);
    SaveDataUtility::m_savestring.clear();
    SaveDataUtility::SetStageBoardSource(nullptr);
    CurrentAccountHooks() = {};
    Cryptography::SetKey(std::string(config_keys::kAchievementTableKeyDefault));
  }

  void TearDown() override {
    engine_.reset();
    // The context keeps a raw pointer to the store, so it has to go first.
    context_.reset();
    prefs_.reset();
    CurrentAccountHooks() = {};
    spdlog::set_default_logger(previous_logger_);
    // Comes after the store is closed, so nothing still uses the folder.
    std::filesystem::remove_all(dir_);
  }

  // Closes and opens the store again, as a restart would.
  void OpenStore() {
    context_.reset();
    prefs_.reset();
    prefs_ = zv::PreferenceStore::Open(dir_);
    ASSERT_NE(prefs_, nullptr);
    context_ = std::make_unique<AppContext>(dir_, config_, prefs_.get());
  }

  // The Account instance holding a new profile.
  Account& NewProfile() {
    Account* account = Account::Instance();
    account->ApplyNewProfile(Now());
    return *account;
  }

  // A fixed moment, so expected dates can be written out; it is not tied to DateTime::Now().
  static DateTime Now() { return *DateTime::FromParts(2024, 5, 17, 14, 30, 0); }

  std::string Logged() const {
    std::string all;
    for (const auto& line : log_->last_formatted()) all += line;
    return all;
  }

  zv::PreferenceStore& prefs() { return *prefs_; }

  std::filesystem::path dir_;
  zv::Config config_;
  std::unique_ptr<zv::PreferenceStore> prefs_;
  std::unique_ptr<AppContext> context_;
  std::unique_ptr<zv::Engine> engine_;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> log_;
  std::shared_ptr<spdlog::logger> previous_logger_;
};
