/*
 * Answers, for an event name, which variables its handlers are given and what is read back after
 * the run. Find walks the constant table kRows from the top and compares names through SameName,
 * which ignores the case of ASCII letters. Nothing here touches the room or runs a script: a row
 * only names sources and a write-back, and the caller acts on them.
 */
#include "host/KeldarEventVariables.h"

#include <array>

namespace KeldarEventVariables {
namespace {

using S = Source;
using W = WriteBack;

// Event names must be written in upper case here, or SameName cannot match them. HTTPRECEIVED and
// HTTPRECIEVED carry the same row, so a change to one belongs in the other. Both fill all four
// variables, leaving no null name to end a loop over vars.
constexpr Row kRows[] = {
    {"INCHAT", {{"ISWHISPER", S::IsWhisper}}, W::ChatStr},
    {"USERENTER", {{"WHOENTER", S::TempInt}}, W::ChatStr},
    {"USERMOVE", {{"WHOMOVE", S::TempInt}}, W::ChatStr},
    {"USERSIGNON", {{"WHOSIGNON", S::TempInt}}, W::ChatStr},
    {"USERLEAVE", {{"WHOLEAVE", S::TempInt}}, W::ChatStr},
    {"FACECHANGE", {{"WHOCHANGE", S::TempInt}}, W::ChatStr},
    {"COLORCHANGE", {{"WHOCHANGE", S::TempInt}}, W::ChatStr},
    {"NAMECHANGE", {{"WHOCHANGE", S::TempInt}, {"LASTNAME", S::ChatStr}}, W::ChatStr},
    {"LOOSEPROPADDED", {{"WHATPROP", S::TempInt}}, W::ChatStr},
    {"LOOSEPROPMOVED", {{"WHATPROP", S::TempInt}}, W::ChatStr},
    {"LOOSEPROPDELETED", {{"WHATPROP", S::TempInt}}, W::ChatStr},
    {"PROPDROPPED", {{"WHATPROP", S::TempInt}}, W::ChatStr},
    {"STATECHANGE", {{"LASTSTATE", S::TempInt}}, W::ChatStr},
    {"SIGNAL", {{"WHOSENT", S::TempInt}, {"SIGNALSTR", S::ChatStr}, {"ISPRIVATE", S::IsWhisper}}, W::ChatStr},
    {"KEYDOWN", {{"KEYSTR", S::ChatStr}}, W::KeyStr},
    {"KEYUP", {{"KEYSTR", S::ChatStr}}, W::Nothing},
    {"WEBDOCBEGIN", {{"DOCURL", S::ChatStr}}, W::ChatStr},
    {"WEBDOCDONE", {{"DOCURL", S::ChatStr}}, W::ChatStr},
    {"WEBTITLE", {{"NEWTITLE", S::ChatStr}}, W::ChatStr},
    {"WEBSTATUS", {{"NEWSTATUS", S::ChatStr}}, W::ChatStr},
    {"ROLLOVERUSER", {{"WHOROLL", S::MouseOverUser}}, W::ChatStr},
    {"ROLLOUTUSER", {{"WHOROLL", S::MouseOverUser}}, W::ChatStr},
    {"FRAMECHANGE", {{"FRAME", S::TempInt}}, W::ChatStr},
    {"LASTFRAME", {{"FRAME", S::TempInt}}, W::ChatStr},
    {"HTTPRECEIVED", {{"HEADERS", S::HttpHeaders}, {"FILENAME", S::ChatStr}, {"TYPE", S::HttpType}, {"CONTENTS", S::HttpContents}}, W::Received},
    {"HTTPRECIEVED", {{"HEADERS", S::HttpHeaders}, {"FILENAME", S::ChatStr}, {"TYPE", S::HttpType}, {"CONTENTS", S::HttpContents}}, W::Received},
    {"HTTPERROR", {{"HEADERS", S::HttpHeaders}, {"ERRORMSG", S::ChatStr}}, W::Nothing},
    {"HTTPRECEIVEPROGRESS", {{"BYTESRECEIVED", S::BytesDone}, {"TOTALBYTES", S::BytesLeft}}, W::Nothing},
    {"HTTPSENDPROGRESS", {{"BYTESSENT", S::BytesDone}, {"BYTESLEFT", S::BytesLeft}}, W::Nothing},
};

bool SameName(std::string_view a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char c = a[i];
    // Only the name asked for is raised, so keyUp matches KEYUP; b is compared as it stands.
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    if (c != b[i]) return false;
  }
  // Both names must end together: KEY against KEYDOWN leaves the loop at i = 3 with a D still to
  // come in b, so it fails.
  return i == a.size() && !b[i];
}

}  // namespace

const Row* Find(std::string_view event) {
  for (const Row& r : kRows)
    if (SameName(event, r.event)) return &r;
  return nullptr;
}

}  // namespace KeldarEventVariables
