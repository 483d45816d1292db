// Refusing a user's private messages: the server keeps the refusal, this side asks for it
// (a command whispered to the user concerned), keeps the server's state per user with its
// expiry on the monotonic clock, builds the user menu's submenu and writes the server's
// reports into the chat.
#include <algorithm>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/data/JSONItem.h"
#include "platform/gui/MenuItem.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/chat/ModerationBound.h"
#include "room/chat/TheRoomChatText.h"
#include "room/dispatch/JSONFields.h"

namespace {

// Keeps, for each user id, the time at which a refusal of private messages ends, and turns server
// reports about refusals into green chat lines. SetRejPriv stores or removes an entry as the
// server states it, and RejectsPrivately answers from those entries for the menu and the user
// badges. RejPrivSend only whispers the request and leaves the stored state alone, so the menu
// shows a change only once SetRejPriv has been called.
constexpr uint32_t kReportGreen = 0x2E7D32;
// Longer than any refusal a server gives; keeps a hostile "left" from meaning nonsense.
constexpr int64_t kMaxSecondsLeft = int64_t(100) * 366 * 24 * 3600;

using JSONFields::Integer;
using JSONFields::Text;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Filled(std::string text, const std::string& key, const std::string& value) {
  return fw::String::ReplaceAllB(text, key, value);
}

}  // namespace

// An expiry of 0 means the refusal has no end. A timed entry is removed by the first question
// asked at or after its expiry, so asking can change the map and no timer is needed here.
bool TheRoom::RejectsPrivately(int64_t userId) {
  if (!mRejPriv) return false;
  auto at = mRejPriv->find(userId);
  if (at == mRejPriv->end()) return false;
  const double expiry = at->second;
  if (expiry > 0 && ChatHooks::Get().Microseconds() >= expiry) {
    mRejPriv->erase(at);
    return false;
  }
  return true;
}

void TheRoom::SetRejPriv(int64_t userId, bool rejecting, int64_t secondsLeft) {
  if (userId == 0) return;
  if (!mRejPriv) mRejPriv.emplace();
  if (rejecting) {
    // The cap applies before the conversion to microseconds. 90 seconds left is stored as the
    // present clock value plus 90,000,000; zero or a negative number is stored as 0.0, the mark
    // for no end.
    const int64_t left = std::min(secondsLeft, kMaxSecondsLeft);
    // Room is made before the new entry goes in, with the sweep mark that belongs to this map
    // alone.
    ModerationBound::MakeRoom(*mRejPriv, mRejPrivSweepAt, userId, ModerationKeeper(userId));
    (*mRejPriv)[userId] = left <= 0 ? 0.0 : ChatHooks::Get().Microseconds() + double(left) * 1000000.0;
  } else {
    mRejPriv->erase(userId);
  }
  ChatHooks::Get().PunishChanged(*this);
}

std::shared_ptr<fw::MenuItem> TheRoom::RejPrivMenu(int64_t userId) {
  const bool rejecting = RejectsPrivately(userId);
  auto menu = fw::MenuItem::Create("rejpriv", Strings::rejPrivMenu());
  // A null tag makes the separator: the item is named "-" and gets no tag. The other items use
  // their tag as name too.
  auto add = [&](const std::string& caption, const char* tag) {
    auto item = fw::MenuItem::Create(tag ? tag : "-", caption);
    if (tag) item->SetTag(std::string(tag));
    menu->Append(item);
    return item;
  };
  add(Strings::rejPrivAlways(), "rejpriv|0")->SetChecked(rejecting);
  add(Strings::rejPriv15(), "rejpriv|15");
  add(Strings::rejPriv60(), "rejpriv|60");
  add(Strings::rejPriv1440(), "rejpriv|1440");
  add("-", nullptr);
  add(Strings::rejPrivAccept(), "rejpriv|off")->SetEnabled(rejecting);
  return menu;
}

// An empty argument or "0" sends the bare command; "15" sends "`rejectprivate 15" and "off" sends
// "`rejectprivate off". These are the forms that follow the bar in the menu's tags.
void TheRoom::RejPrivSend(int64_t userId, const std::string& argument) {
  std::string line = "`rejectprivate";
  if (!argument.empty() && argument != "0") line += " " + argument;
  sendWhisper(currentUserId, userId, line);
}

std::string TheRoom::RejPrivName(const std::string& hexName) {
  // A malformed name keeps the pairs before the first bad one.
  std::string bytes;
  // Two hex digits make one byte, so "416c" gives "Al". An odd last digit is ignored, and "41zz42"
  // stops after "A". The bytes are decoded only when all are collected, since one character may
  // span several pairs.
  for (size_t i = 0; i + 1 < hexName.size(); i += 2) {
    const int hi = HexDigit(hexName[i]), lo = HexDigit(hexName[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes += char(hi << 4 | lo);
  }
  return Pref::DefineUTF8(bytes, TheRoomChatText::Encoding(serverTextEncoding));
}

// The kind in "say" picks the wording, and a kind not listed here writes nothing. Names arrive as
// hex and go through RejPrivName before they are shown.
void TheRoom::RejPrivSayLog(const fw::JSONItem& report) {
  const fw::Color green = TheRoomChatText::RGB(kReportGreen);
  const std::string name = RejPrivName(Text(report, "who"));
  const int64_t min = Integer(report, "min");
  const std::string kind = Text(report, "say");
  auto say = [&](const std::string& line) { logmsg(line, green); };
  if (fw::String::Equals(kind, "added")) {
    // The minutes go in before the name: were the name first, a user called "%2" would have the
    // name replaced by the number. The list entries below keep the same order.
    if (min > 0) say(Filled(Filled(Strings::rejPrivSayAdded(), "%2", std::to_string(min)), "%1", name));
    else say(Filled(Strings::rejPrivSayAddedAlways(), "%1", name));
  } else if (fw::String::Equals(kind, "accepted")) {
    say(Filled(Strings::rejPrivSayAccepted(), "%1", name));
  } else if (fw::String::Equals(kind, "notrejecting")) {
    say(Filled(Strings::rejPrivSayNot(), "%1", name));
  } else if (fw::String::Equals(kind, "all")) {
    say(Integer(report, "on") != 0 ? Strings::rejPrivSayAllOn() : Strings::rejPrivSayAllOff());
  } else if (fw::String::Equals(kind, "list")) {
    say(Integer(report, "all") != 0 ? Strings::rejPrivSayAllOn() : Strings::rejPrivSayAllOff());
    std::optional<fw::JSONItem> people;
    // A missing or null "people" counts as an empty list, while any other type than an array
    // throws. By then the line about refusing everyone has already been written.
    if (report.HasName("people") && report.TypeOf("people") != fw::JSONItem::Type::Null) {
      if (report.TypeOf("people") != fw::JSONItem::Type::Array)
        throw fw::TypeMismatchException("rejpriv report: \"people\" is not an array");
      people = report.Child("people");
    }
    const int64_t more = std::max<int64_t>(Integer(report, "more"), 0);
    // "more" counts people the report does not name, so three entries with "more" 2 give a heading
    // of 5 and a closing line for the 2. A negative "more" counts as 0.
    const int64_t total = more + (people ? people->Count() : 0);
    if (total == 0) {
      say(Strings::rejPrivSayListNone());
      return;
    }
    say(Filled(Strings::rejPrivSayListHead(), "%1", std::to_string(total)));
    for (int64_t i = 0; people && i < people->Count(); ++i) {
      const auto t = people->TypeAt(i);
      if (t == fw::JSONItem::Type::Null) continue;
      if (t != fw::JSONItem::Type::Object)
        throw fw::TypeMismatchException("rejpriv report: an entry of \"people\" is not an object");
      const fw::JSONItem person = people->ChildAt(i);
      const std::string n = RejPrivName(Text(person, "who"));
      const int64_t m = Integer(person, "min");
      // Zero or negative minutes select the wording without a time, as in the "added" report.
      if (m > 0) say("    " + Filled(Filled(Strings::rejPrivSayListLeft(), "%2", std::to_string(m)), "%1", n));
      else say("    " + Filled(Strings::rejPrivSayListAlways(), "%1", n));
    }
    if (more > 0) say("    " + Filled(Strings::rejPrivSayListMore(), "%1", std::to_string(more)));
  }
}
