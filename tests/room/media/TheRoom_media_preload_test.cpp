// Media preload on a connected session: refused, cached and fetched files are counted
// into one report, a repeated request joins the waiting entry, and a file fetched over
// the chat connection settles its entry so that the report comes.
#include <gtest/gtest.h>

#include "room/TheRoom.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/room/media/MediaTestKit.h"

namespace {

using namespace kc_test;

class MediaPreloadRoomTest : public SessionTest {
protected:
  MediaFolderScope media { "media-preload" };
};

TEST_F(MediaPreloadRoomTest, OneReportCountsRefusedCachedAndFetchedFiles) {
  const bool little = false;
  ScriptedServer server;
  auto session = std::make_shared<TheRoom>();
  connect(*session, server, little);
  letIn(*session, server, little, 7);
  session->serverMedia = "Srv";
  session->serverhttp = "http://media.invalid/";  // no transfer queue here: the chat road
  media.Write("Pictures/have.png", "\x89PNG");
  session->PreloadMedia("../x.png");
  session->PreloadMedia("  have.png ");
  session->PreloadMedia("new.wav");
  session->PreloadMedia("new.wav");  // joins the waiting entry
  EXPECT_EQ(session->mPreloadPending, 1);
  EXPECT_EQ(session->keldarfile.size(), 1u);
  const std::string wav("RIFF\x04\0\0\0WAVE", 12);
  std::string body = std::string("\0\0\0\x09", 4) + std::string("\0\0\0\x0c", 4) + std::string(2, '\0') +
                     std::string(2, '\0') + std::string("\0\0\0\x0c", 4) + char(7) + "new.wav";
  body.resize(80, '\0');
  server.Send(Message(T("sFil"), body + wav, 0, little));
  ASSERT_TRUE(RunLoopUntil([&] { return logged("Media preload finished"); }, 20000));
  EXPECT_TRUE(logged("Media preload finished: 2 file(s) ready, 1 could not be downloaded."))
      << "the refused name failed; the cached and the fetched file are ready";
  EXPECT_EQ(session->mPreloadPending, 0);
  EXPECT_EQ(session->mPreloadAsked, 0);
  session->Destroy();
}

// A second tab of the same server asking for a file the first is fetching waits on the same
// download, and both tabs hear how it went: neither count is left waiting for good.
TEST_F(MediaPreloadRoomTest, TwoTabsWaitingForOneFileAreBothSettled) {
  const bool little = false;
  ScriptedServer server;
  auto first = std::make_shared<TheRoom>(), second = std::make_shared<TheRoom>();
  connect(*first, server, little);
  letIn(*first, server, little, 7);
  for (auto* tab : {first.get(), second.get()}) {
    tab->serverMedia = "Srv";
    tab->serverhttp = "http://media.invalid/";
  }
  first->PreloadMedia("new.wav");
  second->PreloadMedia("new.wav");
  EXPECT_EQ(first->keldarfile.size() + second->keldarfile.size(), 1u) << "one download";
  EXPECT_EQ(second->mPreloadPending, 1);
  const std::string wav("RIFF\x04\0\0\0WAVE", 12);
  std::string body = std::string("\0\0\0\x09", 4) + std::string("\0\0\0\x0c", 4) + std::string(2, '\0') +
                     std::string(2, '\0') + std::string("\0\0\0\x0c", 4) + char(7) + "new.wav";
  body.resize(80, '\0');
  server.Send(Message(T("sFil"), body + wav, 0, little));
  ASSERT_TRUE(RunLoopUntil([&] { return countLines("Media preload finished: 1 file(s) ready.") == 2; }, 20000))
      << countLines("Media preload finished");
  EXPECT_EQ(first->mPreloadPending, 0);
  EXPECT_EQ(second->mPreloadPending, 0);
  // The second tab's next batch reports too.
  second->PreloadMedia("../x.png");
  EXPECT_TRUE(RunLoopUntil([&] { return logged("Media preload finished: 0 file(s) ready, 1 could not be downloaded."); },
                           20000));
  first->Destroy();
  second->Destroy();
}

TEST_F(MediaPreloadRoomTest, TheLimitIsTestedBeforeTheCache) {
  auto session = std::make_shared<TheRoom>();
  session->serverMedia = "Srv";
  session->serverhttp = "http://media.invalid/";
  media.Write("Pictures/have.png", "\x89PNG");
  session->mPreloadPending = 100;
  session->PreloadMedia("have.png");
  EXPECT_EQ(session->mPreloadFailed, 1);
  EXPECT_EQ(session->mPreloadOk, 0);
  session->mDestroyed = true;
  session->PreloadMedia("have.png");
  EXPECT_EQ(session->mPreloadAsked, 1) << "a torn-down room counts nothing";
  session->Destroy();
}

}  // namespace
