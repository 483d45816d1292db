// The bag survives being killed at any moment: a child process writes while the test kills
// it with SIGKILL at a random time, and the next opening must find everything the child had
// reported as synced, byte for byte, with the index made of whole entries.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <thread>

#include "tests/props/PropBagStoreSupport.h"

using namespace bagtest;

namespace {

std::string recordFor(int32_t i) {
  std::string data(size_t(50 + (i * 7919) % 5000), char('a' + i % 26));
  return Record("p" + std::to_string(i), 0x40, data);
}

void report(int fd, int32_t v) { (void)!write(fd, &v, sizeof v); }

// Runs body in a child that tells the parent through the pipe how far it got (one int32 a
// report), kills it after a random wait, and gives the last report. The wait starts at the
// child's first report, sent once it has opened the bag: a fork and an opening can take
// longer than the whole wait on a loaded or sanitized run.
int32_t runAndKill(std::mt19937& random, const std::function<void(int fd)>& body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    LeaveTheDisplayToTheParent();
    body(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  int32_t last = 0, v = 0;
  if (read(fds[0], &v, sizeof v) == sizeof v) last = v;
  std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 30000)(random)));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
  close(fds[0]);
  return last;
}

}  // namespace

TEST_F(BagFixture, KilledWhileAppendingPropsTheBagKeepsEverySyncedProp) {
  Pref::disableZirnPropNames = true;
  std::mt19937 random(1234);
  PropM::PropBagInitialize();
  PropM::PropBagClose();
  int32_t next = 1;
  int64_t roundsThatSynced = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    const int32_t first = next;
    const int32_t synced = runAndKill(random, [&](int fd) {
      PropM::ResetBagStore();
      hooks();
      PropM::InstallDiskPropBag();
      PropM::PropBagInitialize();
      report(fd, 0);  // opened
      for (int32_t i = first; i < first + 100000; ++i) {
        PropM::PropBagWrite(recordFor(i), i, uint32_t(i) * 31u, 1000);
        if (i % 5 == 0) {
          flush();
          report(fd, i);
        }
      }
    });
    if (synced >= first) ++roundsThatSynced;
    reopen();
    EXPECT_EQ(fs::file_size(bag() / "KeldarChat.pids") % 16, 0u);
    for (int32_t i = 1; i <= synced; ++i) {
      const int64_t k = PropM::BagFindProp(i, uint32_t(i) * 31u);
      ASSERT_GE(k, 0) << "prop " << i << " was synced";
      ASSERT_EQ(PropM::ReadBagRecord(k), recordFor(i)) << i;
    }
    // Every entry the index holds points at a whole record.
    for (size_t k = 0; k < PropM::PBid.size(); ++k) ASSERT_EQ(PropM::ReadBagRecord(int64_t(k)), recordFor(PropM::PBid[k]));
    next = PropM::PBid.empty() ? 1 : PropM::PBid.back() + 1;
    next = std::max(next, synced + 1);
  }
  EXPECT_GT(roundsThatSynced, 10) << "the kills came before anything was written";
  Pref::disableZirnPropNames = false;
}

TEST_F(BagFixture, KilledWhileACategoryIsRewrittenItHoldsTheOldListOrTheNew) {
  Pref::disableZirnPropNames = true;
  std::mt19937 random(99);
  PropM::PropBagInitialize();
  for (int32_t i = 1; i <= 30; ++i) PropM::PropBagWrite(recordFor(i), i, uint32_t(i), 0);
  flush();
  PropM::PropBagClose();
  const std::vector<int32_t> a { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
  std::vector<int32_t> b;
  for (int32_t i = 30; i > 10; --i) b.push_back(i);
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    runAndKill(random, [&](int fd) {
      PropM::ResetBagStore();
      hooks();
      PropM::InstallDiskPropBag();
      PropM::PropBagInitialize();
      report(fd, -1);  // opened
      auto& cat = *PropM::PropCatagories[1];
      for (int n = 0; n < 100000; ++n) {
        const auto& ids = n % 2 ? a : b;
        cat.catID.clear();
        cat.catCRC.clear();
        cat.catStart.clear();
        cat.catLen.clear();
        for (int32_t id : ids) cat.InsertProp(int64_t(cat.catID.size()), id, uint32_t(id), false);
        cat.Resave();
        report(fd, n);
      }
    });
    reopen();
    const auto& got = PropM::PropCatagories[1]->catID;
    EXPECT_TRUE(got.empty() || got == a || got == b) << got.size() << " entries";
  }
  Pref::disableZirnPropNames = false;
}
