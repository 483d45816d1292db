/*
 * Runs HTTPFileManager against a local HttpTestServer and checks how it shares sockets, orders and
 * cancels jobs, limits sizes, names failures and cleans up its ".part" files. A test queues
 * downloads, pages or posts, then runs the event loop through Events::WaitFinals until enough jobs
 * have ended. After that it compares the recorded events with the files on disk and with the
 * requests the server saw. Reply handlers run beside the test's own thread, so the flags and
 * strings a test changes to let them go are atomic or guarded by a mutex. Many tests set
 * maxSockets to 0, which leaves one socket and so makes the order of jobs predictable.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "net/HTTPFileManager.h"
#include "net/HTTPfileSoc.h"
#include "net/HTTPpostSoc.h"
#include "platform/data/Compression.h"
#include "platform/base/Dictionary.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestEnv.h"

using kc_test::HttpReply;
using kc_test::HttpRequest;
using kc_test::HttpTestServer;
namespace fs = std::filesystem;

namespace {

// A file that is missing or can't be opened reads as an empty string, so comparing with a body
// also proves that the file exists.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the manager raised, in order.
struct Events {
  std::vector<std::string> log;
  // -999 stands for "no error so far". Zero would not do, because a failure by HTTP status is
  // reported with code 0.
  int64_t lastCode { -999 };
  std::string lastMessage;
  std::string lastPage;
  // Counts the ways a job can end: a file, a page or an error. Connects, progress and the shutdown
  // are logged but not counted, so a test can wait for a number of jobs whatever happens in
  // between.
  int finals { 0 };

  // The handlers capture this, so an Events must not be moved or copied once attached. A test that
  // later assigns one of these callbacks replaces the handler set here and then has to raise
  // finals itself, or call the old handler, for WaitFinals to work.
  void Attach(HTTPFileManager& m) {
    m.OnReceivedFile = [this](const fw::FolderItem& f, const std::string&, const std::string&, const std::string&) {
      log.push_back("file " + f.Name());
      ++finals;
    };
    m.OnReceivedPage = [this](const std::string& content, const std::string& url, const std::string&,
                              const std::string&, const std::string&, const HTTPHeaders&) {
      log.push_back("page " + url);
      lastPage = content;
      ++finals;
    };
    m.OnError = [this](const fw::FolderItem&, const std::string& url, const std::string& message, int64_t,
                       int64_t code, const HTTPHeaders*) {
      log.push_back("error " + url);
      lastCode = code;
      lastMessage = message;
      ++finals;
    };
    m.OnConnected = [this](const fw::FolderItem&, const std::string&) { log.push_back("connected"); };
    m.OnProgress = [this](const fw::FolderItem&, const std::string&, uint8_t, uint64_t, uint64_t) {
      log.push_back("progress");
    };
    m.OnShutDown = [this] { log.push_back("shutdown"); };
  }
  // Returns true as soon as n is reached, so it can't notice one final too many. Tests that must
  // rule out a late or second event run the loop a little longer with fw::DoEvents and then look
  // at the log or the count again.
  bool WaitFinals(int n, int64_t ms = 30000) {
    return kc_test::RunLoopUntil([&] { return finals >= n; }, ms);
  }
};

// A queue whose open tabs the test sets, with its events recorded.
struct TabsQueue {
  HTTPFileManager q;
  Events ev;
  size_t tabs;
  explicit TabsQueue(size_t open) : tabs(open) {
    ev.Attach(q);
    // The manager reads the live value through this callback, so a test just assigns tabs. The
    // assignment alone triggers nothing; a test that wants the places shared out afresh at once
    // calls Deal().
    q.TabsOpen = [this] { return tabs; };
  }
  // n downloads of the owner, stem0, stem1, ... in the folder, each from the path of its name.
  void Queue(const fs::path& folder, const std::string& base, const std::string& stem, size_t n, uint64_t owner) {
    for (size_t i = 0; i < n; ++i) {
      const std::string name = stem + std::to_string(i);
      q.DownloadFile(fw::FolderItem((folder / name).string()), base + "/" + name, owner);
    }
  }
  // QueuedFor(owner, true) counts waiting and running jobs, QueuedFor(owner) the waiting ones
  // alone, so the difference is what runs. With six queued and one waiting that is 6 - 1 = 5.
  size_t Running(uint64_t owner) const { return q.QueuedFor(owner, true) - q.QueuedFor(owner); }
};

}  // namespace

TEST(HTTPFileManager, SixDownloadsShareFiveSocketsAndAllFinish) {
  std::atomic<int> running { 0 }, most { 0 };
  HttpTestServer server([&](const HttpRequest& r) {
    int now = ++running;
    // Raises most to now without a lock. A failed exchange loads the current value into seen, so
    // the loop ends either when this thread has stored its number or when another has stored one
    // at least as high.
    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {}
    // Holds each request long enough for the others to overlap it; with instant answers a sixth
    // socket could go unseen in most.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    --running;
    return HttpReply::Full(200, "body of " + r.path);
  });
  auto folder = kc_test::FreshFolder("six");
  HTTPFileManager m;
  Events ev;
  ev.Attach(m);
  for (int i = 0; i < 6; ++i)
    m.DownloadFile(fw::FolderItem((folder / ("f" + std::to_string(i))).string()),
                   server.BaseURL() + "/f" + std::to_string(i));
  // Checked before the event loop runs, while no job has been reported as ended and the pool is
  // still full.
  ASSERT_EQ(m.soc.size(), 5u);
  // The sixth job went round to socket 0, which leaves the counter at 1.
  EXPECT_EQ(m.nextSoc, 1);
  EXPECT_EQ(m.soc[0]->urlQue.size(), 1u);  // the sixth waits behind the first
  ASSERT_TRUE(ev.WaitFinals(6));
  EXPECT_LE(most.load(), 5);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(ReadFile(folder / ("f" + std::to_string(i))), "body of /f" + std::to_string(i));
    EXPECT_FALSE(fs::exists(folder / ("f" + std::to_string(i) + ".part")));
  }
  EXPECT_TRUE(m.soc.empty());  // sockets without work leave the pool
}

TEST(HTTPFileManager, OneSocketPoolRunsJobsInQueueOrderBothWays) {
  HttpTestServer server([](const HttpRequest& r) { return HttpReply::Full(200, r.path); });
  for (bool reverse : { false, true }) {
    HTTPFileManager m;
    // Zero still gives one socket, as the size check below shows, so the three pages can't
    // overtake each other.
    m.maxSockets = 0;
    m.Reverse = reverse;
    Events ev;
    ev.Attach(m);
    for (const char* p : { "/a", "/b", "/c" }) m.DownloadPage(server.BaseURL() + p, true);
    EXPECT_EQ(m.soc.size(), 1u);
    ASSERT_TRUE(ev.WaitFinals(3));
    std::vector<std::string> pages;
    for (auto& line : ev.log)
      if (line.rfind("page ", 0) == 0) pages.push_back(line.substr(line.size() - 2));
    EXPECT_EQ(pages, (std::vector<std::string> { "/a", "/b", "/c" })) << "Reverse " << reverse;
  }
}

TEST(HTTPFileManager, RepeatsAndLookups) {
  HttpTestServer server([](const HttpRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return HttpReply::Full(200, "x");
  });
  auto folder = kc_test::FreshFolder("lookup");
  HTTPFileManager m;
  m.maxSockets = 0;
  Events ev;
  ev.Attach(m);
  const std::string url = server.BaseURL() + "/page";
  // Of the six calls from here on, three become jobs: one page, since its repeat is dropped, and
  // the two files with both a target and an address. The first runs on the single socket, which is
  // why two are left in urlQue, and the server gets three requests in total.
  m.DownloadPage(url, false);
  m.DownloadPage(url, false);
  m.DownloadFile(fw::FolderItem((folder / "Pic.PNG").string()), server.BaseURL() + "/pic");
  // The bytes C3 84 are a capital A with two dots in UTF-8 and C3 A4 the small one, so the lookup
  // further down has to fold case beyond ASCII.
  m.DownloadFile(fw::FolderItem((folder / "\xC3\x84rger.png").string()), server.BaseURL() + "/%C3%A4rger");
  m.DownloadFile({}, server.BaseURL() + "/nofile");
  m.DownloadFile(fw::FolderItem((folder / "x").string()), "");
  EXPECT_EQ(m.soc[0]->urlQue.size(), 2u);
  EXPECT_TRUE(m.LookupUrl(url));
  EXPECT_NE(m.LookupFile("pic.png"), nullptr);
  EXPECT_NE(m.LookupFile("\xC3\xA4rger.PNG"), nullptr) << "an accented letter's case does not count either";
  EXPECT_EQ(m.LookupFile("other.png"), nullptr);
  bool stillThere = true;
  // Takes the place of the Events handler, hence its own ++finals. It asks from inside the
  // callback, because a job must already be out of the lookup when its page is raised; a handler
  // that wants the same page again would otherwise have its request dropped as a repeat.
  m.OnReceivedPage = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                         const std::string&, const HTTPHeaders&) {
    stillThere = m.LookupUrl(url);
    ++ev.finals;
  };
  ASSERT_TRUE(ev.WaitFinals(3));
  EXPECT_FALSE(stillThere);
  EXPECT_EQ(server.RequestCount(), 3u);
}

// Downloads queued on behalf of an owner (a room's visit) are counted while they wait and
// run, found by name without a walk, and cancelled together without any event; the others
// go on.
TEST(HTTPFileManager, AnOwnersWaitingDownloadsAreCountedAndCancelledTogether) {
  std::atomic<bool> release { false };
  HttpTestServer server([&](const HttpRequest& r) {
    // Holds /a0 alone, so the one socket stays busy while the counts are checked. The loop gives
    // up after 3000 waits of 10 ms, about 30 seconds, so a test that ends early doesn't leave the
    // handler waiting for good.
    for (int i = 0; i < 3000 && !release && r.path == "/a0"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return HttpReply::Full(200, "body of " + r.path);
  });
  auto folder = kc_test::FreshFolder("owners");
  HTTPFileManager m;
  m.maxSockets = 0;
  Events ev;
  ev.Attach(m);
  auto queue = [&](const std::string& name, uint64_t owner) {
    m.DownloadFile(fw::FolderItem((folder / name).string()), server.BaseURL() + "/" + name, owner);
  };
  // The first job, a0, starts at once, and a1, A2 and a3 wait behind it. That gives 3 waiting for
  // owner 7 and 4 with the running one.
  for (const char* name : { "a0", "a1", "A2", "a3" }) queue(name, 7);
  queue("b1", 8);
  // Owner 0 means no owner; such a job is untouched by the cancelling of others.
  queue("c1", 0);
  EXPECT_EQ(m.QueuedFor(7), 3u);
  EXPECT_EQ(m.QueuedFor(7, true), 4u) << "with the one running";
  EXPECT_EQ(m.QueuedFor(8), 1u);
  EXPECT_NE(m.LookupFile("a2"), nullptr);
  EXPECT_NE(m.LookupFile("A0"), nullptr) << "the running one";
  // Takes out the waiting jobs alone. The count with the running one drops from 4 to 1, and a0
  // later arrives as usual.
  m.CancelQueued(7);
  EXPECT_EQ(m.QueuedFor(7), 0u);
  EXPECT_EQ(m.QueuedFor(7, true), 1u);
  EXPECT_EQ(m.LookupFile("a2"), nullptr);
  EXPECT_NE(m.LookupFile("b1"), nullptr);
  release = true;
  ASSERT_TRUE(ev.WaitFinals(3));
  // Gives an event of a cancelled job time to show up before the log is compared as a whole.
  fw::DoEvents(200);
  std::vector<std::string> finals;
  // Connects and progress depend on timing and are left out; an error or a file of a cancelled job
  // would stay in and break the comparison.
  std::copy_if(ev.log.begin(), ev.log.end(), std::back_inserter(finals),
               [](const std::string& e) { return e != "connected" && e != "progress"; });
  EXPECT_EQ(finals, (std::vector<std::string> { "file a0", "file b1", "file c1" }));
  EXPECT_EQ(server.RequestCount(), 3u);
  EXPECT_EQ(m.QueuedFor(7, true), 0u);
  EXPECT_EQ(m.LookupFile("a0"), nullptr);
}

// An owner ended stops its downloads, the running one with its ".part" file, without any
// event; one that an heir takes goes on as the heir's, which its arrival names.
TEST(HTTPFileManager, AnEndedOwnersDownloadsStopButOneAnHeirTakesGoesOnAsTheHeirs) {
  std::atomic<bool> release { false };
  HttpTestServer server([&](const HttpRequest& r) {
    if (r.path == "/a0") {
      HttpReply held;
      // The announced 8 bytes are "half" and "more" together, and the rest isn't sent until
      // release is set. So a0 can't finish by itself and has to be stopped by EndOwner.
      held.chunks = { HttpTestServer::StatusLine(200) + "Content-Length: 8\r\n\r\nhalf", "more" };
      held.beforeChunk = [&](size_t) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      };
      return held;
    }
    return HttpReply::Full(200, "body of " + r.path);
  });
  auto folder = kc_test::FreshFolder("heirs");
  HTTPFileManager m;
  m.maxSockets = 0;
  Events ev;
  ev.Attach(m);
  std::map<std::string, uint64_t> owners;
  // The capture copies the Events handler before the assignment replaces it, so both run for each
  // arrival. OwnerOfAnswer() is asked inside the callback, where it refers to the job being
  // reported.
  m.OnReceivedFile = [&, inner = m.OnReceivedFile](const fw::FolderItem& f, const std::string& url,
                                                   const std::string& type, const std::string& sub) {
    owners[f.Name()] = m.OwnerOfAnswer();
    inner(f, url, type, sub);
  };
  for (const auto& [name, owner] : std::vector<std::pair<std::string, uint64_t>> { { "a0", 7 }, { "a1", 7 }, { "a2", 7 }, { "b1", 8 } })
    m.DownloadFile(fw::FolderItem((folder / name).string()), server.BaseURL() + "/" + name, owner);
  ASSERT_TRUE(server.WaitForRequests(1));
  // A request at the server doesn't yet prove that the file is being written. Waiting for a0.part
  // makes sure there is a file for EndOwner to remove.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fs::exists(folder / "a0.part"); }, 30000)) << "the held download writes";
  // The function names the heir for a file, and 0 means none. Here a2 passes to owner 9, while a0,
  // which runs, and a1, which waits, are stopped. The counts that follow are therefore 0 for owner
  // 7 and 1 for owner 9.
  m.EndOwner(7, [](const fw::FolderItem& f) { return f.Name() == "a2" ? uint64_t(9) : uint64_t(0); });
  EXPECT_EQ(m.QueuedFor(7, true), 0u);
  EXPECT_EQ(m.QueuedFor(9, true), 1u);
  EXPECT_EQ(m.LookupFile("a0"), nullptr) << "the running one stopped";
  EXPECT_FALSE(fs::exists(folder / "a0.part"));
  // Both arrive while the answer for a0 is still held, which shows that stopping it freed the only
  // socket.
  ASSERT_TRUE(ev.WaitFinals(2));
  // The handler of a0 still loops on this flag and returns only once it is set.
  release = true;
  EXPECT_EQ(std::count(ev.log.begin(), ev.log.end(), "file a2"), 1);
  EXPECT_EQ(std::count(ev.log.begin(), ev.log.end(), "file b1"), 1);
  EXPECT_EQ(std::count_if(ev.log.begin(), ev.log.end(), [](const std::string& e) { return e.rfind("error", 0) == 0; }), 0);
  EXPECT_EQ(owners, (std::map<std::string, uint64_t> { { "a2", 9 }, { "b1", 8 } }));
  for (const auto& r : server.Requests()) EXPECT_NE(r.path, "/a1") << "a dropped download was asked";
  EXPECT_EQ(m.QueuedFor(9, true), 0u);
}

// Tabs share the five places. A tab running in all five keeps them while a second tab
// opens, but once one ends it gets only four back: the fifth goes to the other tab. A tab's
// own downloads (its preloads and icon) run in three places at most, with one tab open as
// with two, and a download of a room visit or of no owner takes a place they leave.
TEST(HTTPFileManager, TabsShareThePlacesAndATabsOwnDownloadsLeaveTwoFree) {
  std::mutex m;
  std::string released;  // the first letter of the paths let go
  HttpTestServer server([&](const HttpRequest& r) {
    HttpReply held;
    held.chunks = { HttpTestServer::StatusLine(200) + "Content-Length: 4\r\n\r\n", "body" };
    held.beforeChunk = [&, path = r.path](size_t) {
      // Polls up to 3000 times at 10 ms, about 30 seconds. The lock is taken for the check alone
      // and dropped before the sleep, so letGo can get in between.
      for (int i = 0; i < 3000; ++i) {
        {
          std::lock_guard<std::mutex> lock(m);
          // The path /a0 answers to '0' and not to 'a', so the test can end that one download
          // while a1 to a5 are still held. Other paths go by the letter after the slash.
          if (path == "/a0" ? released.find('0') != std::string::npos : released.find(path[1]) != std::string::npos)
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
    return held;
  });
  const auto letGo = [&](const std::string& which) {
    std::lock_guard<std::mutex> lock(m);
    released += which;
  };
  // Opens every path when the test leaves, also when a failed ASSERT returns early. Being declared
  // after the server, it is destroyed first, so no handler is still held when the server goes.
  struct LetAllGo {
    std::function<void(const std::string&)> go;
    ~LetAllGo() { go("0abcuv"); }
  } atEnd { letGo };
  auto folder = kc_test::FreshFolder("sharedplaces");
  TabsQueue t(1);
  HTTPFileManager& q = t.q;
  Events& ev = t.ev;
  size_t& tabs = t.tabs;
  constexpr uint64_t kFirstVisit = 1, kSecondOwn = 3, kSecondVisit = 2;
  // ShareOwner ties an owner to a tab and says whether its downloads are the tab's own. Owner 1 is
  // a visit in tab 10; owners 3 and 2 are the own downloads and the visit of tab 20, which share
  // that tab's places.
  q.ShareOwner(kFirstVisit, 10, false);
  q.ShareOwner(kSecondOwn, 20, true);
  q.ShareOwner(kSecondVisit, 20, false);
  const auto queue = [&](const std::string& stem, size_t n, uint64_t owner) {
    t.Queue(folder, server.BaseURL(), stem, n, owner);
  };
  const auto running = [&](uint64_t owner) { return t.Running(owner); };
  queue("a", 6, kFirstVisit);
  ASSERT_TRUE(server.WaitForRequests(5));
  EXPECT_EQ(running(kFirstVisit), 5u) << "one tab open: all five places";
  tabs = 2;
  // The new number of tabs has to be dealt out explicitly, since nothing was queued and nothing
  // ended.
  q.Deal();
  queue("c", 5, kSecondOwn);
  EXPECT_EQ(running(kFirstVisit), 5u) << "running downloads are not stopped for another tab";
  EXPECT_EQ(running(kSecondOwn), 0u);

  letGo("0");  // a0 ends: the place goes to the second tab, not to a5
  // The places now stand at 4 for the first tab and 1 for the second, with a5 still waiting
  // although it was queued before c0.
  ASSERT_TRUE(ev.WaitFinals(1));
  EXPECT_EQ(running(kFirstVisit), 4u);
  EXPECT_EQ(q.QueuedFor(kFirstVisit), 1u) << "the first tab took the fifth place";
  EXPECT_EQ(running(kSecondOwn), 1u);

  letGo("a");  // the first tab's others end: the second tab's own take three places, no more
  // Six finals are a0 to a5. Job a5 still had to wait for a place, but its letter is already open,
  // so it ends as soon as it is asked. Of the five c jobs, three then run and two wait, although
  // two places are free.
  ASSERT_TRUE(ev.WaitFinals(6));
  EXPECT_EQ(running(kSecondOwn), 3u);
  EXPECT_EQ(q.QueuedFor(kSecondOwn), 2u);
  tabs = 1;
  q.Deal();
  EXPECT_EQ(running(kSecondOwn), 3u) << "a tab's own run in three places with one tab open too";
  queue("v", 1, kSecondVisit);
  queue("u", 1, 0);
  EXPECT_EQ(running(kSecondVisit), 1u) << "a visit's download takes a place the tab's own leave";
  // The requests so far are six a, three c, one v and one u, which makes 11. Three c, v and u fill
  // the five places.
  ASSERT_TRUE(server.WaitForRequests(11)) << "a download of no owner takes the last";
  const auto asked = server.Requests();
  EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const HttpRequest& r) { return r.path == "/u0"; }));
  letGo("cuv");
  // The whole total is six a, five c, one v and one u: 13. Checking that each line is a file shows
  // that no download was lost or failed in the sharing.
  ASSERT_TRUE(ev.WaitFinals(13));
  EXPECT_EQ(std::count_if(ev.log.begin(), ev.log.end(), [](const std::string& e) { return e.rfind("file", 0) == 0; }), 13);
}

// Answers held until the test lets the path's first letter, or the path itself, go.
struct HeldByLetter {
  // These members are declared before server because its handlers use them. They exist before the
  // first request can come in and are destroyed after the server.
  std::mutex m;
  std::string released;
  std::vector<std::string> releasedPaths;
  HttpTestServer server { [this](const HttpRequest& r) {
    HttpReply held;
    // The body is the path itself, so "/a0" is sent with a Content-Length of 3, and a test can
    // tell from a file's content which request filled it.
    held.chunks = { HttpTestServer::StatusLine(200) + "Content-Length: " + std::to_string(r.path.size()) + "\r\n\r\n",
                    r.path };
    held.beforeChunk = [this, path = r.path](size_t) {
      for (int i = 0; i < 3000; ++i) {
        {
          std::lock_guard<std::mutex> lock(m);
          // A letter opens all paths that start with it, those asked later included; an entry in
          // releasedPaths opens exactly one.
          if (released.find(path[1]) != std::string::npos ||
              std::find(releasedPaths.begin(), releasedPaths.end(), path) != releasedPaths.end())
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
    return held;
  } };
  void Release(const std::string& letters) {
    std::lock_guard<std::mutex> lock(m);
    released += letters;
  }
  void ReleasePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m);
    releasedPaths.push_back(path);
  }
  // Counts the requests that reached the server, whether still held or answered, so it tells how
  // many downloads have started.
  size_t Asked(char letter) const {
    const auto asked = server.Requests();
    return size_t(std::count_if(asked.begin(), asked.end(), [&](const HttpRequest& r) { return r.path[1] == letter; }));
  }
  // The body of a destructor runs before the members are destroyed, so the held handlers are let
  // go before the server is taken down.
  ~HeldByLetter() { Release("abcdefghijklmnopqrstuvwxyz"); }
};

// Three tabs: the first holds four places, the second the fifth. The third tab's visit gets
// a place opened beyond the five, which closes when its download ends; the next place that
// frees goes to a tab in that plight before the first tab's and before any tab's own.
TEST(HTTPFileManager, ATabWithAVisitWaitingAndNoneRunningIsNeverLeftWithoutAPlace) {
  HeldByLetter held;
  auto folder = kc_test::FreshFolder("tabinneed");
  TabsQueue t(3);
  HTTPFileManager& q = t.q;
  Events& ev = t.ev;
  size_t& tabs = t.tabs;
  constexpr uint64_t kFirst = 1, kSecond = 2, kThird = 3, kThirdOwn = 4, kFourth = 5, kFifth = 6;
  q.ShareOwner(kFirst, 10, false);
  q.ShareOwner(kSecond, 20, false);
  q.ShareOwner(kThird, 30, false);
  q.ShareOwner(kThirdOwn, 30, true);
  q.ShareOwner(kFourth, 40, false);
  const auto queue = [&](char letter, size_t n, uint64_t owner) {
    t.Queue(folder, held.server.BaseURL(), std::string(1, letter), n, owner);
  };
  const auto running = [&](uint64_t owner) { return t.Running(owner); };
  // With three tabs open the first tab gets four places, so a0 to a3 run and a4 waits. Then b0
  // takes the fifth and b1 waits.
  queue('a', 5, kFirst);
  queue('b', 2, kSecond);
  ASSERT_TRUE(held.server.WaitForRequests(5));
  EXPECT_EQ(running(kFirst), 4u);
  EXPECT_EQ(running(kSecond), 1u);
  // Job c0 gets the sixth place because its tab had a visit waiting and nothing running. Job c1
  // waits, since the tab is then no longer in that position.
  queue('c', 2, kThird);
  EXPECT_EQ(q.soc.size(), 6u) << "a place opened beyond the five";
  EXPECT_EQ(running(kThird), 1u);
  queue('d', 1, kThirdOwn);
  EXPECT_EQ(q.soc.size(), 6u) << "a tab that runs a visit's download gets no more";
  EXPECT_EQ(running(kThirdOwn), 0u);

  held.Release("c");  // the third tab's visit ends in the extra place, which goes to its next
  // Job c0 ends, c1 takes over the extra place and ends too, because its letter is already open.
  // Then the place closes and d0, a tab's own download, goes on waiting.
  ASSERT_TRUE(ev.WaitFinals(2));
  EXPECT_EQ(q.soc.size(), 5u) << "the extra place closed when none was left in that plight";
  EXPECT_EQ(held.Asked('c'), 2u);
  EXPECT_EQ(running(kThirdOwn), 0u) << "a tab's own download took a place beyond the five";

  // Places beyond the five for two more tabs in that plight; then, with no more to open, the
  // place that frees next goes to a tab in that plight before the first tab's older download
  // and before a tab's own.
  tabs = 4;
  // Tabs 40 and 30 each have a visit waiting and none running. Each gets an extra place, which
  // makes 5 + 2 = 7 sockets.
  queue('e', 1, kFourth);
  queue('f', 1, kThird);
  EXPECT_EQ(q.soc.size(), 7u);
  EXPECT_EQ(running(kFourth) + running(kThird), 2u);
  tabs = 2;  // as many extra places open as tabs: none more opens
  q.ShareOwner(kFifth, 50, false);
  queue('i', 1, kFifth);
  EXPECT_EQ(running(kFifth), 0u);
  // One of the first tab's downloads ends: the one place that frees is asked with at once,
  // and what it asks shows whom it went to (places freed together would race to the host).
  std::string order;
  // Joins the paths in order of arrival without their slashes, for example "a0a1a2a3b0c0c1e0f0".
  // It refills order on each call, and the checks at the end search that same string.
  const auto asked = [&] {
    order.clear();
    for (const auto& r : held.server.Requests()) order += r.path.substr(1);
    return order;
  };
  // Nine requests are a0 to a3, b0, c0, c1, e0 and f0. The exact count after it proves that i0 has
  // not been asked yet, so the tenth must come from the place freed next.
  ASSERT_TRUE(held.server.WaitForRequests(9)) << asked();
  ASSERT_EQ(held.server.Requests().size(), 9u) << asked();
  // Opens one path and not the whole letter, so exactly one place frees while a4, b1, d0 and i0
  // are waiting.
  held.ReleasePath("/a0");
  ASSERT_TRUE(held.server.WaitForRequests(10)) << asked() << " finals " << ev.finals << " soc " << q.soc.size();
  EXPECT_EQ(held.server.Requests().back().path, "/i0") << asked();
  held.Release("a");
  // Ending a1 to a3 frees three places for a4, b1 and d0, and 10 + 3 = 13. The result is stored
  // first so that the failure message is built from the state after the wait.
  const bool all = held.server.WaitForRequests(13);
  ASSERT_TRUE(all) << asked() << " finals " << ev.finals << " soc " << q.soc.size();
  // The message of an ASSERT is evaluated only on failure, so order still has to be refreshed here
  // before it is searched.
  asked();
  EXPECT_LT(order.find("i0"), order.find("a4")) << order;
  EXPECT_LT(order.find("i0"), order.find("d0")) << order;
}

// Two downloads into one file: the second starts only when the first has ended and its
// arrival has been reported with the first body; the lookups by file tell one folder's file
// from another's of the same name.
TEST(HTTPFileManager, TwoDownloadsIntoOneFileRunOneAfterTheOther) {
  HeldByLetter held;
  auto folder = kc_test::FreshFolder("onefile");
  fs::create_directories(folder / "one");
  fs::create_directories(folder / "two");
  HTTPFileManager q;
  Events ev;
  ev.Attach(q);
  std::vector<std::string> arrived;
  // Replaces the Events handler and counts finals itself. Reading the file inside the callback
  // shows what it held at the moment its arrival was reported, before the next job for the same
  // path could touch it.
  q.OnReceivedFile = [&](const fw::FolderItem& f, const std::string&, const std::string&, const std::string&) {
    arrived.push_back(ReadFile(f.NativePath()));
    // Moved away at once, as the program moves an arrival to its real name.
    if (arrived.back() == "/a") fw::FolderItem(f).Rename("icon.a");
    ++ev.finals;
  };
  // Each job its own reference to the file, as each request of the program makes its own.
  const auto file = [&](const char* in) { return fw::FolderItem((folder / in / "icon").string()); };
  const fw::FolderItem icon = file("one"), other = file("two");
  q.DownloadFile(file("one"), held.server.BaseURL() + "/a", 7);
  q.DownloadFile(file("one"), held.server.BaseURL() + "/b", 7);
  // Waiting has to match both the file and the owner. Download /b waits for owner 7; asking with
  // owner 8, or with the file of the same name in the other folder, finds nothing.
  EXPECT_TRUE(q.Waiting(icon, 7));
  EXPECT_FALSE(q.Waiting(icon, 8));
  EXPECT_FALSE(q.Waiting(other, 7));
  EXPECT_TRUE(q.LookupFile(icon));
  EXPECT_FALSE(q.LookupFile(other)) << "another folder's file of the same name";
  q.DownloadFile(other, held.server.BaseURL() + "/c", 7);
  // The pool has room for all three, so the two requests are /a and /c, and /b is held back by the
  // shared target alone.
  ASSERT_TRUE(held.server.WaitForRequests(2));
  EXPECT_EQ(held.Asked('b'), 0u) << "a second download ran into the file";
  EXPECT_EQ(held.Asked('c'), 1u) << "another folder's file waited";
  // The letter b is opened before a. Had /b been started too early, it could finish first and mix
  // its content with that of /a; run in order, it is answered the moment it is asked.
  held.Release("bc");
  held.Release("a");
  ASSERT_TRUE(ev.WaitFinals(3));
  EXPECT_EQ(held.Asked('b'), 1u);
  EXPECT_EQ(std::count(arrived.begin(), arrived.end(), "/a"), 1) << "the first arrival was deleted by the next start";
  EXPECT_EQ(ReadFile(folder / "one" / "icon.a"), "/a");
  // The first body was renamed away in the callback, so the second could take the same path
  // without destroying it.
  EXPECT_EQ(ReadFile(folder / "one" / "icon"), "/b");
}

TEST(HTTPFileManager, ShutdownStopsEverythingAndRaisesNothingLater) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/quick") return HttpReply::Full(200, "quick");
    HttpReply slow;
    // Sends 40000 bytes in four pieces of 10000 with a delay of 400 ms, which leaves time to shut
    // down in the middle of the body.
    slow.chunks = { HttpTestServer::StatusLine(200) + "Content-Length: 40000\r\n\r\n" + std::string(10000, 'a'),
                    std::string(10000, 'b'), std::string(10000, 'c'), std::string(10000, 'd') };
    slow.delayMs = 400;
    return slow;
  });
  auto folder = kc_test::FreshFolder("cancel");
  HTTPFileManager m;
  m.maxSockets = 0;
  Events ev;
  ev.Attach(m);
  m.DownloadFile(fw::FolderItem((folder / "slow.bin").string()), server.BaseURL() + "/slow");
  m.DownloadPage(server.BaseURL() + "/queued", true);
  // Makes sure that the download is really writing, so the shutdown has a running job and a part
  // file to clear as well as the page that waits.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return fs::exists(folder / "slow.bin.part"); }, 20000));
  m.Shutdown();
  const size_t seen = ev.log.size();
  // The loop hasn't run since the call, so the shutdown event is raised inside Shutdown() itself,
  // as the last one.
  EXPECT_EQ(ev.log.back(), "shutdown");
  EXPECT_TRUE(m.soc.empty());
  // Two seconds are longer than the four delays of 400 ms together, so the rest of the slow reply
  // would have come by now if anything still listened.
  fw::DoEvents(2000);
  EXPECT_EQ(ev.log.size(), seen);  // nothing of the dropped jobs, not even an error
  EXPECT_FALSE(fs::exists(folder / "slow.bin.part"));
  EXPECT_FALSE(fs::exists(folder / "slow.bin"));

  // The same manager takes new work after a shutdown and reports it through the same handlers.
  m.DownloadPage(server.BaseURL() + "/quick", true);
  ASSERT_TRUE(ev.WaitFinals(1));
  EXPECT_EQ(ev.lastPage, "quick");
}

TEST(HTTPFileManager, ACutDownloadLeavesNothingUnderTheRealName) {
  const std::string body(50000, 'z');
  HttpTestServer server([&](const HttpRequest& r) {
    // Turns down an attempt to fetch the missing rest, so the download can't be completed by a
    // second request.
    if (r.HasHeader("Range")) return HttpReply::Full(416, "");
    HttpReply cut;
    // Announces 50000 bytes, sends 20000 and closes, which is how a lost connection looks to the
    // client.
    cut.chunks = { HttpTestServer::StatusLine(200) + "Content-Length: 50000\r\n\r\n" + body.substr(0, 20000) };
    cut.close = true;
    return cut;
  });
  auto folder = kc_test::FreshFolder("cut");
  // An older file under the same name must not survive to pass for the new download. After the
  // error neither it nor the part file is there.
  std::ofstream(folder / "old.bin") << "an older copy";
  HTTPFileManager m;
  Events ev;
  ev.Attach(m);
  m.DownloadFile(fw::FolderItem((folder / "old.bin").string()), server.BaseURL() + "/old.bin");
  ASSERT_TRUE(ev.WaitFinals(1));
  EXPECT_EQ(ev.log.back(), "error " + server.BaseURL() + "/old.bin");
  EXPECT_FALSE(fs::exists(folder / "old.bin"));
  EXPECT_FALSE(fs::exists(folder / "old.bin.part"));
}

TEST(HTTPFileManager, SizeCapsAtTheLimitAndOneByteOver) {
  const int64_t video = HTTPfileSoc::kVideoCap;
  struct Case {
    const char* name;
    const char* file;  // "" for a page
    int64_t size;
    bool announce;     // Content-Length, else a chunked body
    int64_t code;      // 0: accepted
    int64_t fileLimit = 0;
    bool gzip = false;  // sent compressed: the limit holds for the inflated bytes
  };
  // For a page the error code is the limit itself, here 1000; files use codes of their own. The
  // names matter: "clip.mp4.tmp" counts as a video despite its last ending and "Clip.MOV" despite
  // its capitals, while "big.png" may pass the video cap. A fileLimit of 0 sets no limit.
  const Case cases[] = {
    { "page at the limit", "", 1000, true, 0 },
    { "page one over, announced", "", 1001, true, 1000 },
    { "page one over, not announced", "", 1001, false, 1000 },
    { "video at the cap", "clip.mp4.tmp", video, true, 0 },
    { "video one over, announced", "clip.mp4.tmp", video + 1, true, HTTPfileSoc::kVideoTooLarge },
    { "video one over, not announced", "Clip.MOV", video + 1, false, HTTPfileSoc::kVideoTooLarge },
    { "picture over the video cap", "big.png", video + 1, false, 0 },
    { "file at the file limit", "room.png", 2000, true, 0, 2000 },
    { "file one over, announced", "room.png.tmp", 2001, true, HTTPfileSoc::kFileTooLarge, 2000 },
    { "file one over, not announced", "room.png", 2001, false, HTTPfileSoc::kFileTooLarge, 2000 },
    { "compressed page inflating to the limit", "", 1000, true, 0, 0, true },
    { "compressed page inflating one over", "", 1001, true, 1000, 0, true },
  };
  HttpTestServer server([&](const HttpRequest& r) {
    // The path carries the index of the case, so a request for "/7" is answered by cases[7].
    const Case& c = cases[std::stoi(r.path.substr(1))];
    const std::string body(size_t(c.size), 'v');
    HttpReply reply;
    // A run of one letter packs down to far less than 1000 bytes, so the announced length passes
    // and the excess shows only while inflating.
    if (c.gzip)
      return HttpReply::Full(200, fw::Compression::Compress(body, fw::Compression::Format::GZip), {"Content-Encoding: gzip"});
    if (c.announce) return HttpReply::Full(200, body);
    // A chunked reply has no Content-Length, so the manager can't refuse it up front and has to
    // count the bytes as they arrive.
    reply.chunks = { HttpTestServer::StatusLine(200) + "Transfer-Encoding: chunked\r\n\r\n" +
                     HttpTestServer::Chunked(body, 65536) };
    return reply;
  });
  auto folder = kc_test::FreshFolder("caps");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    HTTPFileManager m;
    m.pageSizeLimit = 1000;
    m.fileSizeLimit = c.fileLimit;
    Events ev;
    ev.Attach(m);
    const std::string url = server.BaseURL() + "/" + std::to_string(i);
    // The index goes in front of the name, so case 3 writes to "3clip.mp4.tmp". The endings, which
    // decide whether it is a video, stay as they are.
    fs::path target = folder / (std::to_string(i) + c.file);
    if (*c.file) m.DownloadFile(fw::FolderItem(target.string()), url);
    else m.DownloadPage(url, true);
    ASSERT_TRUE(ev.WaitFinals(1, 60000)) << c.name;
    if (c.code == 0) {
      // An untouched -999 shows that no error was raised; the size then proves that the body
      // arrived whole.
      EXPECT_EQ(ev.lastCode, -999) << c.name << ": " << ev.lastMessage;
      const int64_t got = *c.file ? int64_t(fs::file_size(target)) : int64_t(ev.lastPage.size());
      EXPECT_EQ(got, c.size) << c.name;
    } else {
      EXPECT_EQ(ev.lastCode, c.code) << c.name;
      if (*c.file) {
        EXPECT_FALSE(fs::exists(target)) << c.name;
      }
    }
    // Runs the loop a little longer, so a refused body that went on arriving would show up as a
    // second final.
    fw::DoEvents(50);
    EXPECT_EQ(ev.finals, 1) << c.name;
  }
}

TEST(HTTPFileManager, FailureMessages) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/gone") return HttpReply::Full(404, "<h1>no</h1>");
    // One byte over the limit a manager has when none is set: 5120 KB * 1024 = 5242880. The
    // message names it in KB and the error code in bytes.
    return HttpReply::Full(200, std::string(5242881, 'p'));
  });
  HTTPFileManager m;
  Events ev;
  ev.Attach(m);
  m.DownloadPage(server.BaseURL() + "/gone", true);
  ASSERT_TRUE(ev.WaitFinals(1));
  EXPECT_EQ(ev.lastMessage, "Error downloading file: " + server.BaseURL() + "/gone (HTTPstatus: [404] Not Found)");
  EXPECT_EQ(ev.lastCode, 0);
  m.DownloadPage(server.BaseURL() + "/big", true);
  ASSERT_TRUE(ev.WaitFinals(2));
  EXPECT_EQ(ev.lastMessage,
            "Error downloading file: " + server.BaseURL() + "/big (Exceeded maximum size limit of 5120KB)");
  EXPECT_EQ(ev.lastCode, 5242880);
}

TEST(HTTPFileManager, PostsFieldsAndAFileButOutsidePostsNoFile) {
  HttpTestServer server([](const HttpRequest& r) { return HttpReply::Full(200, "got " + r.path); });
  auto folder = kc_test::FreshFolder("post");
  std::ofstream(folder / "up.txt") << "FILE-CONTENT";
  auto file = std::make_shared<fw::FolderItem>((folder / "up.txt").string());
  auto fields = std::make_shared<fw::Dictionary>();
  fields->SetValue("name", "prop one");
  fields->SetValue("count", 3);
  // A file object as a value becomes an upload part with its file name and content; the text and
  // the number become plain fields, the 3 as "3".
  fields->SetValue("upload", fw::Variant::FromObject(file));

  HTTPFileManager m;
  Events ev;
  ev.Attach(m);
  m.Post(server.BaseURL() + "/form", fw::Variant::FromObject(fields));
  ASSERT_TRUE(ev.WaitFinals(1));
  EXPECT_EQ(ev.lastPage, "got /form");
  ASSERT_EQ(server.RequestCount(), 1u);
  const HttpRequest form = server.Requests()[0];
  EXPECT_EQ(form.method, "POST");
  EXPECT_NE(form.Header("Content-Type").find("multipart/form-data"), std::string::npos);
  // The blank line after each part's header is checked along with the value, since a multipart
  // reader takes what follows it as the content.
  for (const char* piece : { "name=\"name\"\r\n\r\nprop one\r\n", "name=\"count\"\r\n\r\n3\r\n",
                             "name=\"upload\"; filename=\"up.txt\"", "FILE-CONTENT" })
    EXPECT_NE(form.body.find(piece), std::string::npos) << piece;

  // Text goes as a form body; a post named from outside may not read a local file.
  m.Post(server.BaseURL() + "/text", fw::Variant("{\"a\":1}"), PostOrigin::Outside);
  ASSERT_TRUE(ev.WaitFinals(2));
  EXPECT_EQ(server.Requests()[1].body, "{\"a\":1}");
  EXPECT_EQ(server.Requests()[1].Header("Content-Type"), "application/x-www-form-urlencoded");
  // Refused in both shapes, as one value within a dictionary and as the whole post. Each refusal
  // is reported as an error, which brings the finals from 2 to 4.
  m.Post(server.BaseURL() + "/steal", fw::Variant::FromObject(fields), PostOrigin::Outside);
  m.Post(server.BaseURL() + "/steal2", fw::Variant::FromObject(file), PostOrigin::Outside);
  ASSERT_TRUE(ev.WaitFinals(4));
  EXPECT_EQ(ev.lastCode, HTTPpostSoc::kLocalFileRefused);
  fw::DoEvents(200);
  // Still the two posts from before: the refused ones never reached the server, so no content left
  // the machine.
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST(HTTPFileManager, VideoNames) {
  struct Case {
    const char* name;
    bool video;
  };
  // One ".tmp" at the end is looked past, so "Clip.MP4.tmp" is judged as "Clip.MP4". A second one
  // isn't: "x.mov.tmp.tmp" still ends in ".tmp" and is no video. An ending needs its dot, so a
  // bare "mp4" doesn't count.
  const Case cases[] = { { "Clip.MP4.tmp", true }, { "a.webm", true }, { "b.m4v", true }, { "c.mov", true },
                         { "clip.tmp", false }, { "x.mov.tmp.tmp", false }, { "", false }, { "mp4", false } };
  for (const auto& c : cases) EXPECT_EQ(HTTPFileManager::IsVideoFilename(c.name), c.video) << c.name;
}

TEST(HTTPFileManager, QueuedJobsKeepTheHeadersOfTheirTime) {
  HttpTestServer server([](const HttpRequest&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return HttpReply::Full(200, "ok");
  });
  HTTPFileManager m;
  m.maxSockets = 0;
  Events ev;
  ev.Attach(m);
  m.requestHeaders["X-Which"] = "first";
  m.DownloadPage(server.BaseURL() + "/1", true);
  m.DownloadPage(server.BaseURL() + "/2", true);
  // Changed while /2 still waits behind /1. If a job read the map when it is sent and not when it
  // is queued, /2 would go out with "second".
  m.requestHeaders["X-Which"] = "second";
  ASSERT_TRUE(ev.WaitFinals(2));
  for (const auto& r : server.Requests()) EXPECT_EQ(r.Header("X-Which"), "first") << r.path;
}

// A header whose name or value holds a line break would forge headers of its own: it is not
// sent, on a plain GET and on a post alike; the others go out.
TEST(HTTPFileManager, AHeaderHoldingALineBreakIsNotSent) {
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(200, "ok"); });
  HTTPFileManager m;
  Events ev;
  ev.Attach(m);
  // One header has a full CR LF and the other a bare LF, since a lenient server ends a header line
  // at either.
  m.requestHeaders["X-Split"] = "1\r\nX-Forged: 2";
  m.requestHeaders["X-Bare"] = "1\nX-Forged: 3";
  m.requestHeaders["X-Fine"] = "yes";
  m.DownloadPage(server.BaseURL() + "/get", true);
  m.Post(server.BaseURL() + "/post", fw::Variant(std::string("a=1")));
  ASSERT_TRUE(ev.WaitFinals(2));
  ASSERT_EQ(server.Requests().size(), 2u);
  // Looks for the forged name and for both original ones: the whole header has to be left out, not
  // just cut at the break.
  for (const auto& r : server.Requests()) {
    EXPECT_FALSE(r.HasHeader("X-Forged")) << r.path;
    EXPECT_FALSE(r.HasHeader("X-Split")) << r.path;
    EXPECT_FALSE(r.HasHeader("X-Bare")) << r.path;
    EXPECT_EQ(r.Header("X-Fine"), "yes") << r.path;
  }
}

TEST(HTTPFileManager, ACancelledLogOnDropsTheJobSilentlyAndTheNextRuns) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/locked")
      return HttpReply::Full(401, "login", { "WWW-Authenticate: Digest realm=\"members\", nonce=\"abc\"" });
    return HttpReply::Full(200, "next page");
  });
  // This is a static member shared by all sockets, so the setting stays in force after this test.
  HTTP11Socket::PromptCredentials = nullptr;  // every prompt counts as cancelled
  HTTPFileManager m;
  m.maxSockets = 0;
  Events ev;
  ev.Attach(m);
  m.DownloadPage(server.BaseURL() + "/locked", true);
  m.DownloadPage(server.BaseURL() + "/next", true);
  // Just the second page counts as a final. The cancelled one gives up the only socket without
  // raising an error, so lastCode keeps its -999.
  ASSERT_TRUE(ev.WaitFinals(1));
  fw::DoEvents(300);
  EXPECT_EQ(ev.finals, 1);
  EXPECT_EQ(ev.lastPage, "next page");
  EXPECT_EQ(ev.lastCode, -999);
}

TEST(HTTPFileManager, ADownloadAbandonedAtItsFirstBytesGoesSilently) {
  HttpTestServer server([](const HttpRequest& r) {
    if (r.path == "/wrong") {
      HttpReply slow;
      slow.chunks = { HttpTestServer::StatusLine(200) + "Content-Length: 20000\r\n\r\n" + std::string(10000, 'w'),
                      std::string(10000, 'w') };
      slow.delayMs = 300;
      return slow;
    }
    return HttpReply::Full(200, "right file");
  });
  auto folder = kc_test::FreshFolder("abandon");
  HTTPFileManager m;
  m.maxSockets = 0;
  Events ev;
  ev.Attach(m);
  m.OnDataReceived = [](std::string_view data, HTTP11Socket& s) {
    // The body of /wrong starts with 'w' and that of /right with 'r', so only the first is
    // dropped. The cast to a reference would throw for another kind of socket; here all jobs are
    // file downloads.
    if (data[0] == 'w') dynamic_cast<HTTPfileSoc&>(s).InternalError();
  };
  m.DownloadFile(fw::FolderItem((folder / "wrong.bin").string()), server.BaseURL() + "/wrong");
  m.DownloadFile(fw::FolderItem((folder / "right.bin").string()), server.BaseURL() + "/right");
  ASSERT_TRUE(ev.WaitFinals(1));
  // A shutdown from the data handler leaves no part file either.
  bool stopped = false;
  m.OnDataReceived = [&](std::string_view, HTTP11Socket&) {
    // Called from inside the socket's own data handler, so the manager ends the very job whose
    // bytes are being delivered.
    m.Shutdown();
    stopped = true;
  };
  m.DownloadFile(fw::FolderItem((folder / "stop.bin").string()), server.BaseURL() + "/wrong");
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return stopped; }, 20000));
  // Outlasts the 300 ms delays of the reply, so its second half would have had time to arrive and
  // write a file.
  fw::DoEvents(800);
  EXPECT_EQ(ev.finals, 1);
  EXPECT_EQ(ev.lastCode, -999);
  EXPECT_EQ(ReadFile(folder / "right.bin"), "right file");
  EXPECT_FALSE(fs::exists(folder / "wrong.bin"));
  EXPECT_FALSE(fs::exists(folder / "wrong.bin.part"));
  EXPECT_FALSE(fs::exists(folder / "right.bin.part"));
  EXPECT_FALSE(fs::exists(folder / "stop.bin.part"));
  EXPECT_FALSE(fs::exists(folder / "stop.bin"));
}

// A host whose accept queue is full never completes a connect: the job fails at the
// connect time-out instead of holding its socket, and the job queued behind it runs.
TEST(HTTPFileManager, AConnectThatNeverCompletesFailsAtItsTimeOutAndTheNextJobRuns) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at {};
  // The port stays 0 from the zeroed structure, so the system picks a free one; getsockname reads
  // it back into at for the connect and the URL.
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  // Nothing ever calls accept. On Linux a backlog of 0 still holds one finished connection, which
  // filler takes up, so later connects get no answer.
  ASSERT_EQ(::listen(listener, 0), 0);
  socklen_t len = sizeof at;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &len);
  const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);  // fills the queue
  HttpTestServer server([](const HttpRequest&) { return HttpReply::Full(200, "here"); });
  HTTPFileManager m;
  m.maxSockets = 0;  // one socket: the second job waits for the first
  m.connectTimeoutMs = 300;
  Events ev;
  ev.Attach(m);
  const std::string silent = "http://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/never";
  m.DownloadPage(silent, true);
  m.DownloadPage(server.BaseURL() + "/next", true);
  // The error has to come first and the page last: the single socket must give up on the silent
  // host before the second job can run.
  ASSERT_TRUE(ev.WaitFinals(2, 20000)) << ::testing::PrintToString(ev.log);
  EXPECT_EQ(ev.log.front(), "error " + silent);
  EXPECT_EQ(ev.log.back(), "page " + server.BaseURL() + "/next");
  EXPECT_EQ(ev.lastPage, "here");
  ::close(filler);
  ::close(listener);
}
