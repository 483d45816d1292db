// The bag survives being killed at any moment: a child process writes while the test kills
// it with SIGKILL at a random time, and the next opening must find everything the child had
// been told was filed, byte for byte, with the index made of whole entries.
#include <unistd.h>

#include <random>
#include <thread>

#include "tests/props/PropBagStoreSupport.h"

#include "props/PropM.h"
#include "tests/props/PropTestSupport.h"
#include "tests/support/ForkedChild.h"

using namespace bagtest;

namespace {

std::string recordFor(int32_t i) {
  std::string data(size_t(50 + (int64_t(i) * 7919) % 5000), char('a' + i % 26));
  return Record("p" + std::to_string(i), 0x40, data);
}

// One report of the child: a prop it was told is filed (or a step number).
struct Report {
  int32_t id;
  uint32_t crc;
};
void report(int fd, int32_t id, uint32_t crc = 0) {
  const Report r { id, crc };
  (void)!write(fd, &r, sizeof r);
}

// Runs body in a child that tells the parent through the pipe how far it got (one Report
// each), kills it after a random wait, and gives every report after the first. The wait
// starts at the child's first report, sent once it has opened the bag: a fork and an opening
// can take longer than the whole wait on a loaded or sanitized run.
std::vector<Report> runAndKill(std::mt19937& random, const std::function<void(int fd)>& body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  kc_test::ForkedChild child([&] {
    close(fds[0]);
    body(fds[1]);
  });
  close(fds[1]);
  std::vector<Report> got;
  Report r {};
  const bool opened = read(fds[0], &r, sizeof r) == sizeof r;
  std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 30000)(random)));
  child.Kill();
  child.Wait();
  while (opened && read(fds[0], &r, sizeof r) == sizeof r) got.push_back(r);
  close(fds[0]);
  return got;
}

}  // namespace

// The child reports a prop as soon as the bag's write returns true, with no flush or sync of
// its own and no loop turn for the flush timer: what the bag calls filed must survive a kill.
// A round files at most kPerRound props and the bag starts afresh once it holds kBagBound,
// so that what each round writes and checks is the same on a fast machine and a slow one.
TEST_F(BagFixture, KilledWhileFilingPropsTheBagKeepsEveryPropItReportedFiled) {
  constexpr int32_t kPerRound = 2000;
  constexpr size_t kBagBound = 6000;
  Pref::disableZirnPropNames = true;
  struct Path {
    const char* name;
    bool made;  // made in the program, else arrived from a server
  };
  for (const Path path : { Path { "server props", false }, Path { "made props", true } }) {
    SCOPED_TRACE(path.name);
    std::mt19937 random(1234);
    const auto freshBag = [&] {
      fs::remove_all(bag());
      PropM::ResetBagStore();
      hooks();
      PropM::InstallDiskPropBag();
      PropM::PropBagInitialize();
      PropM::PropBagClose();
    };
    freshBag();
    int32_t next = 1;
    int64_t roundsThatFiled = 0;
    for (int round = 0; round < 100; ++round) {
      SCOPED_TRACE(round);
      const int32_t first = next;
      const auto filed = runAndKill(random, [&](int fd) {
        PropM::ResetBagStore();
        hooks();
        PropM::InstallDiskPropBag();
        PropM::PropBagInitialize();
        report(fd, 0);  // opened
        for (int32_t i = first; i < first + kPerRound; ++i) {
          if (path.made) {
            const auto made = PropM::makepropdata(proptest::Filled44(0xFF000000u | (uint32_t(i) * 2654435761u >> 8)),
                                                  PropM::PropFormat20Bit, 1, 2, false, nullptr, 0, 0, "", 100, "m");
            if (made.filed) report(fd, int32_t(made.id), made.crc);
          } else if (PropM::Bag().PropBagWrite(recordFor(i), i, uint32_t(i) * 31u, 1000)) {
            report(fd, i, uint32_t(i) * 31u);
          }
        }
      });
      if (!filed.empty()) ++roundsThatFiled;
      reopen();
      EXPECT_EQ(fs::file_size(bag() / "KeldarChat.pids") % 16, 0u);
      for (const Report& r : filed) {
        const int64_t k = PropM::BagFindProp(r.id, r.crc);
        ASSERT_GE(k, 0) << "prop " << r.id << " was reported filed";
        if (path.made) {
          ASSERT_GE(PropM::FindFavProp(r.id), 0) << "made prop " << r.id << " is in its category";
        } else {
          ASSERT_EQ(PropM::ReadBagRecord(k), recordFor(r.id)) << r.id;
        }
      }
      // Every entry the index holds points at a whole record.
      for (size_t k = 0; k < PropM::PBid.size(); ++k) {
        const auto record = PropM::ReadBagRecord(int64_t(k));
        ASSERT_TRUE(record.has_value()) << k;
        if (!path.made) {
          ASSERT_EQ(record, recordFor(PropM::PBid[k]));
        }
      }
      if (!path.made) {
        next = PropM::PBid.empty() ? 1 : PropM::PBid.back() + 1;
        if (!filed.empty()) next = std::max(next, filed.back().id + 1);
      }
      if (PropM::PBid.size() >= kBagBound) {
        freshBag();
        next = 1;
      }
    }
    EXPECT_GT(roundsThatFiled, 20) << "the kills came before anything was written";
  }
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
