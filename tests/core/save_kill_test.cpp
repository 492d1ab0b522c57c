// A child process saves the player record in a loop and is killed at random moments; every
// time the store must open and hold one whole, consistent record.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "core/record_store.h"
#include "core_fixture.h"

namespace {

class SaveKillTest : public CoreTest {};

[[noreturn]] void SaveForever(const std::filesystem::path& dir, int ready_fd) {
  auto prefs = zv::PreferenceStore::Open(dir);
  if (!prefs) _exit(2);
  zv::Config config;
  AppContext context(dir, config, prefs.get());
  Account account;
  auto stored = SaveDataUtility::Load("SaveData");
  if (stored) {
    SaveDataUtility::ApplyLoaded(*stored, account, DateTime::Now());
  } else {
    account.ApplyNewProfile(DateTime::Now());
  }
  for (int i = account.m_myjewel + 1;; ++i) {
    account.m_myjewel = i;
    account.m_userid.assign(static_cast<size_t>(i % 300), 'u');
    account.SetMapStarData({i, i % 4}, false);
    if (!SaveDataUtility::Save(account)) _exit(3);
    if (ready_fd >= 0) {
      char c = 1;
      if (write(ready_fd, &c, 1) != 1) _exit(4);
      close(ready_fd);
      ready_fd = -1;
    }
  }
}

TEST_F(SaveKillTest, EveryKillLeavesAWholeRecord) {
  std::mt19937 rng(77);
  int last = 0;
  for (int round = 0; round < 20; ++round) {
    context_.reset();
    prefs_.reset();  // no connection crosses the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(dir_, fds[1]);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    OpenStore();
    EXPECT_TRUE(prefs().moved_aside().empty());
    auto record = SaveDataUtility::Load("SaveData");
    ASSERT_TRUE(record) << "round " << round;
    EXPECT_EQ(static_cast<int>(record->userid.size()), record->jewelCounts % 300);
    ASSERT_TRUE(record->mapstars);
    EXPECT_EQ(static_cast<int>(record->mapstars->size()), record->jewelCounts);
    EXPECT_GE(record->jewelCounts, last);
    // The check value committed with it matches: the record was not taken unchecked.
    EXPECT_EQ(prefs().GetString("SaveData.check"),
              record_store::CheckValue(*prefs().GetBytes("SaveData")));
    last = record->jewelCounts;
  }
  EXPECT_TRUE(prefs().KeysWithPrefix("SaveData.unreadable-").empty());
}

}  // namespace
