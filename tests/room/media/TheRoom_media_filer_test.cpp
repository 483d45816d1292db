// Files over the chat connection against a scripted server: the request's bytes, chunks
// that finish a file into every tab of its media folder, the fallback names after 'fnfe',
// the not-found rate limit, and the chunks that are refused.
#include <gtest/gtest.h>

#include "graphics/MyPicture.h"
#include "net/HTTPFileManager.h"
#include "platform/draw/Picture.h"
#include "room/TheRoom.h"
#include "room/media/MediaFolders.h"
#include "room/model/DoorInfo.h"
#include "room/model/PictureInfo.h"
#include "tests/room/TheRoomFixture.h"
#include "tests/room/media/MediaTestKit.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HttpTestServer.h"

namespace {

using namespace kc_test;

// The byte order is set before the value is written, because it decides how the write lays the
// bytes out: 6 becomes 00 00 00 06 in big-endian and 06 00 00 00 in little-endian. Values wider
// than 32 bits are cut by the cast.
std::string Bytes32(int64_t v, bool little) {
  fw::MemoryBlock b(4);
  b.SetLittleEndian(little);
  b.SetInt32Value(0, int32_t(v));
  return b.ToString();
}
std::string Bytes16(int64_t v, bool little) {
  fw::MemoryBlock b(2);
  b.SetLittleEndian(little);
  b.SetInt16Value(0, int16_t(v));
  return b.ToString();
}

// One 'sFil' chunk: the first (number 0) names the file and states its size.
std::string Chunk(bool little, int32_t id, const std::string& data, int number, int64_t total = 0,
                  const std::string& name = "", int64_t statedLength = -1) {
  // Header shared by all chunks: the id in bytes 0 to 3, the data length in 4 to 7 and the chunk
  // number in 8 and 9. A negative statedLength means the true length; a test passes another value
  // to make the header disagree with the data.
  std::string body = Bytes32(id, little) + Bytes32(statedLength < 0 ? int64_t(data.size()) : statedLength, little) +
                     Bytes16(number, little);
  if (number == 0) {
    // The first chunk goes on with two zero bytes, the file's total size at 12, the name's length
    // at 16 and the name from 17. The header is then padded to 80 bytes, where the data starts, so
    // a name may have 63 bytes at most before the resize cuts it.
    body += std::string(2, '\0') + Bytes32(total, little) + char(name.size()) + name;
    body.resize(80, '\0');
  } else {
    // Later chunks carry neither size nor name, so their data starts at byte 12 and only the id
    // ties them to their file.
    body += std::string(2, '\0');
  }
  return Message(T("sFil"), body + data, 0, little);
}
// The name travels behind a single length byte, so "pic.png" is sent as 7 and then its seven
// letters.
std::string NotFound(bool little, const std::string& name) {
  return Message(T("fnfe"), std::string(1, char(name.size())) + name, 0, little);
}
// The names the session asked for with 'qFil' since mark, in order.
std::vector<std::string> Asked(const std::string& sent, size_t mark, bool little = false) {
  // The type's four bytes depend on the byte order, so they are taken from an empty message built
  // for the same connection.
  const std::string type = Message(T("qFil"), "", 0, little).substr(0, 4);  // in the connection's order
  std::vector<std::string> names;
  for (size_t at = sent.find(type, mark); at != std::string::npos && at + 13 <= sent.size();
       at = sent.find(type, at + 4)) {
    // The name's length byte sits 12 bytes into the message and the name follows at 13. The cast
    // keeps lengths above 127 from turning negative. A name whose bytes have not all arrived is
    // left out, so a caller that polls sees it once it is complete.
    const size_t n = uint8_t(sent[at + 12]);
    if (at + 13 + n <= sent.size()) names.push_back(sent.substr(at + 13, n));
  }
  return names;
}

class MediaFilerTest : public SessionTest {
protected:
  MediaFolderScope media { "media-filer" };
  // Time in microseconds as the room sees it through the hook below. It stands still until a test
  // adds to it, so the three-second limit can be tested without waiting.
  double clock = 1e9;
  void SetUp() override {
    SessionTest::SetUp();
    RoomModelHooks::Current().Microseconds = [this] { return clock; };
  }
  void TearDown() override {
    // The hook's lambda holds this fixture, so it has to be gone before the fixture is.
    RoomModelHooks::Current().Microseconds = nullptr;
    SessionTest::TearDown();
  }
  // The path depends on serverMedia, so a test sets that first; with "Srv" the file lands in
  // Srv/Pictures, sounds included.
  fw::FolderItem Target(TheRoom& s, const std::string& name) { return s.RequestMediaDirectory(name, "Pictures"); }
};

TEST_F(MediaFilerTest, ABareNameWithoutHttpAddressIsAskedOfTheServerInEitherByteOrder) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    ScriptedServer server;
    TheRoom session;
    connect(session, server, little);
    letIn(session, server, little, 7);
    session.serverMedia = "Srv";
    // Joining has already sent bytes to the server, so the search for the request starts behind
    // them.
    const size_t mark = server.ReceivedSize();
    EXPECT_TRUE(session.DownloadKeldarFile(Target(session, "sound.wav"), false, "sound.wav"));
    const std::string query = Message(T("qFil"), std::string(1, '\x09') + "sound.wav", 0, little);
    EXPECT_TRUE(RunLoopUntil([&] { return server.Received().find(query, mark) != std::string::npos; }, 10000))
        << "the request's bytes in the connection's byte order";
    // The name is matched without regard to letter case.
    EXPECT_TRUE(session.DownloadInProgress("SOUND.wav"));
    EXPECT_FALSE(session.DownloadKeldarFile(Target(session, "sound.wav"), false, "sound.wav")) << "not asked twice";
    session.Destroy();
  }
}

TEST_F(MediaFilerTest, ChunksFinishTheFileIntoEveryTabOfItsMediaFolder) {
  const bool little = false;
  ScriptedServer server;
  TheRoom session, other;
  tabs->rooms = {&session, &other};
  connect(session, server, little);
  letIn(session, server, little, 7);
  // Both rooms name the same media folder and background, but only session is connected, so other
  // can get the picture only through session's transfer.
  for (TheRoom* r : {&session, &other}) {
    r->serverMedia = "Srv";
    r->ROOMINFObgname = "bg.png";
  }
  auto png = fw::Picture::New(20, 10, 32);
  uint32_t* px = png->PixelsForOverwrite();
  for (int i = 0; i < 200; ++i) px[i] = 0xFF336699u;
  const std::string bytes = png->ToData(fw::Picture::FormatPNG).ToString();
  ASSERT_TRUE(session.DownloadKeldarFile(Target(session, "bg.png"), true, "bg.png"));
  ASSERT_TRUE(RunLoopUntil([&] { return !Asked(server.Received(), 140).empty(); }, 10000));
  EXPECT_EQ(session.CurrentBG->Width(), 512) << "the old background is blanked black at its size";
  const auto& blank = session.CurrentBG->AsMyPicture()->mNativePic;
  EXPECT_EQ(blank->Pixels()[0], 0xFF000000u);
  EXPECT_EQ(blank->Pixels()[blank->Width() * blank->Height() - 1], 0xFF000000u);
  // The cut falls inside PNG's eight-byte signature, so neither chunk is a readable picture alone;
  // the file has to be joined in order before it is decoded.
  const size_t cut = 6;
  server.Send(Chunk(little, 4242, bytes.substr(0, cut), 0, int64_t(bytes.size()), "bg.png") +
              Chunk(little, 4242, bytes.substr(cut), 1));
  ASSERT_TRUE(RunLoopUntil([&] { return session.keldarfile.empty(); }, 10000));
  EXPECT_EQ(ReadFile(media.Path("Srv/Pictures/bg.png")), bytes);
  EXPECT_FALSE(std::filesystem::exists(media.Path("Srv/Pictures/bg.png.tmp")));
  EXPECT_TRUE(logged("Received file bg.png"));
  for (TheRoom* r : {&session, &other}) {
    ASSERT_TRUE(r->CurrentBG);
    EXPECT_EQ(r->CurrentBG->Width(), 20) << "both tabs of the media folder show it";
  }
  session.Destroy();
  other.Destroy();
}

TEST_F(MediaFilerTest, AMissingFileIsAskedUnderItsOtherNamesThenReportedOnceInThreeSeconds) {
  const bool little = true;
  ScriptedServer server;
  TheRoom session;
  connect(session, server, little);
  letIn(session, server, little, 7);
  session.serverMedia = "Srv";
  // The expected order of names: a missing .gif is tried as .png and .jpg before its own name, a
  // .png goes on to .jpg, and other kinds are asked for once.
  struct Case {
    std::string wanted;
    std::vector<std::string> order;
  } cases[] = {{"pic.gif", {"pic.png", "pic.jpg", "pic.gif"}}, {"pic.png", {"pic.png", "pic.jpg"}},
               {"tune.ogg", {"tune.ogg"}}, {"favicon.ico", {"favicon.ico"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wanted);
    const size_t mark = server.ReceivedSize();
    room->lines.clear();
    ASSERT_TRUE(session.DownloadKeldarFile(Target(session, c.wanted), false, c.wanted));
    for (size_t i = 0; i < c.order.size(); ++i) {
      // Runs in step with the session: the next name is asked for only after the previous one was
      // answered with 'fnfe', so at step i exactly i + 1 names have been seen.
      ASSERT_TRUE(RunLoopUntil([&] { return Asked(server.Received(), mark, little).size() == i + 1; }, 10000))
          << "asked " << Asked(server.Received(), mark, little).size() << " names for step " << i;
      server.Send(NotFound(little, c.order[i]));
    }
    ASSERT_TRUE(RunLoopUntil([&] { return session.keldarfile.empty(); }, 10000));
    EXPECT_EQ(Asked(server.Received(), mark, little), c.order);
    EXPECT_FALSE(std::filesystem::exists(media.Path("Srv/Pictures/" + c.wanted + ".tmp")));
    // The clock does not move during these cases, yet each name but the favicon gets its line, so
    // the limit is kept per name. The failed try of pic.png on behalf of pic.gif does not use up
    // pic.png's own report.
    EXPECT_EQ(countLines("File " + c.wanted + " was not found."), c.wanted == "favicon.ico" ? 0 : 1);
  }
  // The same miss within three seconds writes nothing; after them it is written again.
  room->lines.clear();
  clock += 2e6;
  EXPECT_FALSE(session.ShouldLogImageMiss("tune.ogg"));
  // Now exactly three seconds after the reported miss, which is already enough. The refused call
  // at two seconds did not restart the wait, or only one second would have passed.
  clock += 1e6;
  EXPECT_TRUE(session.ShouldLogImageMiss("tune.ogg"));
  session.Destroy();
}

TEST_F(MediaFilerTest, ChunksThatLieAboutTheirSizeAreRefused) {
  const bool little = false;
  ScriptedServer server;
  TheRoom session;
  connect(session, server, little);
  letIn(session, server, little, 7);
  session.serverMedia = "Srv";
  // A first chunk whose length is not below its message's size is no first chunk.
  ASSERT_TRUE(session.DownloadKeldarFile(Target(session, "a.png"), false, "a.png"));
  // The body is 80 header bytes and 4 of data, far less than the stated 200. The chunk is ignored
  // rather than ending the transfer, so a.png stays listed with nothing received.
  server.Send(Chunk(little, 1, "abcd", 0, 4, "a.png", 200));
  // A stated 40 MiB is more than any room medium may be.
  ASSERT_TRUE(session.DownloadKeldarFile(Target(session, "b.png"), false, "b.png"));
  server.Send(Chunk(little, 2, "abcd", 0, 40 * 1024 * 1024, "b.png"));
  // Bytes past the stated size end the transfer, and nothing stays behind.
  ASSERT_TRUE(session.DownloadKeldarFile(Target(session, "c.png"), false, "c.png"));
  // The first chunk brings 4 of the stated 6 bytes, and the second would make it 8.
  server.Send(Chunk(little, 3, "abcd", 0, 6, "c.png") + Chunk(little, 3, "efgh", 1));
  ASSERT_TRUE(RunLoopUntil([&] { return session.keldarfile.size() == 1; }, 10000));
  EXPECT_EQ(session.keldarfile.front()->filename, "a.png");
  EXPECT_EQ(session.keldarfile.front()->currentsize, 0);
  for (const char* n : {"b.png", "c.png"}) {
    EXPECT_FALSE(std::filesystem::exists(media.Path(std::string("Srv/Pictures/") + n)));
    EXPECT_FALSE(std::filesystem::exists(media.Path(std::string("Srv/Pictures/") + n + ".tmp")));
  }
  session.Destroy();
}

TEST_F(MediaFilerTest, RoutingPicksTheRoadAndHaltingDeletesThePartialFiles) {
  HTTPFileManager queue;
  RoomMediaHooks::Current().FileDownloader = [&] { return &queue; };
  HttpTestServer http([](const HttpRequest&) { return HttpReply::Full(200, "\x89PNG....", {}); });
  TheRoom session;
  session.serverMedia = "Srv";
  // A host under the reserved .invalid name does not resolve, so the favicon requests below depend
  // on their own full address.
  session.serverhttp = "http://media.invalid/";
  // A folder as target is refused.
  std::filesystem::create_directories(media.Path("Srv/Pictures/dir.png"));
  EXPECT_FALSE(session.DownloadKeldarFile(fw::FolderItem(media.Path("Srv/Pictures/dir.png").string()), false, "dir.png"));
  // A full https address goes over HTTP whatever serverhttp holds; favicon.ico is asked again
  // while one runs, but one waits at most.
  EXPECT_TRUE(session.DownloadKeldarFile(Target(session, "favicon.ico"), false, http.BaseURL() + "/favicon.ico"));
  EXPECT_TRUE(session.DownloadKeldarFile(Target(session, "favicon.ico"), false, http.BaseURL() + "/favicon.ico"));
  EXPECT_FALSE(session.DownloadKeldarFile(Target(session, "favicon.ico"), false, http.BaseURL() + "/favicon.ico"));
  // The HTTP queue knows a file by its temporary name, which is why a target that itself bears
  // that name is refused below.
  EXPECT_TRUE(queue.LookupFile("favicon.ico.tmp"));
  EXPECT_TRUE(session.keldarfile.empty());
  EXPECT_FALSE(session.DownloadKeldarFile(Target(session, "favicon.ico.tmp"), false, "x")) << "queued name refused";
  queue.Shutdown();
  // Without an HTTP address every name goes over the chat connection; halting ends them.
  session.serverhttp.clear();
  // This session is never connected, so no answer can end these transfers and all three are still
  // listed when they are halted.
  for (const char* n : {"a.png", "b.wav", "c.jpg"}) EXPECT_TRUE(session.DownloadKeldarFile(Target(session, n), false, n));
  ASSERT_EQ(session.keldarfile.size(), 3u);
  // The temporary file exists from the request on, before a single byte has come.
  for (const char* n : {"a.png", "b.wav", "c.jpg"})
    EXPECT_TRUE(std::filesystem::exists(media.Path(std::string("Srv/Pictures/") + n + ".tmp")));
  session.DownloadsHault();
  EXPECT_TRUE(session.keldarfile.empty());
  for (const char* n : {"a.png", "b.wav", "c.jpg"})
    EXPECT_FALSE(std::filesystem::exists(media.Path(std::string("Srv/Pictures/") + n + ".tmp")));
  session.Destroy();
}

}  // namespace

// A visit's fetches are remembered by name for the visit: past the names a visit may
// fetch a new one is refused, said once, while the names it fetched keep their count;
// the next visit starts afresh.
TEST_F(MediaFilerTest, AVisitFetchesABoundedNumberOfPictureNames) {
  // Empties the log first, so the line looked for below can only come from this test.
  ClearCrashRing();
  TheRoom session;
  for (size_t i = 0; i < TheRoom::kPictureNamesPerVisit; ++i)
    ASSERT_TRUE(session.MayFetchPicture("p" + std::to_string(i) + ".png")) << i;
  EXPECT_FALSE(session.MayFetchPicture("fresh.png"));
  EXPECT_FALSE(session.MayFetchPicture("fresher.png"));
  EXPECT_TRUE(session.MayFetchPicture("p7.png")) << "a name the visit fetched";
  const std::string log = Globals::DumpCrashLog();
  const std::string line = "[ROOM] Refused in this room: a room may ask for 8192 pictures (4 MiB of names) in one visit.";
  const size_t said = log.find(line);
  ASSERT_NE(said, std::string::npos) << log;
  // Compares from the message to the end of its line, so anything added behind it, such as a
  // repeat count, fails the test.
  EXPECT_EQ(log.substr(said, log.find('\n', said) - said), line) << "said more than once";
  session.EndMediaVisit();
  EXPECT_TRUE(session.MayFetchPicture("fresh.png"));

  // Long names: the visit's names hold 4 MiB at most, whatever their number.
  TheRoom longNames;
  size_t taken = 0;
  while (taken < TheRoom::kPictureNamesPerVisit) {
    std::string name = "p" + std::to_string(taken) + "-";
    // Every name is padded to 1024 bytes while its number keeps it distinct, so the byte limit is
    // reached before the limit on names.
    name.resize(1024, 'n');
    if (!longNames.MayFetchPicture(name)) break;
    ++taken;
  }
  // 4096 names of 1024 bytes are exactly 4 MiB: filling the limit is allowed, and the next name is
  // refused.
  EXPECT_EQ(taken, 4096u);
  longNames.Destroy();
}
