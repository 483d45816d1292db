/*
 * Turns the script text into units, scans them in one left-to-right pass into coloured regions,
 * and narrows the next repaint by comparing two such results. HlReadUnits, HlScan and HlPlan run
 * in that order, each taking what the one before it produced. They keep no state: the caller owns
 * the word set and hands the last run's units and regions back as Previous. HlPlan relies on
 * regions being sorted, free of overlap and indexed in the units they were scanned from.
 */
#include "windows/cyborg/CyborgSyntax.h"

#include <algorithm>

namespace CyborgSyntax {

// The editor keeps its own list rather than the interpreter's table: the words the editor
// colours are a fixed set, and newer keywords stay plain until the list takes them in.
const char* const kCommandWords =
    "ADDHEADER ADDLOOSEPROP ADDPIC ADDPICNAME ADDSPOT ALARMEXEC ALERTBOX AND ARRAY ARRAYAPPEND "
    "ARRAYINSERT ARRAYREMOVE ARRAYSEARCH ATOI AUTOUSERLAYER BEEP BITAND BITOR BITSHIFTLEFT BITSHIFTRIGHT "
    "BITXOR BREAK CACHESCRIPT CHARTONUM CHAT CLEARHELPTAG CLEARLOOSEPROPS CLEARTOOLTIP CLIENTID "
    "CLIENTTYPE CONFIRMBOX COSINE DATETIME DECODEURL DEF DELAY DEST DIMROOM DOFFPROP DONPROP DOORIDX "
    "DRAWTEXT DROPPROP DUP ENCODEURL EXEC EXIT EXPLODE FILEDATE FILEDELETE FILEEXISTS FOREACH GET "
    "GETBUBBLESTYLE GETPICANGLE GETPICBRIGHTNESS GETPICDIMENSIONS GETPICFRAME GETPICLOC GETPICNAME "
    "GETPICOPACITY GETPICPIXEL GETPICSATURATION GETROOMOPTIONS GETROOMPIC GETSPOTLOC GETSPOTOPTIONS "
    "GETSPOTPOINTS GETSPOTSTATE GETSPOTTEXTSIZE GETTIMEZONE GLOBAL GLOBALMSG GOTOROOM GOTOURL GREPSTR "
    "GREPSUB HASHTOJSON HASPROP HIDEAVATARS HIDESMILEYS HTTPCANCEL HTTPGET HTTPPOST ID IF IFELSE "
    "IMAGERESIZE IMAGESAVEAS IMAGETOMEDIA IMAGETOPROP IMPLODE INSERTPIC INSPOT ISFUNCTION ISGOD ISGUEST "
    "ISKEYDOWN ISLOCKED ISPLAYINGSOUND ISRIGHTCLICK ISWIZARD ITOA JSONTOHASH KELDARCHAT KILLUSER "
    "LAUNCHAPP LAUNCHEVENT LAUNCHPPA LENGTH LINE LINETO LOADJAVA LOADPROPS LOADSCRIPT LOADWEBSITE "
    "LOCALMSG LOCINSPOT LOCK LOCKNAMEPOS LOCKUSERPROPS LOGMSG LOOSEPROP LOOSEPROPIDX LOOSEPROPPOS "
    "LOWERCASE MACRO ME MEDIAADDRESS MIDILOOP MIDIPLAY MIDISTOP MOUSEPOS MOVE MOVELOOSEPROP NAKED "
    "NBRDOORS NBRLOOSEPROPS NBRPICFRAMES NBRROOMUSERS NBRSERVERUSERS NBRSPOTS NBRUSERPROPS NETGOTO "
    "NEWHASH NOT NUMTOCHAR OR OVAL OVER PAINTCLEAR PAINTUNDO PAUSEPIC PENBACK PENBOLD PENCOLOR "
    "PENFILLCOLOR PENFILLOPACITY PENFONT PENFONTSTYLE PENFRONT PENITALIC PENOPACITY PENPOS PENSIZE PENTO "
    "PENUNDERLINE PICK POLYGON POP POSX POSY PRIVATEMSG PROMPT PROPDIMENSIONS PROPOFFSETS PUT RANDOM "
    "REGEXP REGEXPREPLACE REMOVEHEADER REMOVELOOSEPROP REMOVEPIC REMOVEPROP REMOVESPOT REPLACE "
    "REPLACEALL RESETHEADERS RESETNAMEPOS RESUMEPIC RETURN ROOMHEIGHT ROOMID ROOMMSG ROOMNAME "
    "ROOMPICNAME ROOMUSER ROOMWIDTH SAY SAYAT SELECT SELECTFILE SERVERNAME SETALARM SETCOLOR SETCURSOR "
    "SETCURSORPIC SETFACE SETHELPTAG SETLOC SETLOCLOCAL SETPICANGLE SETPICBLUR SETPICBRIGHTNESS "
    "SETPICCONTRAST SETPICFRAME SETPICHUE SETPICLOC SETPICLOCLOCAL SETPICOPACITY SETPICSATURATION SETPOS "
    "SETPROPS SETROOMPIC SETSPOTCLIP SETSPOTCURVE SETSPOTFONT SETSPOTGRADIENT SETSPOTNAMELOCAL "
    "SETSPOTOPTIONS SETSPOTPATHGRADIENT SETSPOTPICMODE SETSPOTPOINTS SETSPOTSCRIPT SETSPOTSTATE "
    "SETSPOTSTATELOCAL SETSPOTSTYLE SETTOOLTIP SETUSERNAME SGLOBAL SHELLCMD SHOWAVATARS SHOWLOOSEPROPS "
    "SHOWPAINT SHOWSMILEYS SIGNALMSG SINE SOUND SOUNDGETPOSITION SOUNDGETVOLUME SOUNDISPLAYING "
    "SOUNDLENGTH SOUNDLOOP SOUNDOPEN SOUNDPAUSE SOUNDPLAY SOUNDPLAYFROM SOUNDSEEK SOUNDSETVOLUME "
    "SOUNDSTOP SPOTDEST SPOTIDX SPOTNAME SQUAREROOT STACKDEPTH STATUSMSG STATUSMSGEX STOPALARM "
    "STOPALARMS STRINDEX STRLEN STRTOATOM SUBSTR SUBSTRING SUSRMSG SWAP TANGENT TEXTSPEECH TICKS "
    "TIMEREXEC TOPNAME TOPPROP TOPTYPE TRACESTACK UNLOCK UNLOCKUSERPROPS UPDATELATER UPDATENOW UPPERCASE "
    "USERID USERLANGUAGE USERNAME USERPROP VARTYPE WEBDIALOGS WEBEMBED WEBLOCATION WEBSCRIPT WEBTITLE "
    "WHILE WHOCHAT WHOCOLOR WHOFACE WHOME WHONAME WHOPOS WHOTARGET ZIRNVERSION";

// The words are stored in upper case as listed, so a lookup must upper-case its word first, as
// HlWord does.
std::unordered_set<std::string> CommandSet() {
  std::unordered_set<std::string> set;
  std::string_view all(kCommandWords);
  size_t from = 0;
  while (from < all.size()) {
    size_t to = all.find(' ', from);
    if (to == std::string_view::npos) to = all.size();
    if (to > from) set.emplace(all.substr(from, to - from));
    from = to + 1;
  }
  return set;
}

Units HlReadUnits(std::string_view s) {
  Units units;
  units.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow, and -1 marks a byte that
    // cannot start a character. A sequence cut off by the end of the text also falls back to one
    // unit for the byte.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= n) {
      units.push_back(c);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 1F, so
    // cp starts at 3 and becomes 3 * 64 + 29 hex = E9.
    int64_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (d & 0x3F);
    }
    // Only the lead byte is used up, so the byte that broke the sequence is read again as a
    // possible start of its own.
    if (!ok) {
      units.push_back(c);
      ++i;
      continue;
    }
    units.push_back(cp);
    i += extra + 1;
  }
  return units;
}

namespace {
bool isLetter(int64_t u) { return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'); }
bool isDigit(int64_t u) { return u >= '0' && u <= '9'; }
bool isBreak(int64_t u) { return u == 13 || u == 10; }
bool isBlank(int64_t u) { return u == ' ' || u == 9; }
}  // namespace

// The range must lie inside the units. Cutting each unit to one byte loses nothing for the
// scanner, which passes only ASCII letters and digits.
std::string HlWord(const Units& units, int64_t start, int64_t length) {
  std::string word;
  word.reserve(static_cast<size_t>(length));
  for (int64_t k = start; k < start + length; ++k) {
    int64_t u = units[static_cast<size_t>(k)];
    if (u >= 'a' && u <= 'z') u -= 32;
    word.push_back(static_cast<char>(u & 0xFF));
  }
  return word;
}

// Each branch takes a whole token and moves i past it, so regions come out sorted and cannot
// overlap. Quotes and brackets in a comment, or a # in a string, start nothing, because they were
// passed over with their token.
void HlScan(const Units& units, const std::unordered_set<std::string>& commands, Regions& out) {
  const auto N = static_cast<int64_t>(units.size());
  auto at = [&](int64_t k) { return units[static_cast<size_t>(k)]; };
  int64_t i = 0;
  while (i < N) {
    const int64_t u = at(i);
    if (u == ';' || u == '#') {
      int64_t j = i;
      while (j < N && !isBreak(at(j))) ++j;
      out.push(i, j - i, Comment);
      i = j;
    } else if (u == '"') {
      int64_t j = i + 1;
      while (j < N) {
        // A backslash takes the next unit with it, so an escaped quote does not end the string.
        // Line breaks do not end it either: an unclosed quote colours everything up to the end of
        // the text.
        if (at(j) == 92) {
          j += 2;
        } else {
          ++j;
          if (at(j - 1) == '"') break;
        }
      }
      // A backslash as the last unit steps one too far: for a quote, an a and a backslash, N is 3
      // and j reaches 4, so the length is cut back to 3.
      if (j > N) j = N;
      out.push(i, j - i, String);
      i = j;
    } else if (u == '[' || u == ']') {
      out.push(i, 1, Bracket);
      ++i;
    } else if (u == '{' || u == '}') {
      out.push(i, 1, Brace);
      ++i;
    } else if (isLetter(u)) {
      int64_t j = i + 1;
      while (j < N && (isLetter(at(j)) || isDigit(at(j)))) ++j;
      const int64_t L = j - i;
      if (L == 2 && (u == 'O' || u == 'o') && (at(i + 1) == 'N' || at(i + 1) == 'n')) {
        // ON counts as a header only with a blank, a break or the text's start before it and a
        // blank after it. An ON right before a line break stays plain.
        const bool before = i == 0 || isBlank(at(i - 1)) || isBreak(at(i - 1));
        const bool after = j < N && isBlank(at(j));
        if (before && after) {
          out.push(i, 2, EventHeader);
          while (j < N && isBlank(at(j))) ++j;
          int64_t e = j;
          while (e < N) {
            const int64_t c = at(e);
            if (isBlank(c) || isBreak(c) || c == '{' || c == ';' || c == '#') break;
            ++e;
          }
          // The event name gets a region of its own and the blanks between stay plain: "ON ENTER
          // {" gives (0, 2) and (3, 5). With no name, as in "ON {", just the ON is coloured.
          if (e > j) out.push(j, e - j, EventHeader);
          j = e;
        }
      } else if (L <= 24 && commands.count(HlWord(units, i, L))) {
        out.push(i, L, Command);
      }
      i = j;
    } else {
      ++i;
    }
  }
}

// Positions in the common prefix stay, those in the common suffix shift by the change in length,
// and those in the replaced middle go to its new end. With prefix 1, suffix 1 and counts 5 and 3,
// position 2 maps to 2 and position 4 to 2.
int64_t HlToNew(int64_t position, int64_t prefix, int64_t suffix, int64_t oldCount, int64_t newCount) {
  if (position <= prefix) return position;
  if (position >= oldCount - suffix) return position + (newCount - oldCount);
  return newCount - suffix;
}

// Finds what an edit changed by trimming the equal start and end from both texts and both region
// lists, then widens the rest to line ends and to the regions that differ. Example: "DUP\nPOP"
// becoming "DUP\nPOPS" gives P = 7 and S = 0; POP's region is gone, so units 4 to 8 go plain and
// no region is painted.
Plan HlPlan(const Units& U, const Regions& rn, const Previous& prev) {
  const Units& O = prev.units;
  const Regions& ro = prev.regions;
  const auto N = static_cast<int64_t>(U.size()), M = static_cast<int64_t>(O.size());
  const auto Rn = static_cast<int64_t>(rn.size()), Ro = static_cast<int64_t>(ro.size());
  const int64_t D = N - M;
  auto u = [&](int64_t k) { return U[static_cast<size_t>(k)]; };
  auto z = [](int64_t k) { return static_cast<size_t>(k); };

  const int64_t m = std::min(N, M);
  int64_t P = 0;
  while (P < m && O[z(P)] == U[z(P)]) ++P;
  // The suffix may not reach into the prefix, hence the bound m - P. Without it, repeated
  // characters would be counted in both.
  int64_t S = 0;
  while (S < m - P && O[z(M - 1 - S)] == U[z(N - 1 - S)]) ++S;

  // k counts leading regions that are the same in both runs and end within the common prefix;
  // their colours on screen still hold.
  int64_t k = 0;
  const int64_t both = std::min(Ro, Rn);
  while (k < both) {
    const bool differ = ro.start[z(k)] != rn.start[z(k)] || ro.length[z(k)] != rn.length[z(k)] ||
                        ro.kind[z(k)] != rn.kind[z(k)];
    if (differ || ro.start[z(k)] + ro.length[z(k)] > P) break;
    ++k;
  }

  // t counts trailing regions that lie in the common suffix and match once shifted by D. Stopping
  // at k keeps a region from being counted at both ends.
  int64_t t = 0;
  while (t < Ro - k && t < Rn - k) {
    const size_t a = z(Ro - 1 - t), b = z(Rn - 1 - t);
    const bool match = ro.start[a] >= M - S && ro.start[a] + D == rn.start[b] && ro.length[a] == rn.length[b] &&
                       ro.kind[a] == rn.kind[b];
    if (!match) break;
    ++t;
  }

  int64_t s = P;
  const int64_t d = (N - S) - P;
  if (d > 0) {
    // An insertion among equal characters has no unique place. Turning "aa" into "aaa" gives P =
    // 2, though the new letter may stand first, so s steps back while the inserted stretch could
    // have begun earlier, here to 0.
    int64_t c = 0;
    while (P - 1 - c >= 0 && u(P - 1 - c) == u(P - 1 - c + d)) ++c;
    s = P - c;
  }
  // The caret range seen since the last run widens the stretch further, with one unit of slack on
  // the left. The end is capped at N, as the text may have shrunk since.
  if (prev.caretMin >= 0) s = std::min(s, std::max<int64_t>(0, prev.caretMin - 1));
  while (s > 0 && !isBreak(u(s - 1))) --s;

  int64_t e = N - S;
  if (prev.caretMax >= 0) e = std::max(e, std::min(prev.caretMax, N));
  while (e < N && !isBreak(u(e))) ++e;

  // Regions can differ well outside the edited lines, as when a new quote turns the lines below
  // into a string. The stretch grows to cover each new region that has no match.
  if (k < Rn - t) {
    s = std::min(s, rn.start[z(k)]);
    e = std::max(e, rn.start[z(Rn - 1 - t)] + rn.length[z(Rn - 1 - t)]);
  }
  // Old regions without a match left colour on screen that must be reset too. Their ends are
  // positions in the old text, so they are mapped into the new one first.
  if (k < Ro - t) {
    s = std::min(s, HlToNew(ro.start[z(k)], P, S, M, N));
    e = std::max(e, HlToNew(ro.start[z(Ro - 1 - t)] + ro.length[z(Ro - 1 - t)], P, S, M, N));
  }
  e = std::min(e, N);
  s = std::max<int64_t>(s, 0);

  Plan plan;
  plan.resetStart = s;
  plan.resetEnd = e;
  plan.firstRegion = k;
  // Unchanged regions that reach into the reset stretch lose their colour there, so the range
  // grows on both sides to paint them again.
  while (plan.firstRegion > 0 && rn.start[z(plan.firstRegion - 1)] + rn.length[z(plan.firstRegion - 1)] > s)
    --plan.firstRegion;
  plan.endRegion = Rn - t;
  while (plan.endRegion < Rn && rn.start[z(plan.endRegion)] < e) ++plan.endRegion;
  // A region range the tail walk left inverted paints nothing rather than going backwards.
  if (plan.endRegion < plan.firstRegion) plan.endRegion = plan.firstRegion;
  return plan;
}

}  // namespace CyborgSyntax
