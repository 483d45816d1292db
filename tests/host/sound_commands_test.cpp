// Room sound, sound values, speech and the media of spots in a real room with the script
// host installed; the room's sound routine and the media layers are recorders.
#include "tests/host/HostTestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "core/GlobalsHelpers.h"
#include "host/ScriptMediaHooks.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"

using namespace kc_test;

namespace {

// One list shared by the room's sound routine, the media layer and the players a test makes. Since
// they append to the same list, the joined lines show the order of calls across them as well as
// within each.
struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
};

struct SoundRoutine : ChatHooks {
  Journal* j = nullptr;
  // A flag leaves its word just when it is true, in the fixed order loop, midi, download. A looped
  // MIDI tune that may be fetched thus reads "play tune.mid loop midi download".
  void playsound(TheRoom&, const std::string& name, bool loop, bool midi, bool download) override {
    j->add("play " + name + (loop ? " loop" : "") + (midi ? " midi" : "") + (download ? " download" : ""));
  }
};

// Switching the audio changes the flag as well as the journal, so a later SOUNDSTOP or
// SOUNDRESTART in the same test meets the state the earlier command left behind.
struct Video : ScriptVideoPlayer {
  Journal* j = nullptr;
  std::string name;
  bool audio = false;
  std::string SpotName() override { return name; }
  bool IsAudioEnabled() override { return audio; }
  void DisableAudio() override { audio = false; j->add(name + " audio off"); }
  void EnableAudio() override { audio = true; j->add(name + " audio on"); }
  void Pause() override { j->add(name + " pause"); }
  void Resume() override { j->add(name + " resume"); }
  void SetFrame(int64_t f) override { j->add(name + " frame " + std::to_string(f)); }
  void RefreshTimer() override { j->add(name + " timer"); }
};

struct Animation : ScriptAnimationPlayer {
  Journal* j = nullptr;
  std::string kind;
  void RequestPause() override { j->add(kind + " pause"); }
  void RequestResume() override { j->add(kind + " resume"); }
  void SetFrame(int64_t f) override { j->add(kind + " frame " + std::to_string(f)); }
  // Records the frame held at the moment of the call. A frame set after the display is updated
  // would show up here as the old number.
  void updateGifDisplay() override { j->add(kind + " show " + std::to_string(currentFrame)); }
};

struct Embed : ScriptWebEmbed {
  Journal* j = nullptr;
  int64_t handle = 4;
  bool muted = false;
  int64_t Handle() override { return handle; }
  bool WebMuted() override { return muted; }
  // Records the request and leaves `muted` as the test set it, so `muted` stands for the spot's
  // own wish and not for what was last applied to the page.
  void ApplyWebMute(bool mute) override { j->add(std::string("embed ") + (mute ? "mute" : "unmute")); }
};

struct Media : ScriptMediaHooks {
  Journal* j = nullptr;
  std::vector<std::shared_ptr<ScriptVideoPlayer>> videos;
  // Keyed by the address of the picture or spot, so two spots showing the same picture share a
  // player. The lookups below use operator[], which yields a null pointer for a key no test has
  // filled in: that is how a picture or spot without a player is answered.
  std::map<const fw::Picture*, std::shared_ptr<ScriptAnimationPlayer>> webp, gif;
  std::map<const DoorInfo*, std::shared_ptr<ScriptWebEmbed>> embeds;
  bool playing = false;
  void SoundStop() override { j->add("sound stop"); }
  void MidiStop() override { j->add("midi stop"); }
  bool IsPlayingSound() override { return playing; }
  void PreloadMedia(TheRoom&, const std::string& name) override { j->add("preload " + name); }
  std::vector<std::shared_ptr<ScriptVideoPlayer>> VideoPlayers(TheRoom&) override { return videos; }
  std::shared_ptr<ScriptAnimationPlayer> WebPPlayer(TheRoom&, const fw::Picture* p) override { return webp[p]; }
  std::shared_ptr<ScriptAnimationPlayer> GifPlayer(TheRoom&, const fw::Picture* p) override { return gif[p]; }
  std::shared_ptr<ScriptWebEmbed> WebEmbed(TheRoom&, DoorInfo& d) override { return embeds[&d]; }
  int64_t ExecuteScriptView(int64_t handle, const std::string& script) override {
    // The order of the tests matters: a script that contains both seekTo and playVideo counts as a
    // restart, because seekTo is looked for first. A script with none of the three words is
    // written as "?", which matches no expected line.
    j->add("page " + std::to_string(handle) + (script.find("pauseVideo") != std::string::npos     ? " pause"
                                               : script.find("seekTo") != std::string::npos     ? " restart"
                                               : script.find("playVideo") != std::string::npos ? " play"
                                                                                                : " ?"));
    return 0;
  }
  void Speak(const std::string& text, bool interrupt) override { j->add("speak " + text + (interrupt ? " !" : "")); }
};

class SoundTest : public HostTest {
protected:
  // Declared ahead of the recorders, which keep a bare pointer to it; members are destroyed in
  // reverse order, so it outlives the fixture's own references to them.
  Journal journal;
  std::shared_ptr<SoundRoutine> routine = std::make_shared<SoundRoutine>();
  std::shared_ptr<Media> media = std::make_shared<Media>();
  fw::FolderItem savedData;
  std::filesystem::path data;

  void SetUp() override {
    HostTest::SetUp();
    routine->j = media->j = &journal;
    ChatHooks::Install(routine);
    ScriptMediaHooks::Install(media);
    // The tests write media files under the support folder, so it is pointed at a folder of the
    // test's own, and the previous one is kept for TearDown to put back.
    savedData = Globals::App.UserSupport;
    data = FreshFolder("sound-values");
    Globals::App.UserSupport = fw::FolderItem(data.string());
    ClearCrashRing();
  }
  void TearDown() override {
    Globals::App.UserSupport = savedData;
    // The hooks are global and the recorders write into this fixture's journal, so they must be
    // taken out before the fixture goes.
    ScriptMediaHooks::Install(nullptr);
    ChatHooks::Install(nullptr);
    HostTest::TearDown();
  }
  // The media layers' journal, then what the room sent.
  std::string run(const std::string& script, bool roomKind = false) {
    // Runs the script as a cyborg's, or with roomKind as a room's, which some commands insist on.
    // Either way the result lists the media calls first and the sent lines after them, whatever
    // their order in time was; a script that speaks and then plays reads the other way round.
    journal.lines.clear();
    if (!roomKind) {
      const std::string sent = runScript(script);
      return Joined(journal.lines) + (journal.lines.empty() || sent.empty() ? "" : "|") + sent;
    }
    room->sent.clear();
    hooks->lines.clear();
    // As a spot's handler runs it.
    auto spot = addSpot(900, "ON SELECT { " + script + " }");
    kc().triggerHotspotEvent(*spot, "SELECT");
    // Takes the temporary spot away again so that later runs do not see it. This relies on the
    // spot being the last in the list, so a script run this way must not add spots itself.
    room->door.pop_back();
    std::vector<std::string> all = journal.lines;
    all.insert(all.end(), room->sent.begin(), room->sent.end());
    return Joined(all);
  }
  std::string errors() const { return errorText(); }
  // Four bytes are enough: the tests need a file that is found by its name, not one that can be
  // played.
  void file(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "RIFF";
  }
  // A spot showing a loaded picture in state 0.
  std::shared_ptr<DoorInfo> pictureSpot(int64_t id, int64_t picId, const std::string& name) {
    // A picture is added once per id. A later spot with the same picId shares the existing picture
    // and image, and the name passed for it is ignored.
    auto spot = addSpot(id, "");
    spot->stateInfos.push_back(std::make_shared<DoorStateInfo>(picId, 0, 0, false));
    bool known = false;
    for (auto& p : room->PICTURES) known = known || p->id == picId;
    if (!known) {
      auto pic = std::make_shared<PictureInfo>();
      pic->id = picId;
      pic->name = name;
      pic->image = fw::Picture::New(8, 8);
      room->PICTURES.push_back(pic);
    }
    return spot;
  }
  // The tests use the address of this image as the key under which a player is registered. An id
  // with no picture gives null.
  std::shared_ptr<fw::Picture> imageOf(int64_t picId) {
    for (auto& p : room->PICTURES)
      if (p->id == picId) return p->image;
    return nullptr;
  }
};

}  // namespace

TEST_F(SoundTest, RoomSoundsGoToTheRoomsSoundRoutineWithTheirFlags) {
  // The loop count 3 does not reach the sound routine, which is told just that the tune loops. A
  // number is taken as a name too: 7 SOUND plays "7". MIDISTOP goes to the media layer, yet stands
  // in its place between the plays.
  EXPECT_EQ(run("\"bell\" SOUND \"tune.mid\" MIDIPLAY 3 \"tune.mid\" MIDILOOP MIDISTOP 7 SOUND"),
            "play bell download|play tune.mid midi download|play tune.mid loop midi download|midi stop|play 7 download");
  EXPECT_EQ(errors(), "");
  EXPECT_EQ(run("\"x\" 3 MIDILOOP"), "play 3 loop midi download") << "a text count reads as its number";
  EXPECT_EQ(run("[1] \"tune\" MIDILOOP"), "");
  EXPECT_NE(errors().find("Expected IntegerToken element.  Got ArrayToken element instead."), std::string::npos);
  EXPECT_EQ(run("ISPLAYINGSOUND SAY"), "talk 0");
  media->playing = true;
  EXPECT_EQ(run("ISPLAYINGSOUND SAY"), "talk 1");
}

// A name of a megabyte is past every media name's bound: the commands that look a name up
// are charged its bytes only up to the bound, so the run has the steps to go on after the
// name's refusal, as after any refused name.
TEST_F(SoundTest, ANameFarPastItsBoundLeavesTheRunItsSteps) {
  // M starts as one character and is doubled while J runs from 0 to 19, which makes 2 to the power
  // 20, or 1048576 characters.
  const std::string megabyte = "\"m\" M = 0 J = { M M & M = J ++ } { J 20 < } WHILE ";
  for (const char* naming : {"M SOUND", "M MIDIPLAY", "2 M MIDILOOP", "M MEDIAPRELOAD", "M SOUNDOPEN POP"}) {
    const std::string out = run(megabyte + naming + " \"after\" SAY");
    // Only the end is compared, since a command may have journalled the huge name before it; the
    // failure message is cut to the last 200 characters for the same reason.
    EXPECT_TRUE(out.ends_with("talk after")) << naming << ": " << out.substr(out.size() > 200 ? out.size() - 200 : 0);
    EXPECT_EQ(errors(), "") << naming;
  }
}

TEST_F(SoundTest, SoundstopNotesWhatItSilencedAndSoundrestartGivesItBack) {
  auto on = std::make_shared<Video>(), off = std::make_shared<Video>();
  on->j = off->j = &journal;
  on->name = "on.webm";
  on->audio = true;
  off->name = "off.webm";
  // The null entry checks that the commands pass over a missing player and still reach the one
  // after it.
  media->videos = {on, nullptr, off};
  auto live = addSpot(1, ""), ownMuted = addSpot(2, ""), still = addSpot(3, "");
  live->webViewerActive = ownMuted->webViewerActive = true;
  auto e1 = std::make_shared<Embed>(), e2 = std::make_shared<Embed>();
  e1->j = e2->j = &journal;
  e2->muted = true;  // WEBMUTE'd before
  media->embeds[live.get()] = e1;
  media->embeds[ownMuted.get()] = e2;

  EXPECT_EQ(run("SOUNDRESTART"), "") << "nothing to give back yet";
  // off.webm was silent already, so it is not touched. Both embeds are muted, including the one
  // that its own setting had muted before.
  EXPECT_EQ(run("SOUNDSTOP"), "sound stop|on.webm audio off|embed mute|embed mute");
  // The embeds get back their own setting and not simply sound: the first is unmuted, while the
  // second, whose `muted` is true, is told to mute again.
  EXPECT_EQ(run("SOUNDRESTART"), "on.webm audio on|embed unmute|embed mute");
  // Twice SOUNDSTOP: the second finds the video silent and overwrites its note.
  run("SOUNDSTOP SOUNDSTOP");
  EXPECT_EQ(run("SOUNDRESTART"), "embed unmute|embed mute");
  // WEBUNMUTE in between clears the embed's note: SOUNDRESTART leaves it alone.
  run("SOUNDSTOP");
  e1->mutedBySoundStop = false;
  // The second embed alone still has a note to act on. on.webm was silent when this last SOUNDSTOP
  // came, so there was nothing to note for it.
  EXPECT_EQ(run("SOUNDRESTART"), "embed mute") << "the video stayed silent since the double stop";
  (void)still;
}

TEST_F(SoundTest, SoundValuesOpenFromTheMediaFoldersAndAnswerZero) {
  room->serverMedia = "pierchat";
  file(data / "Media" / "Sounds" / "bell 2.wav");
  // The same name lies in the common folder and in the server's own, whereas only.wav is in the
  // server's alone and so proves that this folder is searched as well.
  file(data / "Media" / "pierchat" / "Sounds" / "bell 2.wav");
  file(data / "Media" / "pierchat" / "Sounds" / "only.wav");
  file(data / "Media" / "Sounds" / "sub" / "deep.wav");
  // The literal is split before the 2 because a hex escape takes in every hex digit that follows:
  // \x96 and 2 written together would be read as one escape.
  file(data / "Media" / "Sounds" / "Caf\xC3\xA9 \xE2\x84\x96" "2 (\xD9\xA3).wav");
  struct Case {
    const char* script;
    const char* said;
  } cases[] = {
      {"\"bell 2.wav\" SOUNDOPEN SAY", "talk bell2wav"},
      {"\"only.wav\" SOUNDOPEN SAY", "talk onlywav"},
      {"\"sub/deep.wav\" SOUNDOPEN SAY", "talk deepwav"},
      // Letters and digits of every script stay; signs, blanks and stops go.
      {"\"Caf\xC3\xA9 \xE2\x84\x96" "2 (\xD9\xA3).wav\" SOUNDOPEN SAY", "talk Caf\xC3\xA9" "2\xD9\xA3" "wav"},
      {"\"none.wav\" SOUNDOPEN SAY", "talk 0"},
      {"\"\" SOUNDOPEN SAY \"../Sounds/bell 2.wav\" SOUNDOPEN SAY \"/etc/passwd\" SOUNDOPEN SAY", "talk 0|talk 0|talk 0"},
      {"\"only.wav\" SOUNDOPEN S DEF S SOUNDPLAY S SOUNDISPLAYING SAY S SOUNDGETPOSITION SAY S SOUNDLENGTH SAY",
       "talk 0|talk 0|talk 0"},
      {"\"only.wav\" SOUNDOPEN S DEF 15 S SOUNDSETVOLUME S SOUNDGETVOLUME SAY 2500 S SOUNDSEEK S SOUNDLOOP 5 S "
       "SOUNDPLAYFROM S SOUNDPAUSE S SOUNDGETPOSITION SAY",
       "talk 0|talk 0"},
  };
  // The values read back are 0 whatever was set: volume 15 reads as 0, and so does the position
  // after a seek to 2500. A name may lead into a subfolder, but one that climbs out with ".." or
  // starts at the root answers 0 like a missing file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(c.script), c.said);
    EXPECT_EQ(errors(), "");
  }
  // A value straight from SOUNDOPEN, held by the stack alone, lives until its command is done.
  const char* unstored[] = {
      "\"only.wav\" SOUNDOPEN SOUNDPLAY \"-\" SAY",
      "\"only.wav\" SOUNDOPEN SOUNDLOOP \"-\" SAY",
      "5 \"only.wav\" SOUNDOPEN SOUNDPLAYFROM \"-\" SAY",
      "\"only.wav\" SOUNDOPEN SOUNDPAUSE \"-\" SAY",
      "\"only.wav\" SOUNDOPEN SOUNDISPLAYING SAY",
      "2500 \"only.wav\" SOUNDOPEN SOUNDSEEK \"-\" SAY",
      "\"only.wav\" SOUNDOPEN SOUNDGETPOSITION SAY",
      "\"only.wav\" SOUNDOPEN SOUNDLENGTH SAY",
      "\"only.wav\" SOUNDOPEN SOUNDGETVOLUME SAY",
      "7 \"only.wav\" SOUNDOPEN SOUNDSETVOLUME \"-\" SAY",
  };
  for (const char* script : unstored) {
    SCOPED_TRACE(script);
    const std::string said = run(script);
    // Commands that answer leave a 0 for SAY. The others leave nothing, so their script says "-"
    // to show that the run went on past the command.
    EXPECT_TRUE(said == "talk 0" || said == "talk -") << said;
    EXPECT_EQ(errors(), "");
  }
  // The common folder wins; each value is its own object.
  run("\"bell 2.wav\" SOUNDOPEN A DEF \"bell 2.wav\" SOUNDOPEN B DEF A SOUNDPAUSE");
  EXPECT_EQ(errors(), "");
  // A sound that is not found opens as the integer 0, so the mistake surfaces at the next sound
  // command, as a wrong type.
  run("\"none.wav\" SOUNDOPEN SOUNDPLAY");
  EXPECT_NE(errors().find("SOUNDPLAYCommand:\nExpected SoundToken element.  Got IntegerToken element instead."), std::string::npos) << errors();
  run("\"only.wav\" SOUNDOPEN 2500 SOUNDSEEK");
  EXPECT_NE(errors().find("Got IntegerToken element instead."), std::string::npos) << "the sound must be on top";
}

TEST_F(SoundTest, SpeechPreloadAndTheMediaAddress) {
  // The mark "!" stands for interrupting. The number 1 alone asks for it; 0, 2, -1 and a text do
  // not.
  EXPECT_EQ(run("\"hello\" 1 TEXTSPEECH \"b\" 0 TEXTSPEECH \"c\" 2 TEXTSPEECH \"d\" -1 TEXTSPEECH \"e\" \"x\" TEXTSPEECH"),
            "speak hello !|speak b|speak c|speak d|speak e");
  EXPECT_EQ(run("\" clip.mp4 \" MEDIAPRELOAD"), "preload  clip.mp4 ") << "the name as written";
  EXPECT_EQ(run("\"a.png\" MEDIAPRELOAD", true), "preload a.png");
  room->serverhttp = "http://media.example/";
  EXPECT_EQ(run("MEDIAADDRESS SAY", true), "talk http://media.example/");
  // In a cyborg's script the command fails and the run ends there, so SAY sends nothing.
  EXPECT_EQ(run("MEDIAADDRESS SAY"), "");
  EXPECT_NE(errors().find("This function is for room scripting only and will not function in cyborgs."), std::string::npos);
  room->serverhttp.clear();
  // The brackets show that an empty address is still put on the stack as an empty text; without
  // them, an empty line could not be told from no answer.
  EXPECT_EQ(run("\"[\" MEDIAADDRESS & \"]\" & SAY", true), "talk []");
}

TEST_F(SoundTest, SpotCommandsActOnThePlayerOfTheShownPicture) {
  auto first = std::make_shared<Video>(), second = std::make_shared<Video>();
  first->j = second->j = &journal;
  // Both videos differ from the picture's name "CLIP.webm" in case alone, so both would match; the
  // expected lines show that the first in the list is the one used.
  first->name = "clip.webm";
  second->name = "CLIP.WEBM";
  auto webp = std::make_shared<Animation>(), gif = std::make_shared<Animation>();
  webp->j = gif->j = &journal;
  webp->kind = "webp";
  gif->kind = "gif";
  // Starts away from 0 so that "gif show 0" proves the restart set the frame back before the
  // display was updated.
  gif->currentFrame = 5;
  pictureSpot(1, 10, "CLIP.webm");
  pictureSpot(2, 11, "dance.webp");
  pictureSpot(3, 12, "wave.gif");
  pictureSpot(4, 13, "still.png");
  pictureSpot(5, 11, "dance.webp");  // the same picture as spot 2
  auto unloaded = pictureSpot(6, 14, "late.png");
  // The last picture is the one the line above added, so this must come before another new picture
  // is appended. Spot 6 then shows a picture whose image has not arrived.
  room->PICTURES.back()->image = nullptr;
  auto outOfRange = pictureSpot(7, 10, "CLIP.webm");
  // The spot has a single state, number 0, so state 3 points past its list and no picture is
  // shown.
  outOfRange->state = 3;
  media->videos = {nullptr, first, second};
  media->webp[imageOf(11).get()] = webp;
  media->gif[imageOf(12).get()] = gif;
  media->webp[imageOf(10).get()] = webp;  // a video of the picture's name comes first
  media->gif[imageOf(11).get()] = gif;    // and a WebP player before a GIF one

  struct Case {
    const char* script;
    const char* done;
  } cases[] = {
      {"1 SPOTPAUSE 1 SPOTPLAY 1 SPOTRESTART", "clip.webm pause|clip.webm resume|clip.webm timer|clip.webm frame 0|clip.webm resume|clip.webm timer"},
      {"2 SPOTPAUSE 5 SPOTPLAY 2 SPOTRESTART", "webp pause|webp resume|webp frame 0|webp resume"},
      {"3 SPOTPAUSE \"3\" SPOTPLAY 3 SPOTRESTART", "gif pause|gif resume|gif show 0|gif resume"},
      {"4 SPOTPAUSE 6 SPOTPAUSE 7 SPOTPAUSE 99 SPOTRESTART", ""},
  };
  // A restart takes each kind of player its own way: a video is set to frame 0, resumed and has
  // its timer refreshed; a WebP is set to frame 0 and resumed; a GIF has its current frame put to
  // 0 and its display updated before it resumes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(run(c.script), c.done);
    EXPECT_EQ(errors(), "");
  }
  EXPECT_EQ(run("[1] SPOTPAUSE"), "");
  EXPECT_NE(errors().find("Expected IntegerToken element.  Got ArrayToken element instead."), std::string::npos);
  (void)unloaded;
}

TEST_F(SoundTest, WebCommandsHandTheirPageScriptToTheSpotsWebViewAndNeverStopTheScript) {
  auto live = addSpot(1, ""), noView = addSpot(2, ""), plain = addSpot(3, "");
  live->webViewerActive = noView->webViewerActive = true;
  auto e = std::make_shared<Embed>(), none = std::make_shared<Embed>();
  e->j = none->j = &journal;
  e->handle = 6;
  // A handle of -1 stands for a spot whose web view does not exist, although the spot is marked as
  // having an active one.
  none->handle = -1;
  media->embeds[live.get()] = e;
  media->embeds[noView.get()] = none;
  // Spot 2 has no view, spot 3 is not a web spot and spot 99 does not exist: each is passed over
  // without a call and without stopping the commands around it.
  EXPECT_EQ(run("1 WEBPAUSE 1 WEBPLAY \"1\" WEBRESTART 2 WEBPAUSE 3 WEBPLAY 99 WEBRESTART"),
            "page 6 pause|page 6 play|page 6 restart");
  const std::string log = Globals::DumpCrashLog();
  for (const char* line : {"WEBPAUSE spot=1", "WEBPLAY spot=1", "WEBRESTART spot=1"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find("spot=2"), std::string::npos);
  // Emptied so that the log read below holds just what the next run adds.
  ClearCrashRing();
  // WEBPAUSE takes the block off the stack before it refuses it, so WEBPLAY finds the stack empty.
  // Both errors go to the crash log and not to the script's error text, and the script goes on to
  // say "on".
  EXPECT_EQ(run("{ 1 } WEBPAUSE WEBPLAY \"on\" SAY"), "talk on");
  EXPECT_EQ(errors(), "");
  const std::string errs = Globals::DumpCrashLog();
  EXPECT_NE(errs.find("WEBPAUSE error: Expected IntegerToken element.  Got ZirnTokenList element instead."), std::string::npos)
      << errs;
  EXPECT_NE(errs.find("WEBPLAY error: Cannot pop from an empty stack."), std::string::npos) << errs;
}
