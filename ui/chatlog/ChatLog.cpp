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
  // Every log view sits flush in its window or pane: no sunken frame line round it.
  SetHasBorder(false);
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

void ChatLog::addRuns(const std::vector<Run>& runs, std::vector<fw::TextRun>& line) {
  for (const Run& r : runs) {
    fw::TextStyle style;
    style.color = fw::Color::RGB(r.colour.red, r.colour.green, r.colour.blue);
    style.size = double(r.size);
    style.bold = r.bold;
    style.italic = r.italic;
    style.underline = r.underline;
    line.push_back({r.text, style});
  }
}

void ChatLog::appendLine(Line line) {
  pending_.push_back(std::move(line));
  // A flood of one read then costs one insertion, one link pass and one scroll.
  if (ownerRoom && ownerRoom->ReceivingMessages()) return;
  FlushPendingLines();
}

void ChatLog::FlushPendingLines() {
  if (pending_.empty()) return;
  std::vector<Line> lines = std::move(pending_);
  pending_.clear();
  std::vector<int64_t> chars;
  chars.reserve(lines.size());
  for (const Line& l : lines) {
    int64_t n = 0;
    for (const Run& r : l.runs) n += fw::String::Len(r.text);
    chars.push_back(n);
  }
  // The trim a view on the classic window makes before each line, run over the lengths:
  // what it would cut off the front by the last line. Text of the batch that falls in the
  // cut is never inserted, so a flood costs what the log keeps, not what it was sent.
  int64_t length = chatloglen, cut = 0;
  const int64_t above = TrimmedAbove(), cutBy = limit_ ? kTrimCut : above / 2;
  for (const int64_t n : chars) {
    if (above > 0 && length > above) {
      length -= cutBy;
      cut += cutBy;
    }
    length += n;
  }
  const Place place = beforeLine(std::min(cut, SelEnd()));
  int64_t skip = std::max<int64_t>(0, cut - place.cut);
  size_t first = 0;
  while (first < lines.size() && skip >= chars[first]) skip -= chars[first++];
  if (skip > 0) {
    // The first line kept loses its head, as the character-counted trim cuts it.
    for (Run& r : lines[first].runs) {
      const int64_t take = std::min(skip, fw::String::Len(r.text));
      r.text = fw::String::Mid(r.text, take + 1);
      skip -= take;
      chars[first] -= take;
    }
  }
  // A link within its own line goes in with the line's runs; styling it afterwards would
  // search the view's tags for each one.
  std::vector<std::vector<Link>> links(lines.size());
  std::vector<std::vector<bool>> inRuns(lines.size());
  for (size_t i = first; i < lines.size(); ++i) {
    if (!lines[i].scan) continue;
    links[i] = linksIn(lines[i].scanText);
    const int64_t lead = chars[i] - fw::String::Len(lines[i].scanText);
    for (const Link& l : links[i]) {
      const int64_t a = lead + l.start, b = a + l.chars;
      inRuns[i].push_back(a >= 0 && b <= chars[i]);
      if (inRuns[i].back()) styleLinkRuns(lines[i].runs, a, b);
    }
  }
  std::vector<fw::TextRun> all;
  for (size_t i = first; i < lines.size(); ++i) addRuns(lines[i].runs, all);
  int64_t end = SelEnd();
  AppendRuns(all);
  bool scanned = false;
  for (size_t i = first; i < lines.size(); ++i) {
    end += chars[i];
    chatloglen = i + 1 == lines.size() ? SelEnd() : end;
    if (!lines[i].scan) continue;
    const int64_t textChars = fw::String::Len(lines[i].scanText);
    for (size_t k = 0; k < links[i].size(); ++k)
      recordLink(chatloglen - textChars + links[i][k].start, links[i][k].chars, inRuns[i][k]);
    scanned = true;
  }
  chatloglen = SelEnd();
  if (scanned) caretToEnd();
  afterLine(place);
}

ChatLog::Place ChatLog::beforeLine(int64_t cut) {
  Place place;
  if (SelectionLength() != 0 && Visible()) {
    place.hadSelection = true;
    place.selStart = SelectionStart();
    place.selLength = SelectionLength();
    SetSelection(place.selStart, 0);
  }
  if (cut > 0) {
    // The caret stays where it was (GTK moves one inside the cut to its start): placing it
    // would lay out the new first line at once, a long one costing its whole shaping.
    DeleteText(0, cut);
    deleteremoved(cut);
    maxpos = 0;
    chatloglen = SelEnd();
    place.cut = cut;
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
  auto& hooks = ChatLogHooks::Current();
  const std::string t1 = Pref::chatLogEmoticons && hooks.ReplaceWithUnicode ? hooks.ReplaceWithUnicode(t0) : t0;
  bool marker = false;
  std::string t2 = t1;
  if (whisper) {
    // The room's lines come after the style's separator (a line end, or a colon and
    // blanks): the marker is looked for after it, and the separator kept.
    int64_t lead = 0;
    if (!t1.empty() && t1[0] == '\n') lead = 1;
    else if (!t1.empty() && t1[0] == ':') lead = int64_t(t1.find_first_not_of(' ', 1) == std::string::npos ? t1.size() : t1.find_first_not_of(' ', 1));
    const std::string rest = t1.substr(size_t(lead));
    if (fw::String::InStr(rest, kGroupMarker) == 1) {
      marker = true;
      t2 = t1.substr(0, size_t(lead)) + fw::String::Mid(rest, kGroupMarkerChars + 1);
    }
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
  // The text as inserted: a shortcode replaced before an address must not shift the link.
  appendLine({std::move(runs), t1, true});
}

void ChatLog::logthemsg(const std::string& text, fw::Color colour, bool bold) {
  const std::string t0 = StringUtils::ChatBreakToSpace(text);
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
  appendLine({std::move(runs), t1, hyperLinks});
}

void ChatLog::Event_Open() {
  if (Pref::chatLogDark) ApplyDarkMode(true);
  fw::TextArea::Event_Open();
}
