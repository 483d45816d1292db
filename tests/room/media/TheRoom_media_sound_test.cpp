// Room sounds: plain names from the media cache, addresses cached per server or streamed,
// and nothing at all at volume 0.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/ScriptHosts.h"
#include "platform/base/Exceptions.h"
#include "room/TheRoom.h"
#include "tests/room/media/MediaTestKit.h"
#include "tests/support/CrashRing.h"
#include "tests/support/HeldBudgetClock.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace kc_test;

class MediaSoundTest : public ::testing::Test {
protected:
  MediaFolderScope media { "media-sound" };
  std::vector<std::string> played;  // "play:<path>:<loop>", "midi:<path>:<loop>", "stream:<address>"
  int64_t volume = 5;
  TheRoom room;
  void SetUp() override {
    auto& h = RoomMediaHooks::Current();
    h.appVolume = [this] { return volume; };
    h.play = [this](const fw::FolderItem& f, int64_t, const std::string&, bool loop) {
      played.push_back("play:" + f.Name() + ":" + (loop ? "loop" : "once"));
    };
    h.midiplay = [this](const fw::FolderItem& f, int64_t, bool loop) {
      played.push_back("midi:" + f.Name() + ":" + (loop ? "loop" : "once"));
    };
    h.streamplay = [this](const std::string& address, int64_t) { played.push_back("stream:" + address); };
    room.serverMedia = "Srv";
    room.serverhttp = "http://media.invalid/";
  }
  void TearDown() override { room.Destroy(); }
  // The file the one chat-road transfer writes, relative to Media.
  std::string Fetching() {
    if (room.keldarfile.empty()) return "";
    std::string path = room.keldarfile.front()->writeFile.NativePath();
    room.DownloadsHault();
    return path.substr((media.root / "Media").string().size() + 1);
  }
};

TEST_F(MediaSoundTest, PlainNamesComeFromTheCacheInOrder) {
  struct Case {
    std::vector<std::string> files;
    std::string name;
    bool loop, midi;
    std::string expected;
  } cases[] = {
      {{"Sounds/ding", "Sounds/ding.wav"}, "ding", false, false, "play:ding:once"},
      {{"Sounds/ding.wav"}, "ding", false, false, "play:ding.wav:once"},
      {{"Srv/Sounds/ding.wav"}, "ding", false, false, "play:ding.wav:once"},
      {{"Sounds/ding.wav.wav"}, "ding.wav", false, false, "play:ding.wav.wav:once"},
      {{"Sounds/tune"}, "tune", true, true, "midi:tune:loop"},
      {{"Sounds/tune"}, "tune", true, false, "play:tune:once"},  // the loop reaches the MIDI player only
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(media.root / "Media");
    for (const auto& f : c.files) media.Write(f, "RIFF....WAVE....");
    played.clear();
    room.playsound(c.name, c.loop, c.midi, false);
    EXPECT_EQ(played, std::vector<std::string>{c.expected}) << c.name;
  }
  std::filesystem::remove_all(media.root / "Media");
  media.Write("Sounds/m", std::string("MThd\0\0\0\x06\0\0\0\0", 12));
  played.clear();
  room.playsound("m", false, false, false);
  EXPECT_EQ(played, std::vector<std::string>{"midi:m:once"}) << "a MIDI file by its content";
  for (const char* none : {"", ".", ".."}) room.playsound(none, false, false, true);
  EXPECT_TRUE(room.keldarfile.empty());
}

TEST_F(MediaSoundTest, AddressesAreCachedPerServerOrStreamed) {
  room.playsound("http://h.invalid/music/theme.MP3?v=2#t", false, false, false);
  EXPECT_EQ(Fetching(), "Srv/Sounds/theme.MP3.tmp");
  room.playsound("sfx/a:b.ogg", false, false, false);
  EXPECT_EQ(Fetching(), "Srv/Sounds/a_b.ogg.tmp");
  room.serverMedia.clear();
  room.playsound("http://h.invalid/x/bell.wav", false, false, false);
  EXPECT_EQ(Fetching(), "default/Sounds/bell.wav.tmp");
  room.playsound("http://media.invalid/radio/live", false, false, false);
  room.playsound("http://media.invalid/radio.pls", false, false, false);
  EXPECT_EQ(played,
            (std::vector<std::string>{"stream:http://media.invalid/radio/live", "stream:http://media.invalid/radio.pls"}));
  media.Write("default/Sounds/bell.wav", "RIFF....WAVE....");
  room.playsound("http://h.invalid/x/bell.wav", true, false, false);
  EXPECT_EQ(played.back(), "play:bell.wav:loop");
}

TEST_F(MediaSoundTest, AMissingPlainNameIsFetchedOnlyWhenAllowedAndNothingHappensAtVolumeZero) {
  room.playsound("gong.wav", false, false, false);
  EXPECT_TRUE(room.keldarfile.empty());
  volume = 0;
  room.playsound("gong.wav", false, false, true);
  room.playsound("http://h.invalid/gong.wav", false, false, true);
  EXPECT_TRUE(room.keldarfile.empty());
  volume = 3;
  room.playsound("gong.wav", false, false, true);
  EXPECT_TRUE(RoomMedia::soundstopped) << "a sound fetched for a plain name waits to be played";
  EXPECT_EQ(Fetching(), "Srv/Sounds/gong.wav.tmp");
  EXPECT_TRUE(played.empty());
}

// A name is taken up to its bound and refused one byte past it, before anything is asked
// for, with the bound said in the chat log: a plain name of 255 bytes, an address of 8 KiB
// whose file name is again one of 255 bytes at most.
TEST_F(MediaSoundTest, NamesAreTakenUpToTheirBoundAndRefusedPastIt) {
  const std::string address = "http://h.invalid/";
  const std::string fileName = "a sound's file name may hold 255 bytes", full = "a sound's address may hold 8192 bytes";
  const struct Case {
    std::string name, refusal;
  } cases[] = {
      {std::string(251, 'a') + ".wav", ""},
      {std::string(252, 'a') + ".wav", fileName},
      {address + std::string(8192 - address.size() - 6, 'q') + "/b.ogg", ""},
      {address + std::string(8193 - address.size() - 6, 'q') + "/b.ogg", full},
      {address + std::string(251, 'c') + ".ogg?v=1", ""},
      {address + std::string(252, 'c') + ".ogg?v=1", fileName},
  };
  for (const auto& c : cases) {
    kc_test::ClearCrashRing();
    TheRoom visit;  // a visit of its own, where each bound is said afresh
    visit.serverMedia = "Srv";
    visit.serverhttp = room.serverhttp;
    visit.playsound(c.name, false, false, true);
    const std::string log = Globals::DumpCrashLog();
    EXPECT_EQ(log.find("DownloadKeldarFile: ") != std::string::npos, c.refusal.empty()) << c.name.size();
    if (!c.refusal.empty())
      EXPECT_NE(log.find("[ROOM] Refused in this room: " + c.refusal + "."), std::string::npos) << c.name.size();
    else
      EXPECT_EQ(log.find("Refused in this room"), std::string::npos) << c.name.size();
    visit.DownloadsHault();
    visit.Destroy();
  }
}

// A failure while an address is played is logged with its own kind; out of bounds and nil
// keep their own lines.
TEST_F(MediaSoundTest, AnAddressThatFailsIsLoggedWithTheFailuresOwnKind) {
  struct Case {
    std::function<void()> fail;
    std::string line;
  } cases[] = {
      {[] { throw fw::IOException("no device", 5); },
       "playsound URL Exception: url=http://media.invalid/live class=IOException msg=no device"},
      {[] { throw fw::UnsupportedFormatException("odd"); },
       "playsound URL Exception: url=http://media.invalid/live class=UnsupportedFormatException msg=odd"},
      {[] { throw fw::RuntimeException("plain"); },
       "playsound URL Exception: url=http://media.invalid/live class=RuntimeException msg=plain"},
      {[] { throw fw::OutOfBoundsException("far"); }, "playsound URL OOB: url=http://media.invalid/live msg=far"},
  };
  for (const auto& c : cases) {
    kc_test::ClearCrashRing();
    RoomMediaHooks::Current().streamplay = [&c](const std::string&, int64_t) { c.fail(); };
    room.playsound("http://media.invalid/live", false, false, false);
    EXPECT_NE(Globals::DumpCrashLog().find(c.line), std::string::npos) << c.line << "\n" << Globals::DumpCrashLog();
  }
}

TEST_F(MediaSoundTest, AChatLinesSoundPlaysThroughTheRoomAndClearsTheHold) {
  media.Write("Sounds/ding.wav", "RIFF....WAVE....");
  RoomMedia::soundstopped = true;
  room.chatBubble(")ding hello", nullptr, false, 2);
  EXPECT_EQ(played, std::vector<std::string>{"play:ding.wav:once"});
  EXPECT_FALSE(RoomMedia::soundstopped);
}

// Whoever names them (a chat line, a finished download, an address streamed or cached),
// the tab's sounds are charged to one budget: a burst plays, the rest are not played and
// the bound is said once; a start its caller charged already (a script's) plays regardless.
TEST_F(MediaSoundTest, EverySoundTheTabStartsIsChargedToTheTabsOneBudget) {
  HeldBudgetClock clock;
  media.Write("Sounds/ding.wav", "RIFF....WAVE....");
  media.Write("Srv/Sounds/bell.wav", "RIFF....WAVE....");
  const std::function<void()> starts[] = {
      [&] { room.chatBubble(")ding hello", nullptr, false, 2); },
      [&] { room.playsound("ding.wav", false, false, true); },  // as a finished download plays it
      [&] { room.playsound("http://media.invalid/radio/live", false, false, false); },
      [&] { room.playsound("http://h.invalid/x/bell.wav", false, false, false); },
  };
  kc_test::ClearCrashRing();
  const auto burst = int64_t(TheRoom::kSoundStartsBurst);
  for (int64_t i = 0; i < 10 * burst; ++i) starts[i % 4]();
  EXPECT_EQ(int64_t(played.size()), burst);
  const std::string refusal = "[ROOM] Refused in this room: a room may start 8 sounds a second.";
  const std::string log = Globals::DumpCrashLog();
  ASSERT_NE(log.find(refusal), std::string::npos) << log;
  EXPECT_EQ(log.find(refusal), log.rfind(refusal)) << "said more than once a visit";
  EXPECT_TRUE(room.keldarfile.empty()) << "a refused sound was fetched";

  room.soundStartCharged = true;
  starts[0]();
  room.soundStartCharged = false;
  EXPECT_EQ(int64_t(played.size()), burst + 1) << "a start charged by its caller was refused";

  HeldBudgetClock::now += 1e6;  // a second on: a second's starts more
  for (int64_t i = 0; i < 4 * burst; ++i) starts[i % 4]();
  EXPECT_EQ(int64_t(played.size()), burst + 1 + int64_t(TheRoom::kSoundStartsPerSecond));
}

// An address on this machine or a private network is played, fetched or streamed only from
// the media host: refused before anything asks for it, said once a visit. A stream's name is
// looked up first; it plays only when it leads out on the network, in the visit that named
// it, and unless a sound has started meanwhile.
TEST_F(MediaSoundTest, SoundsOfThisMachineOrAPrivateNetworkAreRefusedAndStreamsLookedUpFirst) {
  Globals::ScriptHostResolver = [](const std::string& host) {
    return std::vector<std::string> {host == "cam.invalid" ? "10.0.0.1" : "93.184.216.34"};
  };
  const auto lookedUp = [&] {
    return RunLoopUntil([&] { return !room.mStreamLookups || room.mStreamLookups->underWay == 0; }, 20000);
  };
  media.Write("Sounds/ding.wav", "RIFF....WAVE....");
  const std::string refusal = "[ROOM] Refused in this room: media from a host on this machine or a private network.";
  struct Case {
    std::string name;
    bool midi;
    std::function<void()> meanwhile;  // while the stream's name is looked up
    std::vector<std::string> played;
    bool refused;
  } cases[] = {
      {"http://127.0.0.1:9/admin?do=reboot", false, {}, {}, true},
      {"http://127.0.0.1:9/snd.wav", false, {}, {}, true},
      {"http://127.1/tune.mid", true, {}, {}, true},
      {"http://192.168.1.2/live", false, {}, {}, true},
      {"http://localhost./x.ogg", false, {}, {}, true},
      {"http://cam.invalid/live", false, {}, {}, true},
      {"http://radio.invalid/live", false, {}, {"stream:http://radio.invalid/live"}, false},
      {"http://8.8.8.8/live", false, {}, {"stream:http://8.8.8.8/live"}, false},
      {"http://radio.invalid/live", false, [&] { room.playsound("ding", false, false, false); }, {"play:ding.wav:once"},
       false},
      {"http://radio.invalid/live", false, [&] { ++room.roomVisit; }, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCrashRing();
    ++room.roomVisit;  // each row a visit of its own, where the refusal is said afresh
    played.clear();
    for (int k = 0; k < (c.refused ? 2 : 1); ++k) room.playsound(c.name, false, c.midi, true);
    if (c.meanwhile) c.meanwhile();
    ASSERT_TRUE(lookedUp());
    EXPECT_EQ(played, c.played);
    EXPECT_TRUE(room.keldarfile.empty()) << "a refused sound was asked for";
    const std::string log = Globals::DumpCrashLog();
    EXPECT_EQ(log.find(refusal) != std::string::npos, c.refused) << log;
    EXPECT_EQ(log.find(refusal), log.rfind(refusal)) << "said more than once a visit";
  }
  Globals::ScriptHostResolver = Globals::ResolveHostAddresses;
}

}  // namespace

// With no media address a sound named by a path has no host: a sound file is asked over
// the chat connection, anything else goes to the stream player (which opens web addresses
// only); none is refused. An address of this machine is still refused while the media
// address lies elsewhere.
TEST_F(MediaSoundTest, APathWithNoMediaAddressGoesOverTheChatConnectionOrToTheStreamPlayer) {
  const std::string refusal = "Refused in this room: media from a host on this machine or a private network.";
  struct Case {
    std::string media, name;
    bool midi;
    std::string fetched;  // the chat road's file, relative to Media
    std::vector<std::string> played;
  } cases[] = {
      {"", "/sounds/ding.wav", false, "Srv/Sounds/ding.wav.tmp", {}},
      {"", "/sounds/ding.mid", true, "Srv/Sounds/ding.mid.tmp", {}},
      {"", "/radio/live", false, "", {"stream:/radio/live"}},
      {"http://media.invalid/", "http://127.0.0.1:9/ding.wav", false, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearCrashRing();
    ++room.roomVisit;
    room.serverhttp = c.media;
    played.clear();
    room.playsound(c.name, false, c.midi, true);
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(Fetching(), c.fetched);
    const std::string log = Globals::DumpCrashLog();
    const bool refused = !c.media.empty();
    EXPECT_EQ(log.find(refusal) != std::string::npos, refused) << log;
    EXPECT_EQ(log.find("[SEC]") != std::string::npos, refused) << log;
  }
}
