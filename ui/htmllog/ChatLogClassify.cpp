// Which kind of line a server or status message is, for the page's styles and tab filters:
// a translation prefix first, then the first matching row of a table (one for "*** "
// lines, one for the rest), then the program's own notices by their wording in the
// language in use, then the speaker's name of a plain chat-looking line.
#include <string>

#include "core/Strings.h"
#include "platform/base/String.h"
#include "ui/htmllog/ChatLogPrototype.h"

namespace {

// A line as the rows test it, case-folded once: a row per wording, each folding a long line
// again, made one line of a megabyte cost half a second.
struct Probe {
  explicit Probe(const std::string& t) : text(t), folded(fw::String::CaseFold(t)) {}
  const std::string& text;
  const std::string folded;
};

using Test = bool (*)(const Probe& probe, const std::string& hex);

bool has(const Probe& p, const std::string& part) {
  return !part.empty() && p.folded.find(fw::String::CaseFold(part)) != std::string::npos;
}
bool begins(const std::string& s, const char* prefix) {
  const std::string p = prefix;
  return s.size() >= p.size() && fw::String::Equals(s.substr(0, p.size()), p);
}
bool ends(const std::string& s, const char* suffix) {
  const std::string p = suffix;
  return s.size() >= p.size() && fw::String::Equals(s.substr(s.size() - p.size()), p);
}
bool begins(const Probe& p, const char* prefix) { return begins(p.text, prefix); }
bool ends(const Probe& p, const char* suffix) { return ends(p.text, suffix); }

struct Row {
  Test test;
  const char* kind;
};

// "*** " lines, after the two play-list rows and the help rows, which change the body.
const Row kStarRows[] = {
    {[](const Probe& p, const std::string&) { return has(p, "Owner Page from"); }, "page gpage"},
    {[](const Probe& p, const std::string&) { return has(p, "Page from *Tracker:"); }, "page tracker"},
    {[](const Probe& p, const std::string&) { return has(p, "Page from"); }, "page"},
    {[](const Probe& p, const std::string&) { return has(p, "owner privileges"); }, "operator god"},
    {[](const Probe& p, const std::string&) { return has(p, "operator privileges"); }, "operator wiz"},
    {[](const Probe& p, const std::string&) {
       return begins(p, "*** ; m") || begins(p, "*** ; g") || begins(p, "*** ; w");
     },
     "adminlog logon"},
    {[](const Probe& p, const std::string&) { return begins(p, "*** SignOn:"); }, "adminlog logon"},
    {[](const Probe& p, const std::string&) { return has(p, " is shouting"); }, "adminlog shouting"},
    {[](const Probe& p, const std::string&) { return has(p, " is Painting") || has(p, " is Erasing"); },
     "adminlog painting"},
    {[](const Probe& p, const std::string&) { return has(p, "Usage:"); }, "adminlog usage"},
    {[](const Probe& p, const std::string&) { return has(p, "are not hidden") || has(p, "are unhidden"); },
     "hidestatus unhide"},
    {[](const Probe& p, const std::string&) { return has(p, "are hidden"); }, "hidestatus hide"},
    {[](const Probe& p, const std::string&) { return begins(p, "*** ;") || begins(p, "*** Attention!"); },
     "adminlog"},
    {[](const Probe& p, const std::string&) {
       return has(p, "operators have been paged") || has(p, "has been killed") || has(p, "has been gagged");
     },
     "adminlog"},
    {[](const Probe& p, const std::string&) { return has(p, "has played:"); }, "videoplay"},
    {[](const Probe&, const std::string&) { return true; }, "server"},
};

const Row kOtherRows[] = {
    {[](const Probe& p, const std::string& c) { return c == "#000000" && begins(p, "Now playing: "); }, "plnow"},
    {[](const Probe& p, const std::string& c) {
       return c == "#000000" && ends(p, " skipped the song.") && p.text.find(": ") == std::string::npos;
     },
     "plskip"},
    {[](const Probe& p, const std::string&) { return has(p, "has signed on."); }, "signon"},
    {[](const Probe& p, const std::string&) { return has(p, Strings::hassignedoff()); }, "signoff"},
    {[](const Probe& p, const std::string&) { return has(p, Strings::hasenteredtheroom()); }, "enterroom"},
    {[](const Probe& p, const std::string&) { return has(p, Strings::haslefttheroom()); }, "leaveroom"},
    {[](const Probe& p, const std::string&) { return has(p, Strings::authautomatic()); },
     "authlogin"},
    {[](const Probe& p, const std::string&) { return begins(p, "Message from "); }, "whisper remote"},
    {[](const Probe& p, const std::string&) { return begins(p, "Message to "); }, "whisper remote out"},
    {[](const Probe& p, const std::string&) { return has(p, "Decoration offered"); }, "decooffer"},
    {[](const Probe& p, const std::string&) { return has(p, Strings::wasnotfound()); }, "fileerror"},
    {[](const Probe& p, const std::string&) { return has(p, "are not hidden") || has(p, "are unhidden"); },
     "hidestatus unhide"},
    {[](const Probe& p, const std::string&) { return has(p, "are hidden"); }, "hidestatus hide"},
    {[](const Probe&, const std::string& c) { return c == "#CC0000" || c == "#FF0000" || c == "#AA0000"; },
     "operator"},
    {[](const Probe&, const std::string& c) { return c == "#0000FF" || c == "#00CC00" || c == "#008866"; },
     "server"},
};

// A line of the server's command listing, known by its own wording (after the "*** ;").
bool helpWording(const std::string& line) {
  const std::string body = fw::String::Trim(line.substr(5));
  for (const char* mark : {" -- ", "`help", "List of classes of commands", "abbreviations are allowed"})
    if (fw::String::Contains(body, mark)) return true;
  return false;
}

// A notice worded from a template: the part before its first placeholder.
std::string before(const std::string& templ) {
  const size_t at = templ.find('%');
  return fw::String::Trim(at == std::string::npos || at == 0 ? templ : templ.substr(0, at));
}

// The program's own notices, whatever kind their colour or wording gave them; the last
// matching row wins.
std::string noticeKind(const Probe& probe, std::string kind) {
  if (has(probe, Strings::yourerunninglatest()) || has(probe, Strings::checkingnewversion()) ||
      has(probe, Strings::versioncheck_skipped()))
    kind = "info";
  const std::string bag[] = {Strings::bag_chat_backup_done(),
                             fw::String::Trim(fw::String::ReplaceAll(Strings::bag_chat_restore_done_fmt(), "%1", "")),
                             Strings::bag_chat_restore_cancel_folder(),
                             before(Strings::bag_chat_restore_cancel_name_fmt()),
                             Strings::bag_chat_restore_cancel_path(),
                             Strings::bag_chat_restore_cancel_recreate(),
                             Strings::bag_chat_restore_partial(),
                             Strings::bag_chat_restore_cancel_safety(),
                             Strings::bag_chat_restore_failed()};
  for (const std::string& b : bag)
    if (has(probe, b)) kind = "bagbackup";
  if (has(probe, Strings::bag_chat_dupe_skipped())) kind = "bagdupe";
  if (has(probe, before(Strings::roomid_copied())) || has(probe, before(Strings::decoid_copied()))) kind = "roomidcopy";
  return kind;
}

}  // namespace

ChatLogPrototype::Classified ChatLogPrototype::Classify(const std::string& text, fw::Color colour, bool helpOpen) {
  Classified out{"chat", text, ""};
  if (begins(text, "  >> ")) out = {"translation", text.substr(5), ""};
  else if (begins(text, "  \xE2\x86\x92 ")) out = {"translation", text.substr(6), ""};
  const std::string probe = fw::String::Trim(out.body);
  const Probe folded(probe);
  const std::string hex = colorHex(colour);
  if (out.kind != "translation") {
    if (begins(probe, "*** ")) {
      if (begins(probe, "*** ;plnow ")) out = {"plnow", probe.substr(11), ""};
      else if (begins(probe, "*** ;plskipped ")) out = {"plskip", probe.substr(15) + " skipped the song.", ""};
      else if (begins(probe, "*** ;") && (helpOpen || helpWording(probe))) out.kind = "adminlog helptext";
      else for (const Row& r : kStarRows)
        if (r.test(folded, hex)) {
          out.kind = r.kind;
          break;
        }
    } else {
      for (const Row& r : kOtherRows)
        if (r.test(folded, hex)) {
          out.kind = r.kind;
          break;
        }
    }
  }
  out.kind = noticeKind(folded, out.kind);
  if (out.kind == "chat") {
    // "Name: text": a name of one word (or with one trailing space) before an early colon,
    // early counted in characters, so a name in accented letters splits as one in plain ones.
    const size_t i = probe.find(':');
    const int64_t at = i == std::string::npos ? -1 : fw::String::Len(probe.substr(0, i));
    if (at >= 1 && at < 40) {
      const std::string name = probe.substr(0, i);
      const size_t space = name.find(' ');
      if (space == std::string::npos || space == name.size() - 1) {
        out.name = name;
        out.body = probe.substr(i + 1);
      }
    }
  }
  return out;
}
