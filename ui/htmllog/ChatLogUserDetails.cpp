// User details: an operator asks the server about a user of the room; the server answers
// with ordinary server lines, which are taken out of the log, gathered, and shown as one
// bubble in the page and one entry in the classic log. One request at a time for the
// whole program; only lines of the request's own connection are taken.
#include <vector>

#include "core/Globals.h"
#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/loop/Loop.h"
#include "room/TheRoom.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace {

constexpr fw::Color kGrey = fw::Color::RGB(0x88, 0x88, 0x88), kGreen = fw::Color::RGB(0x00, 0x88, 0x00);

std::string lower(const std::string& s) { return fw::String::Lowercase(s); }
// Upper and lower case count as equal here, as in the other text tests below; rfind with position
// 0 looks at the start only and does not search the whole string.
bool begins(const std::string& s, const std::string& p) { return lower(s).rfind(lower(p), 0) == 0; }
// The length test comes first: without it the subtraction would wrap around for a string shorter
// than the suffix.
bool ends(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && lower(s.substr(s.size() - p.size())) == lower(p);
}
bool has(const std::string& s, const std::string& p) { return lower(s).find(lower(p)) != std::string::npos; }
// Takes off one trailing colon, so "Ann:" and "Ann" compare as the same nick.
std::string lessColon(const std::string& s) { return ends(s, ":") ? s.substr(0, s.size() - 1) : s; }
bool namesPlatform(const std::string& s) {
  return has(s, "windows") || has(s, "mac") || has(s, "linux") || has(s, "web");
}
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
std::string rtrim(const std::string& s) {
  const size_t e = s.find_last_not_of(" \t\r\n");
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

void usrdet(const std::string& line, fw::Color colour) { Globals::DebugLogCat(Globals::UI, line, colour); }

// The diagnostics name the reason and the line's first characters, never more.
bool reject(const std::string& why, const std::string& line) {
  // The constant false lets a caller reject in one return statement, which leaves the line to the
  // log.
  usrdet(why + line.substr(0, 120), kGrey);
  return false;
}


}  // namespace

int64_t ChatLogPrototype::now() const { return services.Ticks ? services.Ticks() : fw::Ticks(); }

bool ChatLogPrototype::isLikelyIPv4(const std::string& token) {
  if (token.empty()) return false;
  for (char c : token)
    if (c != '.' && (c < '0' || c > '9')) return false;
  int parts = 1;
  for (size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '.') continue;
    if (i == 0 || token[i - 1] == '.') return false;
    ++parts;
  }
  return token.back() != '.' && parts == 4;
}

// A new request replaces one still under way. The nick is stored as given and doubles as the sign
// that a request is pending, which is why an empty name is turned away before anything is touched.
// The life token tells later whether the room behind the raw pointer still exists.
void ChatLogPrototype::RequestUserDetails(TheRoom& room, int64_t userId, const std::string& name) {
  if (name.empty()) return;
  clearPendingUserDetails();
  mPendingDetailsRoom = &room;
  mPendingDetailsLife = room.LifeToken();
  mPendingDetailsNick = name;
  mPendingDetailsUserID = userId;
  mPendingDetailsData.clear();
  mPendingDetailsLineCount = 0;
  mPendingDetailsTimer.SetPeriod(12000);
  mPendingDetailsTimer.SetRunMode(fw::Timer::Mode::Single);
  mPendingDetailsTimer.Reset();
  const bool check = room.serverHasClientCheck;
  // The order of these two whispers matters: an answer without a label is read by its place, the
  // first for the regcode and the second for the zcode.
  room.sendWhisper(room.currentUserId, userId, check ? "`list -o -k -v" : "`list -o -k");
  room.sendWhisper(room.currentUserId, userId, "`list -p");
  if (check && (room.currentUserStatus & 2)) {
    // The check has its own nick, room and deadline, apart from the pending request. A verdict
    // that comes after the bubble was shown is therefore still recognised and kept out of the log.
    mVerifyNick = lessColon(name);
    mVerifyRoom = &room;
    mVerifyUntil = now() + 900;
    mPendingDetailsVerify = true;
    room.sendWhisper(room.currentUserId, userId, "`verifyclient");
  }
  emitUserDetailsLoading(room, name);
}

// Ends the request but leaves mVerifyNick, mVerifyRoom and mVerifyUntil alone, so that a late
// verdict can still be taken. The timer is stopped too, or it would run on into the next request.
void ChatLogPrototype::clearPendingUserDetails() {
  mPendingDetailsRoom = nullptr;
  mPendingDetailsLife.reset();
  mPendingDetailsNick.clear();
  mPendingDetailsUserID = 0;
  mPendingDetailsData.clear();
  mPendingDetailsLineCount = 0;
  mPendingDetailsVerify = false;
  mPendingDetailsTimer.SetRunMode(fw::Timer::Mode::Off);
}

// Returns true when the line was the verdict and is used up. Any line it does not recognise leaves
// the wait as it was, so the real answer can still follow.
bool ChatLogPrototype::tryCaptureVerifyLine(TheRoom& room, const std::string& line) {
  if (mVerifyNick.empty() || mVerifyRoom != &room) return false;
  if (now() > mVerifyUntil) {
    mVerifyNick.clear();
    return false;
  }
  if (line.compare(0, 4, "*** ") != 0) return false;
  const std::string rest = line.substr(4);
  bool verdict = false;
  // This answer names no user, so it is tested before the nick and counts as not verified.
  if (begins(rest, "The client check is not set up")) {
    verdict = false;
  } else if (begins(rest, mVerifyNick + " ")) {
    const std::string tail = rest.substr(mVerifyNick.size() + 1);
    // A positive verdict needs both the opening words and the key generation behind them, as in
    // "*** Ann is a verified client (key gen 2)". With the second part missing, the line matches
    // no branch and stays in the log.
    const size_t gen = lower(tail).find(" (key gen ");
    if (begins(tail, "is a verified ") && gen != std::string::npos && gen >= 1) verdict = true;
    else if (begins(tail, "did NOT pass the client check") || begins(tail, "cannot take the client check") ||
             begins(tail, "did not answer the client check"))
      verdict = false;
    else return false;
  } else {
    return false;
  }
  // One verdict per request: with the nick cleared, a further line of the same wording is left in
  // the log.
  mVerifyNick.clear();
  if (DetailsPending() && mPendingDetailsVerify) {
    // A negative verdict is stored as an empty string, not left out. The key's presence says that
    // the check has answered, its value says how.
    mPendingDetailsData["verified"] = verdict ? "1" : "";
    // With both detail lines in, the verdict was the last thing awaited and the bubble is shown
    // now. If it comes earlier, the second detail line finds the key and shows the bubble.
    if (mPendingDetailsLineCount >= 2) {
      renderUserDetailsBubble();
      clearPendingUserDetails();
    }
  }
  usrdet(std::string("[USRDET] client check: ") + (verdict ? "verified" : "not verified"), kGrey);
  return true;
}

// Takes a line apart as rank, nick, address, then room and optional groups. Nothing is stored
// until the nick has matched in full, so a false return leaves the gathered data unchanged.
bool ChatLogPrototype::tryCaptureUserDetailsLine(TheRoom& room, const std::string& line) {
  if (mPendingDetailsNick.empty()) return false;
  if (line.compare(0, 6, "*** ; ") != 0) return false;
  // A line from another connection is that connection's own business.
  if (mPendingDetailsRoom != &room || mPendingDetailsLife.expired()) return false;
  const std::string pending = lessColon(mPendingDetailsNick);
  // A quick test before the line is split: the nick must stand between separators, so "Annabel"
  // does not pass for "Ann".
  if (!has(line, " " + pending + " ") && !has(line, " " + pending + ": "))
    return reject("[USRDET] reject (no nick boundary): ", line);
  std::vector<std::string> tok;
  // Splits at every single space. Two spaces in a row give an empty token, so joining tokens with
  // one space restores the text exactly.
  for (size_t start = 0;;) {
    const size_t sp = line.find(' ', start);
    tok.push_back(line.substr(start, sp == std::string::npos ? std::string::npos : sp - start));
    if (sp == std::string::npos) break;
    start = sp + 1;
  }
  if (tok.size() < 6) return reject("[USRDET] reject (<6 tokens): ", line);
  if (tok[0] != "***" || tok[1] != ";") return false;
  if (fw::String::Len(tok[2]) != 1)
    return reject("[USRDET] reject (rank len=" + std::to_string(fw::String::Len(tok[2])) + " expected 1): ", line);
  size_t ipAt = 0;
  for (size_t i = 4; i < tok.size() && !ipAt; ++i)
    if (isLikelyIPv4(tok[i])) ipAt = i;
  if (!ipAt) return reject("[USRDET] reject (no IPv4 token found): ", line);
  std::string parsed;
  for (size_t i = 3; i < ipAt; ++i) parsed += (i > 3 ? " " : "") + tok[i];
  parsed = lessColon(parsed);
  if (lower(parsed) != lower(pending))
    return reject("[USRDET] reject (nick mismatch parsed='" + parsed + "' pending='" + pending + "'): ", line);

  auto& data = mPendingDetailsData;
  data["rank"] = tok[2];
  data["ip"] = tok[ipAt];
  std::string rem;
  for (size_t i = ipAt + 1; i < tok.size(); ++i) rem += (i > ipAt + 1 ? " " : "") + tok[i];
  const std::string copy = rtrim(rem);
  // The leading space keeps the two endings apart, and 11 and 9 are their lengths with it. The
  // word is cut off so that it does not end up in the room name.
  if (ends(copy, " unverified")) {
    data["unverified"] = "1";
    rem = copy.substr(0, copy.size() - 11);
  } else if (ends(copy, " verified")) {
    data["verified"] = "1";
    rem = copy.substr(0, copy.size() - 9);
  }
  std::string brace;
  size_t roomEnd = rem.size();
  const size_t open = rem.find('{');
  // An opening brace without a closing one gives no code, but the room name still ends there.
  if (open != std::string::npos) {
    const size_t close = rem.find('}', open + 1);
    brace = close == std::string::npos ? std::string() : rem.substr(open + 1, close - open - 1);
    roomEnd = open;
  }
  std::string paren;
  if (const size_t po = rem.find('('); po != std::string::npos)
    if (const size_t pc = rem.find(')', po + 1); pc != std::string::npos) paren = rem.substr(po + 1, pc - po - 1);
  // A label in the line decides what the brace holds; only without one does the line's ordinal
  // count.
  const bool keyLabel = has(rem, "(key="), puidLabel = has(rem, "(puid=");
  const int64_t n = ++mPendingDetailsLineCount;

  // The platform group standing just before the brace group, nested parentheses counted.
  auto groupBeforeBrace = [&](size_t& groupOpen) -> std::string {
    if (open == std::string::npos || open == 0) return {};
    size_t i = open;
    while (i > 0 && rem[i - 1] == ' ') --i;
    if (i == 0 || rem[i - 1] != ')') return {};
    const size_t closeAt = i - 1;
    int depth = 0;
    // Walks back to the parenthesis that matches the last one. For "Lobby (Windows 10 (x64)) {AB}"
    // the group is "Windows 10 (x64)" and groupOpen is 6, which leaves "Lobby" as the room. The
    // decrement inside the condition lets the unsigned index reach 0 without wrapping.
    for (size_t j = closeAt + 1; j-- > 0;) {
      if (rem[j] == ')') ++depth;
      else if (rem[j] == '(' && --depth == 0) {
        groupOpen = j;
        return rem.substr(j + 1, closeAt - j - 1);
      }
    }
    return {};
  };
  std::string label;
  if (keyLabel && !brace.empty()) {
    data["regcode"] = brace;
    label = "labeled-key\u2192regcode";
  } else if (puidLabel && !brace.empty()) {
    data["zcode"] = brace;
    label = "labeled-puid\u2192zcode";
  } else if (!brace.empty() && n == 1) {
    size_t groupOpen = 0;
    const std::string group = groupBeforeBrace(groupOpen);
    data["regcode"] = brace;
    if (!group.empty() && namesPlatform(group)) {
      data["software"] = group;
      // The software group stands between room and brace, so the room name has to end before it.
      roomEnd = groupOpen;
      label = "ordinal#1\u2192regcode+software (sw='" + group + "')";
    } else {
      label = "ordinal#1\u2192regcode (no software paren before brace)";
    }
  } else if (!brace.empty() && n == 2) {
    data["zcode"] = brace;
    label = "ordinal#2\u2192zcode";
  } else if (!brace.empty()) {
    label = "ordinal#" + std::to_string(n) + "\u2192ignored (>2 responses for one query is unexpected)";
  } else if (paren.empty()) {
    label = "no-brace-no-paren (likely guest with all fields stripped)";
  } else if (namesPlatform(paren)) {
    data["software"] = paren;
    label = "paren-only\u2192software (guest, no regcode brace)";
  } else {
    label = "paren-only (ignored \u2014 not platform pattern)";
  }
  usrdet("[USRDET] line#" + std::to_string(n) + " " + label + " brace='" + brace + "' paren='" + paren + "'", kGreen);
  if (roomEnd > 0) data["room"] = trim(rem.substr(0, roomEnd));
  // The first line is taken out of the log as well, though the bubble waits for the second.
  if (n < 2) return true;
  if (mPendingDetailsVerify && !data.count("verified")) {
    // The client check's answer gets three more seconds.
    mPendingDetailsTimer.SetPeriod(3000);
    mPendingDetailsTimer.SetRunMode(fw::Timer::Mode::Single);
    mPendingDetailsTimer.Reset();
  } else {
    renderUserDetailsBubble();
    clearPendingUserDetails();
  }
  return true;
}

// Shows whatever has been gathered, even if no line came; the list of missing keys is only for the
// diagnostics.
void ChatLogPrototype::userDetailsTimeoutFired() {
  if (mPendingDetailsNick.empty()) return;
  std::string missing;
  for (const char* key : {"rank", "ip", "room", "regcode", "zcode", "software"})
    if (!mPendingDetailsData.count(key)) missing += std::string(" ") + key;
  if (missing.empty()) missing = " (none \u2014 capture was complete, render-on-complete should have fired)";
  usrdet("[USRDET] timed out waiting for '" + lessColon(mPendingDetailsNick) + "', missing:" + missing,
         fw::Color::RGB(0xCC, 0x88, 0x00));
  renderUserDetailsBubble();
  clearPendingUserDetails();
}

// Shown in the page only and not put in the room's buffer, unlike the finished bubble.
void ChatLogPrototype::emitUserDetailsLoading(TheRoom& room, const std::string& name) {
  if (!Visible() || ActiveRoom() != &room) return;
  ExecJS("try{" + PageCall("appendUserDetailsLoading", {getRid(&room), RawTime(), name}) + "}catch(e){}");
}

// The expiry test has to come before any use of the raw room pointer. The request is not cleared
// here: each caller does that right after.
void ChatLogPrototype::renderUserDetailsBubble() {
  if (!mPendingDetailsRoom || mPendingDetailsLife.expired() || mPendingDetailsRoom != ActiveRoom()) return;
  // Looks up with find, since operator[] would add the key and make an absent field look answered.
  auto value = [&](const char* key) {
    auto it = mPendingDetailsData.find(key);
    return it == mPendingDetailsData.end() ? std::string() : it->second;
  };
  const std::string name = lessColon(mPendingDetailsNick);
  std::string regcode = value("regcode"), software = value("software");
  if (regcode.empty()) regcode = "Guest";
  const bool verified = value("verified") == "1", unverified = value("unverified") == "1";
  // A verified mark outweighs an unverified one when the answers carried both.
  if (unverified && !verified) software = software.empty() ? "unverified" : software + ", unverified";
  // Kept in the room's buffer like a line, so that a page rebuilt later (after a rest) still
  // shows it in its place.
  const std::string call =
      PageCall("appendUserDetails", {getRid(mPendingDetailsRoom), RawTime(), name, value("rank"), value("ip"),
                                     value("room"), value("zcode"), software, verified ? "1" : ""});
  bufferAppend(*mPendingDetailsRoom, call);
  execAppend(*mPendingDetailsRoom, call);
  const std::string entry = Strings::userdetails_title() + ": " + name + "\n  " + Strings::lbl_rank() + ": " +
                            value("rank") + "\n  IP: " + value("ip") + "\n  " + Strings::lbl_room() + ": " +
                            value("room") + "\n  " + Strings::lbl_regcode() + ": " + regcode + "\n  " +
                            Strings::lbl_zcode() + ": " + value("zcode") + "\n  " + Strings::lbl_software() + ": " +
                            (verified ? "\u2714 " : "") + software;
  mPendingDetailsRoom->logmsgNoHTMLMirror(entry, fw::Color::RGB(0x3B, 0x53, 0x78));
}
