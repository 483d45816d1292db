// ADDHEADER, REMOVEHEADER and RESETHEADERS: the headers a script kind's later requests
// carry, kept in its downloader. The defaults that say who asks are written over the set
// again before each request, so a script adds headers but changes none of those.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Globals.h"
#include "host/HostCommandFrame.h"
#include "host/ScriptDownloader.h"
#include "host/pen_commands.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"

using namespace HostFrame;

namespace {

bool TokenChar(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(char(c)) != std::string_view::npos;
}

// What the script may not put in a request: a name that is no header name, a value that
// would end the header line and start another, or a header that frames the request itself.
const char* Refusal(const std::string& name, const std::string& value) {
  if (name.empty()) return "empty name";
  for (unsigned char c : name)
    if (!TokenChar(c)) return "not a header name";
  for (unsigned char c : value)
    if (c == '\r' || c == '\n' || c == '\0') return "line break in the value";
  for (const char* framing : {"Host", "Content-Length", "Transfer-Encoding", "Connection"})
    if (fw::String::Compare(name, framing) == 0) return "the request's own header";
  return nullptr;
}

// The set lasts for the connection and is copied into every request: it is held to what
// servers take in a request's head.
constexpr size_t kMaxHeaders = 64;
constexpr size_t kMaxHeaderBytes = 16 * 1024;

bool Fits(const HTTPHeaders& set, const std::string& name, const std::string& value) {
  size_t count = 1, bytes = name.size() + value.size();
  for (const auto& [k, v] : set) {
    if (fw::String::Compare(k, name) == 0) continue;  // replaced
    ++count;
    bytes += k.size() + v.size();
  }
  return count <= kMaxHeaders && bytes <= kMaxHeaderBytes;
}

ScriptDownloader* Loader(ZirnExecutionContext& c) {
  KeldarController* kc = Controller(c);
  return kc ? &kc->initScriptLoader() : nullptr;
}

// name value ADDHEADER: an empty value takes a header away.
void AddHeader(ZirnExecutionContext& c) {
  const std::string value = PopText(c);
  const std::string name = PopText(c);
  ScriptDownloader* d = Loader(c);
  if (!d) return;
  if (const char* why = Refusal(name, value)) {
    Globals::AppendCrashLog("SEC", std::string("ADDHEADER refused (") + why + "): " + fw::CutUTF8(name, 64));
    return;
  }
  auto& set = d->requestHeaders;
  if (value.empty() && set.count(name)) set.erase(name);
  else if (Fits(set, name, value)) set[name] = value;  // what would not fit is not taken
  d->setGetHeaders();
}

void RemoveHeader(ZirnExecutionContext& c) {
  const std::string name = PopText(c);
  if (ScriptDownloader* d = Loader(c)) d->requestHeaders.erase(name);
}

void ResetHeaders(ZirnExecutionContext& c) {
  if (ScriptDownloader* d = Loader(c)) d->resetHeaders();
}

const HostCommandRow kRows[] = {
    {"ADDHEADERCommand", AddHeader},
    {"REMOVEHEADERCommand", RemoveHeader},
    {"RESETHEADERSCommand", ResetHeaders},
};

}  // namespace

void KeldarPenCommands::RegisterWebHeaders() { Register(kRows); }
