// The one entry of every chat line a tab shows. Member lines go to the archive, the classic
// and the HTML chat log and the translator, raise INCHAT and end in a bubble; whispers
// from the server and server messages take their own roads (SERVERMSG, pages, the room
// password hint). The bubble's style prefixes are parsed off last.
#include <cctype>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/chat/ChatHooks.h"
#include "room/chat/TheRoomChatText.h"
#include "room/model/RoomModelHooks.h"
#include "room/session/SessionHooks.h"

using TheRoomChatText::RGB;

namespace {

constexpr char kPasswordHint[] = "That room has a password.  Use 'password <text> to go there";
constexpr int64_t kMaxBubbleCoordinate = 32767;

bool StartsWith(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSoundNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
}

// An optional minus and digits from p; the end, or p when there is no number.
size_t NumberEnd(const std::string& t, size_t p) {
  size_t q = p < t.size() && t[p] == '-' ? p + 1 : p;
  const size_t digits = q;
  while (q < t.size() && IsDigit(t[q])) ++q;
  return q == digits ? p : q;
}

// The number's value, held to what a bubble position can be.
int64_t Coordinate(std::string_view number) {
  const bool negative = !number.empty() && number[0] == '-';
  int64_t v = 0;
  for (char c : number)
    if (IsDigit(c)) v = std::min<int64_t>(v * 10 + (c - '0'), kMaxBubbleCoordinate);
  return negative ? -v : v;
}

// "@x,y" right after the "@": two numbers apart by blanks or commas, blanks after each.
// Digits run together split before their last digit, as a greedy pattern would. The
// length taken, 0 without a position.
size_t BubblePosition(const std::string& t, size_t i, int64_t& x, int64_t& y) {
  const size_t e1 = NumberEnd(t, i);
  if (e1 == i) return 0;
  size_t s = e1;
  while (s < t.size() && (IsBlank(t[s]) || t[s] == ',')) ++s;
  size_t e2 = NumberEnd(t, s);
  size_t firstEnd = e1, secondStart = s;
  if (e2 == s) {
    const size_t firstDigit = t[i] == '-' ? i + 1 : i;
    if (e1 - firstDigit < 2) return 0;
    firstEnd = e1 - 1;
    secondStart = e1 - 1;
    e2 = e1;
  }
  size_t end = e2;
  while (end < t.size() && IsBlank(t[end])) ++end;
  x = Coordinate(std::string_view(t).substr(i, firstEnd - i));
  y = Coordinate(std::string_view(t).substr(secondStart, e2 - secondStart));
  return end - i;
}

}  // namespace

bool TheRoom::ServerLineWorthTranslating(const std::string& line) {
  const std::string t = fw::String::Trim(line);
  for (const char* prefix : {"Page from ", "Owner Page from ", "Room Page from ", "RPage from "}) {
    if (fw::String::InStr(t, prefix) != 1) continue;
    const std::string rest = fw::String::Mid(t, fw::String::Len(prefix) + 1);
    for (const char* nobody : {"system", "authenticator", "gatekeeper"})
      if (fw::String::InStr(rest, nobody) == 1) return false;
    return true;
  }
  return false;
}

void TheRoom::CHAT(const std::shared_ptr<UserInfo>& user, const std::string& text, bool isWhisper, bool isLocal) {
  auto& chat = ChatHooks::Get();
  auto& tabs = SessionHooks::Get<SessionHooks::Tabs>();
  const auto encoding = TheRoomChatText::Encoding(serverTextEncoding);
  std::string shown = isLocal ? text : Pref::DefineChatUTF8(text, encoding);
  std::string script = StringUtils::ChatBreakToSpace(isLocal ? text : Pref::DefineUTF8(text, encoding));

  // The server echoes a group whisper to each target; the sender has shown it once already.
  if (isWhisper && user && user->userid == currentUserId && mGroupWhisperSkip > 0) {
    --mGroupWhisperSkip;
    return;
  }
  const bool translating = Pref::translateEnabled && chat.TranslatorIsReady();

  if (user) {
    if (!shown.empty()) {
      std::string separator = "\n";
      if (Pref::logstyle > 0) {
        separator = ":" + std::string(size_t(std::max<int64_t>(17 - fw::String::Len(user->name), 0)), ' ');
        if (separator == ":") separator = ": ";
      }
      if (user != currentUser && !tabs.IsCurrentRoom(*this)) tabs.ChangeTabStatus(*this, isWhisper ? 6 : 2);
      if (Pref::logtofile) LogToFile(user->name, uint8_t(user->facecolor + 1), fw::Color(), shown, isWhisper);
      // A face colour the table lacks takes the first entry.
      const fw::Color colour = Globals::bubblecolors[user->facecolor < 16 ? user->facecolor : 0];
      if (chat.HasClassicLog(*this)) chat.ClassicLogchat(*this, user->name, colour, separator + shown, isWhisper);
      chat.AppendRealChat(*this, user->name, shown, isWhisper, colour);
      if (translating && user != currentUser)
        chat.Translate(shown, "auto", chat.ResolveTargetLang(), "chatlog", *this, isWhisper,
                       Kaddy + ":" + std::to_string(Kport) + "#" + std::to_string(user->userid) + "#" + user->name);
    }
    // The handlers see the script copy; what they hand back does not change a member's
    // line, which the logs have shown already.
    runscriptINCHAT(script, user->userid, isWhisper);
    chatBubble(shown, user, isWhisper, isWhisper ? 1 : 0);
    return;
  }

  if (isWhisper) {
    logmsg(shown, RGB(0x009600));
    if (translating && ServerLineWorthTranslating(shown))
      chat.Translate(shown, "auto", chat.ResolveTargetLang(), "chatlog", *this, true, "");
    runscriptINCHAT(shown, 0, true);
    if (!tabs.IsCurrentRoom(*this)) tabs.ChangeTabStatus(*this, 6);
    if (!Globals::AppActive) SessionHooks::Get<SessionHooks::Sounds>().PlayInternalSound("Whispered");
    chatBubble(shown, nullptr, true, 3);
    return;
  }

  std::string logged = shown;
  if (!isLocal && serverHasEntryPasswords && fw::String::Equals(shown, kPasswordHint)) {
    AskRoomPassword();
    return;
  }
  if (!isLocal) {
    chatstr = shown;
    if (auto& run = RoomModelHooks::Current().triggerHotspotEvents) run(*this, "SERVERMSG");
    runscriptCyborg("SERVERMSG");
    shown = chatstr;
    if (shown == std::string(1, '\0')) return;
  }
  const bool isPage = StartsWith(shown, "Page from ");
  if (isPage && !tabs.IsCurrentRoom(*this)) tabs.ChangeTabStatus(*this, 5);
  const bool sysPage =
      (Pref::blocknewroompages || Pref::silentservermessages) && StartsWith(logged, "Page from System: ");
  if (Pref::blocknewroompages && sysPage && logged.find(" created a new room ", 18) != std::string::npos) return;
  if (fw::String::InStr(logged, "has played:") > 0) logged = Pref::DecodeVideoTitleEntities(logged);
  if (fw::String::InStr(shown, "has played:") > 0) shown = Pref::DecodeVideoTitleEntities(shown);
  logmsg("*** " + logged, RGB(0xFF0000));
  if (translating && ServerLineWorthTranslating(logged))
    chat.Translate(logged, "auto", chat.ResolveTargetLang(), "chatlog", *this, false, "");
  if (Pref::silentservermessages && sysPage) return;
  if (Pref::silentpages && isPage) return;
  chatBubble(shown, nullptr, false, 2);
}

void TheRoom::chatBubble(std::string text, const std::shared_ptr<UserInfo>& user, bool isWhisper, int64_t kind) {
  auto& chat = ChatHooks::Get();
  int64_t x = -1, y = -1, style = 0;
  size_t i = 0;
  if (!chat.IsWholeEmoticon(text)) {
    while (i < text.size()) {
      const char c = text[i];
      if (c == '!') {
        style |= 4;
        ++i;
      } else if (c == ':') {
        style |= 2;
        ++i;
      } else if (c == '^') {
        style |= 1;
        ++i;
      } else if (c == ')') {
        ++i;
        size_t end = i;
        while (end < text.size() && IsSoundNameChar(text[end])) ++end;
        if (end > i) {
          const std::string sound = text.substr(i, end - i);
          if (end < text.size() && IsBlank(text[end])) ++end;
          i = end;
          chat.playsound(*this, sound, false, false, Pref::dlsound);
          chat.SoundStopped(false);
        }
      } else if (c == '@') {
        ++i;
        if (const size_t taken = BubblePosition(text, i, x, y)) {
          style |= 8;
          i += taken;
        }
      } else if (c == ';') {
        return;
      } else {
        break;
      }
    }
  }
  text.erase(0, i);
  if (text.empty()) return;
  if (Pref::translateEnabled && Pref::translateBubbles && user != currentUser) {
    const std::string cached = chat.LookupCached(text, "auto", chat.ResolveTargetLang());
    if (!cached.empty() && !fw::String::Equals(cached, text)) text = cached;
  }
  BUBBLEcreate(isWhisper, text, user, x, y, style, kind);
}
