#include "core/Declares.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/TTSBridge.h"

namespace {

// "de_DE.UTF-8@euro" -> "de-DE"; "" for C and POSIX.
std::string Tag(std::string s) {
  s = s.substr(0, s.find_first_of(".@"));
  if (s.empty() || s == "C" || s == "POSIX") return {};
  for (char& c : s)
    if (c == '_') c = '-';
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return {};
  return s;
}

}  // namespace

std::string Declares::LanguageID() {
  std::string id;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) {
      id = Tag(v);
      break;
    }
  if (id.empty()) return "en,en;q=0.8";
  return id + "," + id.substr(0, id.find('-')) + ";q=0.8";
}

namespace {

int64_t gSerial = 0;

// The Unicode code points of UTF-8 text; a byte that starts no valid sequence stands for
// itself.
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    bool ok = n > 0 && i + n <= text.size();
    uint32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; ok && k < n; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      ok = (cont >> 6) == 2;
      c = (c << 6) | (cont & 0x3F);
    }
    out.push_back(ok ? c : b);
    i += ok ? n : 1;
  }
  return out;
}

std::string Trimmed(std::string s) {
  const char* ws = " \t\r\n\v\f";
  s.erase(0, s.find_first_not_of(ws));
  s.erase(s.find_last_not_of(ws) + 1);
  return s;
}

}  // namespace

int64_t Declares::GetHardDriveSerial() {
  if (gSerial != 0) return gSerial;
  std::string text;
  if (FILE* f = std::fopen(MachineIdFile.c_str(), "rb")) {
    // A machine id is 33 bytes; more than a few KiB is not one.
    char buffer[4096];
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (!failed) text = Trimmed(std::string(buffer, n));
  }
  uint32_t h = 0;
  if (!text.empty()) {
    for (uint32_t c : CodePoints(text)) h = (h * 31u + c) & 0x7FFFFFFFu;
  } else {
    const char* user = std::getenv("USER");
    if (!user || !*user) user = std::getenv("LOGNAME");
    h = 2166136261u;  // FNV-1a's offset basis and prime, over code points, kept to 31 bits
    for (uint32_t c : CodePoints(user && *user ? user : "linux-user")) h = ((h ^ c) * 16777619u) & 0x7FFFFFFFu;
  }
  gSerial = h == 0 ? 1 : int64_t(h);
  return gSerial;
}

void Declares::ForgetHardDriveSerial() { gSerial = 0; }

void Declares::SpeakText(const std::string& text, bool cancel) {
  if (text.empty()) return;
  TTSBridge::EnsureInitialized();
  if (TTSBridge::IsAvailable()) TTSBridge::Speak(text, cancel);
}

namespace {
// The last press's time: the window system's (ms) when the press had one, else the tick
// count; a pair of the two kinds is no double click.
int64_t gClickStamp = 0;
bool gClickStampIsEventTime = false;
}  // namespace

bool Declares::DoubleClickedAt(int64_t eventMs, int64_t ticks) {
  // The press's own time, as the window system stamped it: a loop that stalls between two
  // presses does not part them. 30 ticks are half a second.
  const bool fromEvent = eventMs != 0;
  const int64_t now = fromEvent ? eventMs : ticks;
  const bool quick = fromEvent ? uint32_t(now - gClickStamp) < 500u : now - gClickStamp < 30;
  if (gClickStamp != 0 && fromEvent == gClickStampIsEventTime && quick) {
    gClickStamp = 0;
    return true;
  }
  gClickStamp = now;
  gClickStampIsEventTime = fromEvent;
  return false;
}

void Declares::ResetDoubleClick() { gClickStamp = 0; }
