/*
 * Turns a chat bar "~" line into an action on the room it is given. Run splits the line, sends
 * "xt", "videotest" and "videostop" to their own functions, and checks what is left against the
 * table of known words. Answers go back through the room's logmsg, and nothing is kept here
 * between calls. InstallChatCommands has to run before the chat bar can reach any of this.
 */
#include "app/ChatCommandsSide.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/Strings.h"
#include "mainwindow/chatbar/ChatBarServices.h"
#include "platform/base/String.h"
#include "platform/files/FolderItem.h"
#include "room/TheRoom.h"
#include "room/media/RoomMediaHooks.h"
#include "ui/themedlist/ThemedListTest.h"
#include "windows/bag/BagTest.h"

namespace ChatCommands {
namespace {

constexpr fw::Color kBlue = fw::Color::RGB(0, 0, 0xFF);
// Red marks a refused subcommand or a failed video; usage, results and the invalid command line
// are blue.
constexpr fw::Color kRed = fw::Color::RGB(0xCC, 0, 0);

// Every command word the client knows, in the order the lookup tests them. Words whose
// commands are not built yet are still recognised, so they never read as a typing error.
constexpr std::string_view kKnownWords[] {
    "reload", "catpids", "rpic", "susr", "op", "pktlog", "webptest", "webpmuxtest", "emojis",
    "emotes", "kccheck", "fixroomencoding", "address", "dbg", "bagfolder", "name", "pid", "ping",
    "glass", "file", "darkmode", "bigprops", "inputsize", "doorsize", "doorshape", "discord",
    "discordtest", "bdb", "cvdb", "perf", "paintbench", "deco", "decowindow", "videotest",
    "videostop", "decoid", "offerdeco", "acceptdeco", "websoft", "weblight", "webcomp",
    "webcache", "tcfg", "translate", "ton", "toff", "tlang", "tcache", "tbubble", "whatismyip",
    "flushdns", "st", "xt", "debug", "dump", "crash", "realcrash", "simoom", "crashtest",
    "cvdbicho", "betadebug", "restoredoor", "restoredoorid", "goto", "song", "gmsg", "rmsg",
    "roomid", "http", "clean", "av", "superslide", "copyroom", "pasteroom", "selectdoorindex",
    "selectdoorid", "searchscripts", "deletedoorid", "deletedoorindex", "giphy", "theme"};

// The "~xt" subcommands, each compared whole and exactly.
constexpr std::string_view kXtSubcommands[] {
    "", "font", "oom", "oomroom", "webmax", "loghide", "transflood", "transstuck", "propdepth",
    "glide", "pump", "peek", "hideload", "keepbg", "sharpfail", "crisproom", "directblit",
    "sharpzones", "title", "logskin", "bagtest", "listtest", "updatetest", "quitrebuild",
    "updatetest beta", "gifchanges", "gifstream", "gifpng", "fitlean", "compkeep", "paintnest",
    "propwrite", "propread", "propoom", "propquery", "flushtimer", "smiley", "postresp",
    "propaspng", "macroset", "propdecode", "videooom", "tabpaint", "macros", "propopen",
    "packetoob", "dialog", "hard", "reentry", "proptest"};

// The compare is exact, so the word must come lowercased, as SplitLine returns it.
bool IsKnownWord(const std::string& word) {
  return !word.empty() && std::ranges::find(kKnownWords, word) != std::end(kKnownWords);
}

void RunXt(TheRoom& room, const std::string& rest) {
  std::string sub = fw::String::Trim(fw::String::Lowercase(rest));
  // This subcommand may carry an argument, which a whole compare would refuse: "WebMax 300" is cut
  // to "webmax" here. "updatetest beta" needs no such step, as the table holds it with its blank.
  if (sub.rfind("webmax ", 0) == 0) sub = "webmax";
  if (std::ranges::find(kXtSubcommands, sub) == std::end(kXtSubcommands)) {
    room.logmsg("~xt: unknown subcommand. Run ~xt (no args) for the list.", kRed);
    return;
  }
  if (sub == "bagtest") {
    BagTest::OpenNew();
    room.logmsg("~xt bagtest: opened the PropGrid test window (read only).", kBlue);
  }
  if (sub == "listtest") {
    ThemedListTest::OpenNew();
    room.logmsg("~xt listtest: opened the ThemedList test window (600 made-up rows).", kBlue);
  }
}

// A video file by its full path becomes the room's background player, to try the bridge.
void RunVideoTest(TheRoom& room, const std::string& rest) {
  const std::string path = fw::String::Trim(rest);
  // The empty test comes first because path[0] is read next. The path keeps its case, since only
  // the command word was lowercased.
  if (path.empty() || path[0] != '/') {
    room.logmsg("Usage: ~videotest /full/path/to/video", kBlue);
    return;
  }
  auto& hooks = RoomMediaHooks::Current();
  // The hook may be unset, so it is tested before it is called.
  if (!hooks.VideoBridgeAvailable || !hooks.VideoBridgeAvailable()) {
    room.logmsg("~videotest: the video bridge is not available.", kRed);
    return;
  }
  const fw::FolderItem file(path);
  if (!file.Exists() || file.IsFolder()) {
    room.logmsg("~videotest: no such file: " + path, kRed);
    return;
  }
  if (!room.AttachVideoBG(file)) {
    room.logmsg("~videotest: the video bridge could not open " + file.Name() + ".", kRed);
    return;
  }
  // The player's size is read only here, after AttachVideoBG has succeeded.
  room.logmsg("~videotest: playing " + file.Name() + " (" + std::to_string(room.videoBGPlayer->Width()) + " x " +
                  std::to_string(room.videoBGPlayer->Height()) + ").",
              kBlue);
}

void RunVideoStop(TheRoom& room) {
  // The player goes before the repaint, so that PAINTROOM no longer finds it.
  room.videoBGPlayer.reset();
  room.PAINTROOM();
  room.logmsg("~videostop: the background video stopped.", kBlue);
}

}  // namespace

Split SplitLine(const std::string& line) {
  Split s;
  // The length test guards line[1]. A lone "~", or "~ hello", gives an empty word and an empty
  // rest.
  if (line.size() < 2 || line[0] != '~' || line[1] == ' ') return s;
  // Without a blank, find gives npos and min turns it into the line's length. For "~Goto 12 a" end
  // is 5, so the word is "goto" and the rest "12 a".
  const size_t end = std::min(line.find(' ', 1), line.size());
  s.word = fw::String::Lowercase(std::string_view(line).substr(1, end - 1));
  // Only one blank is dropped, so a second one stays at the front of the rest. When the blank ends
  // the line, end + 1 equals the size, which substr accepts and answers with an empty string.
  if (end < line.size()) s.rest = line.substr(end + 1);
  return s;
}

void Run(TheRoom& room, const std::string& line) {
  const Split s = SplitLine(line);
  if (s.word == "xt") {
    RunXt(room, s.rest);
    return;
  }
  if (s.word == "videotest") return RunVideoTest(room, s.rest);
  if (s.word == "videostop") return RunVideoStop(room);
  // A known word without a branch above passes silently; an empty word counts as unknown and gets
  // the message.
  if (!IsKnownWord(s.word)) room.logmsg(Strings::invalidclientcommand(), kBlue);
}

}  // namespace ChatCommands

void InstallChatCommands() {
  ChatBarServices::Current().ChatComs = [](TheRoom& room, const std::string& line) { ChatCommands::Run(room, line); };
}
