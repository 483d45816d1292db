// System lines of the tab's chat and the daily HTML archive of each server and tab slot.
// The archive is written line by line and flushed at once; it stays open between lines.
// A failed open, write or flush never reaches the caller: chat must go on on a full disk.
#include <cmath>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/chat/TheRoomChatText.h"
#include "room/media/MediaFolders.h"
#include "room/session/SessionHooks.h"

using TheRoomChatText::RGB;
using TheRoomChatText::SameRGB;

namespace {

constexpr uint32_t kBlue = 0x0000FF;
constexpr size_t kMaxFileNameBytes = 255;

// "<" and ">" made harmless; the archive viewer shows everything else as it came.
std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// The dark look of the classic view shows the darkest system colours lighter.
fw::Color ShownColour(fw::Color colour, fw::Color background) {
  if (!SameRGB(background, 0x0D1117)) return colour;
  if (SameRGB(colour, 0x000000)) return RGB(0xC9D1D9);
  if (SameRGB(colour, 0x333333)) return RGB(0xCCCCCC);
  if (SameRGB(colour, 0x0066CC)) return RGB(0x66BBFF);
  return colour;
}

}  // namespace

void TheRoom::logmsg(const std::string& text) { logmsg(text, fw::Color()); }

void TheRoom::RefuseOnce(const std::string& bound) {
  SayOnceAVisit(bound, "Refused in this room: " + bound + ".", RGB(0xCC0000));
}

bool TheRoom::RefusedMediaName(const std::string& name, const std::string& kind) {
  const std::string refusal = MediaFolders::NameRefusal(name, kind);
  if (!refusal.empty()) RefuseOnce(refusal);
  return !refusal.empty();
}

void TheRoom::SayOnceAVisit(const std::string& key, const std::string& line, fw::Color colour) {
  if (mRefusalsVisit != roomVisit) {
    mRefusalsSaid.clear();
    mRefusalsVisit = roomVisit;
  }
  if (mRefusalsSaid.insert(key).second) logmsg(line, colour);
}

void TheRoom::logmsg(const std::string& text, fw::Color colour) {
  auto& chat = ChatHooks::Get();
  if (Pref::logtofile) LogToFile("", 0, colour, text, false);
  Globals::AppendCrashLog("ROOM", text);
  if (chat.HasClassicLog(*this))
    chat.ClassicLogmsg(*this, text, ShownColour(colour, chat.ClassicLogBackground(*this)), false);
  chat.AppendRealMessage(*this, text, colour);
  // Each notice once, after the line that brought it out.
  if (!Globals::pendingAutoCleanMsg.empty()) {
    const std::string notice = std::exchange(Globals::pendingAutoCleanMsg, std::string());
    logmsg(notice, RGB(0x0000FF));
  }
  if (!Globals::pendingBagBackupMsg.empty()) {
    const std::string notice = std::exchange(Globals::pendingBagBackupMsg, std::string());
    logmsg(notice, RGB(0xFF8800));
  }
}

void TheRoom::logmsg(const std::string& text, fw::Color colour, bool bold) {
  auto& chat = ChatHooks::Get();
  if (Pref::logtofile) LogToFile("", 0, colour, text, false);
  if (chat.HasClassicLog(*this))
    chat.ClassicLogmsg(*this, text, ShownColour(colour, chat.ClassicLogBackground(*this)), bold);
  chat.AppendRealMessage(*this, text, colour);
}

void TheRoom::logmsgNoHTMLMirror(const std::string& text, fw::Color colour) {
  auto& chat = ChatHooks::Get();
  if (Pref::logtofile) LogToFile("", 0, colour, text, false);
  if (chat.HasClassicLog(*this))
    chat.ClassicLogmsg(*this, text, ShownColour(colour, chat.ClassicLogBackground(*this)), false);
}

void TheRoom::logmsgViewsOnly(const std::string& text, fw::Color colour) {
  auto& chat = ChatHooks::Get();
  if (chat.HasClassicLog(*this)) chat.ClassicLogmsg(*this, text, colour, false);
  chat.AppendRealMessage(*this, text, colour);
}

void TheRoom::logLine(const std::string& text, uint32_t colour) { logmsg(text, RGB(colour)); }

std::string TheRoom::LogSafeMediaName() {
  std::string out;
  out.reserve(serverMedia.size());
  for (char c : serverMedia) {
    const auto b = static_cast<uint8_t>(c);
    if (b == '/' || b < 32) out += StringUtils::Uint8toHex(b);
    else out += c;
  }
  return out;
}

std::string TheRoom::LogFileName(int64_t slot, const fw::DateTime& date) {
  std::string suffix;
  if (slot >= 2) suffix = " " + std::to_string(slot) + "tab";
  suffix += " - " + std::to_string(date.Month()) + "-" + std::to_string(date.Day()) + "-" +
            std::to_string(date.Year()) + ".html";
  // A long server name must still give a name the file system takes.
  return fw::CutUTF8(LogSafeMediaName(), kMaxFileNameBytes - std::min(suffix.size(), kMaxFileNameBytes)) + suffix;
}

bool TheRoom::LogSlotTaken(int64_t slot, const std::string& safeName) {
  for (TheRoom* other : SessionHooks::Get<SessionHooks::Tabs>().Rooms()) {
    if (!other || other == this) continue;
    if (other->logSlot == slot && !other->servername.empty() && fw::String::Equals(other->logSlotKeldar, safeName))
      return true;
  }
  return false;
}

void TheRoom::EnsureLogSlot() {
  if (logSlot < 0) return;
  const std::string safe = LogSafeMediaName();
  // The same server written in other letters keeps its slot and its open file.
  if (logSlot >= 1 && fw::String::Equals(logSlotKeldar, safe) && !LogSlotTaken(logSlot, safe)) return;
  if (logstream) {
    LogtoFileClose();
    logstreamDayLogStarted = -1;
  }
  logSlot = 0;
  logSlotKeldar.clear();
  const int64_t tabs = static_cast<int64_t>(SessionHooks::Get<SessionHooks::Tabs>().Rooms().size());
  int64_t chosen = 1;
  for (int64_t i = 1; i <= tabs + 1; ++i) {
    if (!LogSlotTaken(i, safe)) {
      chosen = i;
      break;
    }
  }
  logSlot = chosen;
  logSlotKeldar = safe;
}

void TheRoom::LogtoFileClose() {
  if (!logstream) return;
  try {
    logstream->Close();
  } catch (const fw::IOException&) {
    // The lines written so far are all the archive can keep.
  }
  logstream.reset();
}

namespace {

std::string LineFor(const std::string& prefix, const std::string& name, uint8_t colourClass, fw::Color colour,
                    const std::string& text, bool whisper) {
  std::string line = prefix;
  const std::string body = Escaped(StringUtils::ChatBreakToSpace(text));
  if (!name.empty()) {
    const char* k = whisper ? "2" : "1";
    line += std::string("<h") + k + "><span class=c" + std::to_string(colourClass) + ">" + Escaped(name) +
            ": </span></h" + k + ">";
    line += whisper ? "<span class=t1>" + body + "</span><br>" : body + "<br>";
  } else if ((colour.ToInteger() & 0xFFFFFF) != 0) {
    line += "<font color=" + StringUtils::Uint8toHex(colour.red) + StringUtils::Uint8toHex(colour.green) +
            StringUtils::Uint8toHex(colour.blue) + ">" + body + "</font><br>";
  } else {
    line += body + "<br>";
  }
  line += '\n';
  return line;
}

}  // namespace

void TheRoom::LogToFile(const std::string& name, uint8_t colourClass, fw::Color colour, const std::string& text,
                        bool whisper) {
  if (!Pref::logtofile || servername.empty()) return;
  auto& chat = ChatHooks::Get();
  const fw::DateTime now = chat.Now();
  const int64_t day = now.DayOfYear();
  if (day != logstreamDayLogStarted) {
    if (logstream) LogtoFileClose();
    fw::FolderItem folder = chat.ChatLogsFolder();
    if (!folder) return;
    if (!folder.Exists()) {
      folder.CreateFolder();
      if (Globals::FolderItemCreateError(folder)) {
        logstreamDayLogStarted = day;
        return;
      }
    }
    EnsureLogSlot();
    if (logSlot < 1) return;
    // The notices about the archive itself go to the views, never into the archive.
    int64_t i = logSlot;
    for (int attempts = 0; attempts < 8; ++attempts) {
      const fw::FolderItem file = folder.Child(LogFileName(i, now));
      if (!file) return;
      try {
        if (file.Exists()) {
          logstream = fw::BinaryStream::Open(file, true);
          logmsgViewsOnly(Strings::continuingchatlogtofile() + ": " + file.Name(), RGB(kBlue));
          logstream->SetPosition(logstream->Length());
        } else {
          auto created = fw::BinaryStream::Create(file, false);
          logmsgViewsOnly(Strings::creatingchatlog() + ": " + file.Name(), RGB(kBlue));
          created->Write(Globals::LogToFileCSS(servername, now.LongDate()));
          created->Flush();
          logstream = created;
        }
      } catch (const fw::IOException&) {
        logstream.reset();
      }
      if (logstream) break;
      do ++i;
      while (LogSlotTaken(i, logSlotKeldar));
    }
    logstreamDayLogStarted = day;
    if (!logstream) {
      logmsgViewsOnly(Strings::logfileinuse(), fw::Color());
      return;
    }
    logSlot = i;
    logstreamWriteFailed = false;
  } else if (!logstream) {
    return;
  }
  try {
    // Formatting the time is most of a line's cost; lines of one second share it.
    const double second = std::floor(now.SecondsFrom1970());
    if (second != logTimeSecond) {
      logTimeSecond = second;
      logTimePrefix = "<span class=t2>[" + now.LongTime() + "]  </span>";
    }
    logstream->Write(LineFor(logTimePrefix, name, colourClass, colour, text, whisper));
    logstream->Flush();
  } catch (const fw::IOException& e) {
    // Most likely a full disk: stop archiving until the next day or connection, say so once.
    LogtoFileClose();
    if (!logstreamWriteFailed) {
      logstreamWriteFailed = true;
      Globals::DebugLogCat(Globals::UI, "[LOG] chat archive write failed (" + std::to_string(e.ErrorNumber()) +
                                            "), archiving stopped for today", RGB(0xFF8000));
    }
  }
}
