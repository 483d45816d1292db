// The words the client knows, in the order the lookup tests them, each with its handler,
// and the dispatch with its common end.
#include <initializer_list>
#include <string_view>

#include "app/ChatCommandsSide.h"
#include "app/chatcommands/Handlers.h"
#include "core/PrefWatch.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"

namespace ChatCommands {

// A line becomes one handler call in three steps: SplitLine cuts it into word and rest, Lookup
// finds the word's handler in kRows, and Run builds the Command and calls the handler. The Command
// lives for that one line and holds the room by reference. The End a handler returns decides
// whether Run goes on to overwrite the chat input.
void Command::log(const std::string& text) const { room.logmsg(text); }
void Command::log(const std::string& text, fw::Color colour) const { room.logmsg(text, colour); }

// Returning Stop from here lets a handler write its gate as a single return, and Run then leaves
// the refused line in the chat input.
End Refuse(Command& c) {
  c.log(Strings::noprivs(), kBlue);
  return End::Stop;
}

// An idle word still counts as found, so Run clears the chat input without logging the
// unknown-command line.
End Idle(Command&) { return End::Common; }

namespace {

// Words must be entered in lowercase: SplitLine lowercases what was typed and Lookup compares
// exactly.
struct Row {
  // An initializer_list does not own its elements. It is sound here because kRows is
  // brace-initialised at namespace scope, which gives the backing arrays static lifetime; a Row
  // assigned from a temporary list would dangle.
  std::initializer_list<std::string_view> words;
  Handler run;
};

// Idle: the words that do nothing.
const Row kRows[] = {
    {{"reload"}, Reload},
    {{"catpids"}, CategoryIds},
    {{"rpic"}, RoomPicture},
    {{"susr", "op"}, OperatorRequest},
    {{"pktlog"}, PacketLog},
    {{"webptest"}, WebPTest},
    {{"webpmuxtest"}, WebPMuxTest},
    {{"emojis", "emotes"}, Emoticons},
    {{"kccheck"}, VersionCheck},
    {{"fixroomencoding"}, FixRoomEncoding},
    {{"address"}, Address},
    {{"dbg"}, Snapshot},
    {{"bagfolder"}, BagFolder},
    {{"name"}, Name},
    {{"pid"}, WornIds},
    {{"ping"}, Ping},
    {{"glass"}, Glass},
    {{"file"}, File},
    {{"darkmode"}, DarkMode},
    {{"bigprops"}, BigProps},
    {{"inputsize"}, InputSize},
    {{"doorsize"}, SpotSize},
    {{"doorshape"}, SpotShape},
    {{"discord"}, Discord},
    {{"discordtest"}, DiscordTest},
    {{"bdb"}, BetaDebugSwitch},
    {{"cvdb"}, DebugConsoleSwitch},
    {{"perf"}, Perf},
    {{"paintbench"}, PaintBench},
    {{"deco"}, Decoration},
    {{"decowindow"}, DecorationWindowCommand},
    {{"videotest"}, VideoTest},
    {{"videostop"}, VideoStop},
    {{"decoid"}, DecorationId},
    {{"offerdeco"}, OfferDecoration},
    {{"acceptdeco"}, AcceptDecoration},
    {{"websoft"}, WebSoft},
    {{"weblight"}, WebLight},
    {{"webcomp"}, WebComp},
    {{"webcache"}, WebCache},
    {{"tcfg"}, TranslatorStatus},
    {{"translate"}, TranslateText},
    {{"ton"}, TranslateOn},
    {{"toff"}, TranslateOff},
    {{"tlang"}, TranslateLanguage},
    {{"tcache"}, TranslationCache},
    {{"tbubble"}, TranslateBubbles},
    {{"whatismyip"}, WhatIsMyIP},
    {{"flushdns"}, FlushDNS},
    {{"st"}, Stats},
    {{"xt"}, Xt},
    {{"debug", "dump", "crash", "realcrash", "simoom", "crashtest", "cvdbicho", "betadebug"}, Idle},
    {{"restoredoor", "restoredoorid"}, RestoreSpot},
    {{"goto"}, GoTo},
    {{"song"}, Song},
    {{"gmsg"}, GlobalMessage},
    {{"rmsg"}, RoomMessage},
    {{"roomid"}, RoomId},
    {{"http"}, MediaAddress},
    {{"clean"}, Clean},
    {{"av"}, Wear},
    {{"superslide"}, SuperSlide},
    {{"copyroom"}, CopyRoom},
    {{"pasteroom"}, PasteRoom},
    {{"selectdoorindex"}, SelectSpotIndex},
    {{"selectdoorid"}, SelectSpotId},
    {{"searchscripts"}, SearchScripts},
    {{"deletedoorid"}, DeleteSpotId},
    {{"deletedoorindex"}, DeleteSpotIndex},
    {{"giphy"}, MediaSearch},
    {{"theme"}, ThemeSwitch},
};

}  // namespace

// The first match wins, so a word entered in two rows reaches the earlier one only. An unknown
// word gives nullptr, which Run tells apart from Idle.
Handler Lookup(const std::string& word) {
  if (word.empty()) return nullptr;
  for (const auto& row : kRows)
    for (auto w : row.words)
      if (w == word) return row.run;
  return nullptr;
}

Split SplitLine(const std::string& line) {
  Split s;
  // A lone "~", a line without "~" and "~ hello" all leave the word empty, and Lookup answers that
  // with nullptr.
  if (line.size() < 2 || line[0] != '~' || line[1] == ' ') return s;
  // Without a space find returns npos, which min brings down to the line's length. For "~deco off"
  // end is 5: the word is the 4 characters from index 1 and the rest starts at 6. For "~ping" end
  // equals the size and the rest stays empty. Only one space is dropped, so further blanks stay in
  // the rest.
  const size_t end = std::min(line.find(' ', 1), line.size());
  s.word = fw::String::Lowercase(std::string_view(line).substr(1, end - 1));
  if (end < line.size()) s.rest = line.substr(end + 1);
  return s;
}

void Run(TheRoom& room, const std::string& line, bool typed) {
  Split s = SplitLine(line);
  // The last member, pending, starts empty, so the common end clears the chat input unless the
  // handler fills it.
  Command c {room, std::move(s.word), std::move(s.rest), typed, {}};
  const Handler run = Lookup(c.word);
  // An unknown word counts as Common: a typed one is cleared from the input too, and the last line
  // of Run reports it.
  const End end = run ? run(c) : End::Common;
  // A command may change a setting an open window shows.
  if (run) PrefWatch::Changed();
  if (end == End::Stop) return;
  // A line a window sends leaves what the user is typing alone.
  if (typed)
    if (auto main = MainIfOpen())
      if (auto field = main->TextField2()) field->SetText(c.pending);
  if (!run) room.logmsg(Strings::invalidclientcommand(), kBlue);
}

}  // namespace ChatCommands
