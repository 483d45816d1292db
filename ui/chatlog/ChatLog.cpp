// The chat log view: construction, clearing, trimming, following the newest line, and the
// line formats of chat and message lines.
#include "ui/chatlog/ChatLog.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "platform/base/String.h"
#include "platform/data/DateTime.h"
#include "platform/gui/Window.h"
#include "room/TheRoom.h"

namespace {
constexpr fw::Color kStampGrey = fw::Color::RGB(0xA0, 0xA0, 0xA0);
constexpr fw::Color kWhisperGreen = fw::Color::RGB(0x00, 0x96, 0x00);
constexpr fw::Color kGroupViolet = fw::Color::RGB(0x7B, 0x68, 0xEE);
constexpr const char* kGroupMarker = "[Group PM] ";
constexpr int64_t kGroupMarkerChars = 11;

std::string lineEnd() { return Globals::MyLineEnd.empty() ? std::string("\n") : Globals::MyLineEnd; }

uint8_t nameChannel(uint8_t c, bool dark) {
  if (dark) return uint8_t(std::min(255.0, std::floor(double(c) + (255.0 - double(c)) * 0.4)));
  return uint8_t(std::floor(double(c) / 1.6));
}
}  // namespace

bool& ChatLog::mLogEverOpened() {
  static bool opened = false;
  return opened;
}

ChatLog::ChatLog(bool onClassicWindow) : limit_(onClassicWindow) {
  SetReadOnly(true);
  SetMultiline(true);
  SetBackColor(fw::Color::RGB(255, 255, 255));
  SetTextColor(fw::Color::RGB(0, 0, 0));
}

void ChatLog::SetLogFont(const std::string& family, int64_t size) {
  if (size > 0) textSize_ = size;
  SetTextFont(family, double(textSize_));
}

void ChatLog::ClearLogPublic() {
  deleteremoved(-1);
  chatloglen = 0;
  maxpos = 0;
  SetText("");
}

void ChatLog::ScrollToEdge(bool toTop) {
  SetScrollPosition(toTop ? 0 : 999999);
  SkinCatchUp();
}

void ChatLog::deleteremoved(int64_t count) {
  if (count == -1) {
    URLstart.clear();
    URLlen.clear();
    return;
  }
  for (size_t i = URLstart.size(); i-- > 0;) {
    if (URLstart[i] < count) {
      URLstart.erase(URLstart.begin() + int64_t(i));
      URLlen.erase(URLlen.begin() + int64_t(i));
    } else {
      URLstart[i] -= count;
    }
  }
}

bool ChatLog::ShouldLog() {
  if (!limit_) return true;
  if (mLogEverOpened()) return true;
  if (fw::Window* w = TrueWindow(); w && w->Visible()) {
    mLogEverOpened() = true;
    return true;
  }
  return false;
}

void ChatLog::logchat(const std::string& name, fw::Color colour, const std::string& text, bool whisper) {
  if (!ShouldLog()) return;
  logthechat(name, colour, text, whisper);
  SkinCatchUp();
}

void ChatLog::logmsg(const std::string& text, fw::Color colour, bool bold) {
  if (!ShouldLog()) return;
  logthemsg(text, colour, bold);
  SkinCatchUp();
}

void ChatLog::insertRuns(const std::vector<Run>& runs) {
  std::vector<fw::TextRun> line;
  line.reserve(runs.size());
  for (const Run& r : runs) {
    fw::TextStyle style;
    style.color = fw::Color::RGB(r.colour.red, r.colour.green, r.colour.blue);
    style.size = double(r.size);
    style.bold = r.bold;
    style.italic = r.italic;
    style.underline = false;
    line.push_back({r.text, style});
  }
  AppendRuns(line);
}

ChatLog::Place ChatLog::beforeLine() {
  Place place;
  if (SelectionLength() != 0 && Visible()) {
    place.hadSelection = true;
    place.selStart = SelectionStart();
    place.selLength = SelectionLength();
    SetSelection(place.selStart, 0);
  }
  if ((limit_ || trim_) && chatloglen > kTrimAbove) {
    DeleteText(0, kTrimCut);
    deleteremoved(kTrimCut);
    SetSelection(0, 0);
    maxpos = 0;
    chatloglen = SelEnd();
  }
  if (Visible()) {
    place.p = ScrollPosition();
    if (place.p >= maxpos) maxpos = place.p;
    else place.follow = false;
  }
  return place;
}

void ChatLog::afterLine(const Place& place) {
  if (place.follow) {
    SetScrollPosition(999999);
    return;
  }
  SetScrollPosition(place.p);
  if (place.hadSelection) SetSelection(place.selStart, place.selLength);
}

std::string ChatLog::timeStamp() const { return "[" + fw::DateTime::Now().LongTime() + "]  "; }

void ChatLog::logthechat(const std::string& name, fw::Color colour, const std::string& text, bool whisper) {
  const std::string t0 = StringUtils::ChatBreakToSpace(text);
  const Place place = beforeLine();
  auto& hooks = ChatLogHooks::Current();
  const std::string t1 = Pref::chatLogEmoticons && hooks.ReplaceWithUnicode ? hooks.ReplaceWithUnicode(t0) : t0;
  bool marker = false;
  std::string t2 = t1;
  if (whisper && fw::String::InStr(t1, kGroupMarker) == 1) {
    marker = true;
    t2 = fw::String::Mid(t1, kGroupMarkerChars + 1);
  }
  const bool dark = IsDark();
  const fw::Color n = fw::Color::RGB(nameChannel(colour.red, dark), nameChannel(colour.green, dark),
                                     nameChannel(colour.blue, dark));
  // The group is the one of the room whose lines these are, not of the tab shown.
  const bool group = whisper && ownerRoom && ownerRoom->whisperIds.size() > 1;
  std::string r;
  fw::Color s;
  if (group) {
    r = "  [Group " + fw::String::Join(ownerRoom->whisperNames, ", ") + "] " + t2;
    s = kGroupViolet;
  } else if (whisper && marker) {
    r = "  [Group PM] " + t2;
    s = kGroupViolet;
  } else if (!whisper) {
    r = t1;
    s = defaultText();
  } else {
    r = t2;
    s = kWhisperGreen;
  }
  const int64_t ts = textSize_;
  std::string lead = lineEnd();
  std::vector<Run> runs;
  if (Pref::timestamp) {
    runs.push_back({lead + timeStamp(), kStampGrey, ts});
    lead.clear();
  }
  if (Pref::logstyle <= 1) {
    runs.push_back({lead + name, n, ts + 1, true, whisper});
    runs.push_back({r, s, ts, false, whisper});
  } else {
    runs.push_back({lead + name + t2, s, ts, false, whisper});
  }
  insertRuns(runs);
  chatloglen = SelEnd();
  // The text as inserted: a shortcode replaced before an address must not shift the link.
  scanforURL(t1);
  afterLine(place);
}

void ChatLog::logthemsg(const std::string& text, fw::Color colour, bool bold) {
  const std::string t0 = StringUtils::ChatBreakToSpace(text);
  const Place place = beforeLine();
  auto& hooks = ChatLogHooks::Current();
  const std::string t1 = Pref::chatLogEmoticons && hooks.ReplaceWithUnicode ? hooks.ReplaceWithUnicode(t0) : t0;
  std::string lead = lineEnd();
  std::vector<Run> runs;
  if (Pref::timestamp) {
    runs.push_back({lead + timeStamp(), kStampGrey, textSize_});
    lead.clear();
  }
  fw::Color c = colour;
  bool italic = false;
  if (SameRGB(colour, kWhisperGreen)) {
    italic = true;
  } else if (IsDark()) {
    if (SameRGB(colour, fw::Color::RGB(0, 0, 0xFF))) c = kDarkLink;
    else if (SameRGB(colour, fw::Color::RGB(0, 0, 0))) c = kDarkText;
  }
  runs.push_back({lead + t1, c, textSize_ - 1, bold, italic});
  insertRuns(runs);
  chatloglen = SelEnd();
  if (hyperLinks) scanforURL(t1);
  afterLine(place);
}

void ChatLog::Event_Open() {
  if (Pref::chatLogDark) ApplyDarkMode(true);
  fw::TextArea::Event_Open();
}
