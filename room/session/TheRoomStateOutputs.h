#pragma once
// What a room's scripts and its server may make this tab put out over time, each kind kept
// here and charged where the output is made: lines in the chat log, files in the server's
// media folders, web requests, favicon requests. The figures leave an ordinary room far
// below them (spots animated several times a second, an entry script setting up many
// spots, a chat script answering each line of a busy room, a few saved pictures, a fetched
// picture refreshed now and then); a script re-arming itself in a loop meets them at once.
// None of it ever refills on a room change: a script could otherwise hop rooms to refill.
#include <cstdint>
#include <string>
#include <vector>

#include "core/FoldedLines.h"
#include "core/OutputBudget.h"

struct TheRoomStateOutputs {
  // Lines scripts write to the chat log (LOGMSG, SHOWLOOSEPROPS): 20 a second with 200 at
  // once, enough for a loose-prop listing of a full room; the rest are folded into one line.
  static constexpr double kScriptLinesPerSecond = 20, kScriptLinesBurst = 200;
  // The server's pings each leave a line; a server pings about once a minute, so one every
  // 5 s with 5 at once shows every ping of a sound server. Each ping is answered regardless.
  static constexpr double kPingLinesPerSecond = 0.2, kPingLinesBurst = 5;
  // Bytes scripts write to the media folders: 16 MiB a minute, every byte of a rewritten
  // file counted; and 256 MiB added in all while the tab lasts, a rewritten file counting
  // its growth.
  static constexpr double kMediaBytesPerMinute = 16.0 * 1024 * 1024;
  static constexpr int64_t kMediaBytesInAll = int64_t(256) << 20;
  // Script web requests: 240 a minute with 120 at once (an entry script fetching its
  // pictures, a chat script asking once for each line of a busy room). A refused request's
  // HTTPERROR comes no faster than that budget refills, a few at once: a handler asking
  // again on HTTPERROR runs a few times a second, not at every turn of the loop.
  static constexpr double kWebRequestsPerMinute = 240, kWebRequestsBurst = 120;
  static constexpr double kWebRefusalsBurst = 4;
  // Sounds and speech the tab starts, whoever names them (another user's chat line, a finished
  // download, the scripts' SOUND, MIDIPLAY, MIDILOOP, TEXTSPEECH): 8 a second with 16 at once,
  // above a sound for each line of a busy room's chat and a game's few a second; each start
  // builds a media pipeline for some milliseconds. Past it a start is refused.
  static constexpr double kSoundStartsPerSecond = 8, kSoundStartsBurst = 16;
  // Media addresses whose favicon one connection asks for.
  static constexpr size_t kFaviconAddresses = 8;

  static std::string ScriptLinesFolded(int64_t n);
  static std::string PingLinesFolded(int64_t n);

  FoldedLines scriptLogLines { kScriptLinesPerSecond, kScriptLinesBurst, &ScriptLinesFolded };
  FoldedLines pingLines { kPingLinesPerSecond, kPingLinesBurst, &PingLinesFolded };
  OutputBudget scriptMediaBytes { kMediaBytesPerMinute / 60, kMediaBytesPerMinute };
  int64_t scriptMediaAdded { 0 };
  uint64_t scriptMediaRefusalNote { 0 };  // one log line for each burst of refusals
  OutputBudget scriptWebRequests { kWebRequestsPerMinute / 60, kWebRequestsBurst };
  uint64_t scriptWebRefusalNote { 0 }, scriptWebDropNote { 0 };
  OutputBudget scriptWebRefusals { kWebRequestsPerMinute / 60, kWebRefusalsBurst };
  OutputBudget soundStarts { kSoundStartsPerSecond, kSoundStartsBurst };
  uint64_t scriptSoundRefusalNote { 0 };
  // True while a start its caller has charged already (a script's) reaches the sound routine.
  bool soundStartCharged { false };
  // Emptied with the connection's first media address.
  std::vector<std::string> faviconAskedFor;
};
