// A child process saves in a tight loop and is killed at random moments; after every kill the
// store must open cleanly and hold one complete, self-consistent save that is not older than
// the last one seen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/store/preference_store.h"

namespace zv {
namespace {
namespace fs = std::filesystem;

// Builds a record that can be checked from its counter alone: 8 bytes of counter and 4 of size,
// lowest byte first, then filler computed from counter and position. The size varies from 12 to
// 6011 bytes; counter 1 gives 12 + 37 = 49.
std::vector<uint8_t> Record(int64_t counter) {
  const size_t size = 12 + static_cast<size_t>(counter * 37 % 6000);
  std::vector<uint8_t> bytes(size);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(counter >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(size >> (8 * i));
  for (size_t j = 12; j < size; ++j) bytes[j] = static_cast<uint8_t>(counter * 31 + j);
  return bytes;
}

// Gives the counter the record carries, or -1 when it is not a whole record.
int64_t CheckRecord(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 12) return -1;
  int64_t counter = 0;
  for (int i = 0; i < 8; ++i) counter |= int64_t{bytes[i]} << (8 * i);
  // Rebuilding the record and comparing it whole catches a wrong size or a single stale byte.
  return bytes == Record(counter) ? counter : -1;
}

// Runs in the forked child and leaves through _exit, which skips the exit handlers inherited from
// the test process. It continues from the stored count, so counters keep growing from round to
// round.
[[noreturn]] void SaveForever(const fs::path& dir, int ready_fd) {
  auto store = PreferenceStore::Open(dir);
  if (!store) _exit(2);
  int64_t counter = store->GetInt64("SaveCount", 0);
  bool signalled = false;
  for (;;) {
    ++counter;
    store->SetBytes("SaveData", Record(counter));
    // Seven times the counter ties this key to the other two, so a mix of two saves would show.
    store->SetBytes("SaveData_Stage", Record(counter * 7));
    store->SetInt64("SaveCount", counter);
    if (!store->Save()) _exit(3);
    if (!signalled) {
      char c = 1;
      if (write(ready_fd, &c, 1) != 1) _exit(4);
      signalled = true;
    }
  }
}

TEST(PreferenceStoreKill, EveryKillLeavesACompleteRecord) {
  const fs::path dir = fs::temp_directory_path() / ("zv_store_kill_" + std::to_string(getpid()));
  fs::remove_all(dir);
  std::mt19937 rng(20240611);
  int64_t last_seen = 0;
  for (int round = 0; round < 40; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(dir, fds[1]);
    }
    // With the parent's write end closed, the read below returns 0 if the child dies early instead
    // of blocking forever.
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1) << "child did not save";
    close(fds[0]);
    // Waits between 0 and 29,999 microseconds after the first commit.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    auto store = PreferenceStore::Open(dir);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->moved_aside().empty()) << "round " << round;
    auto data = store->GetBytes("SaveData");
    auto stage = store->GetBytes("SaveData_Stage");
    ASSERT_TRUE(data && stage) << "round " << round;
    const int64_t counter = store->GetInt64("SaveCount", -1);
    EXPECT_EQ(CheckRecord(*data), counter) << "round " << round;
    EXPECT_EQ(CheckRecord(*stage), counter * 7) << "round " << round;
    EXPECT_GE(counter, last_seen) << "a committed save was lost";
    last_seen = counter;
  }
  // Each round commits at least once, so 40 is the least possible; more shows that some kill
  // landed later in the loop.
  EXPECT_GT(last_seen, 40);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv
