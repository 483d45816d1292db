#include <cstdio>
#include "core/Declares.h"

#include "core/TTSBridge.h"

#include <cctype>
#include <cstdlib>
#include <vector>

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
  std::vector<std::string> tags;
  auto add = [&](const std::string& t) {
    if (t.empty()) return;
    for (const auto& x : tags)
      if (x == t) return;
    tags.push_back(t);
  };
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string rest = list;
    size_t at = 0;
    while (at <= rest.size()) {
      size_t end = rest.find(':', at);
      add(Tag(rest.substr(at, end == std::string::npos ? std::string::npos : end - at)));
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  if (tags.empty())
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* v = std::getenv(name); v && *v) {
        add(Tag(v));
        break;
      }
  if (tags.empty()) return "en-US";
  std::string out;
  for (const auto& t : tags) out += (out.empty() ? "" : ",") + t;
  return out;
}

int64_t Declares::GetHardDriveSerial() {
  static const int64_t serial = [] {
    std::string text;
    if (FILE* f = std::fopen("/etc/machine-id", "rb")) {
      char buffer[256];
      const size_t n = std::fread(buffer, 1, sizeof buffer, f);
      std::fclose(f);
      text.assign(buffer, n);
      while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    }
    if (text.empty()) {
      const char* user = std::getenv("USER");
      if (!user || !*user) user = std::getenv("LOGNAME");
      text = user && *user ? user : "linux-user";
    }
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    const int64_t v = int64_t(h & 0x7FFFFFFFu);
    return v == 0 ? 1 : v;
  }();
  return serial;
}

void Declares::SpeakText(const std::string& text, bool cancel) {
  TTSBridge::EnsureInitialized();
  if (TTSBridge::IsAvailable()) TTSBridge::Speak(text, cancel);
}
