// Script alarms, and the script error report: folded when the same error repeats, coloured
// line by line for the script error window.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Globals.h"
#include "core/Pref.h"
#include "platform/base/String.h"
#include "host/HostHooks.h"
#include "host/KeldarController.h"
#include "host/KeldarZirnExecutionContext.h"
#include "host/KeldarZirnManager.h"
#include "room/TheRoom.h"
#include "room/model/DoorInfo.h"
#include "script/engine/ZirnAlarm.h"

namespace {

// One fold for the program: the same report from two tabs folds. A report is known again by
// its scope and by the length and a hash of its text's case fold, so that a text of a
// megabyte is neither kept nor joined to its scope to be compared.
struct ErrorFold {
  bool set { false };
  std::string scope;
  uint64_t textHash { 0 };
  size_t textBytes { 0 };
  int64_t repeatCount { 0 };
};
ErrorFold& Fold() {
  static ErrorFold f;
  return f;
}

const fw::Color kGrey = fw::Color::RGB(128, 128, 128);
const fw::Color kRed = fw::Color::RGB(255, 0, 0);
const fw::Color kOrange = fw::Color::RGB(255, 128, 0);
const fw::Color kDarkYellow = fw::Color::RGB(204, 153, 0);
const fw::Color kPurple = fw::Color::RGB(170, 0, 255);

std::string_view Trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A hash of a byte stream fed in pieces of any size: the same bytes give the same hash
// however they were cut.
class StreamHash {
public:
  void Word(uint64_t w) {  // eight bytes, the first in the lowest
    if (mHeld == 0) return Mix(w);
    Mix(mAcc | (w << (8 * mHeld)));
    mAcc = w >> (64 - 8 * mHeld);
  }
  void Byte(unsigned char b) {
    mAcc |= uint64_t(b) << (8 * mHeld);
    if (++mHeld == 8) {
      mHeld = 0;
      Mix(std::exchange(mAcc, 0));
    }
  }
  void Bytes(std::string_view s) {
    for (unsigned char b : s) Byte(b);
  }
  uint64_t Done(size_t bytes) {
    Mix(mAcc ^ (uint64_t(mHeld) << 56));
    return Avalanche(mHash ^ bytes);
  }

private:
  static uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
  static uint64_t Avalanche(uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
  }
  void Mix(uint64_t w) {
    mHash ^= Rotl(w * 0xC2B2AE3D27D4EB4Full, 31) * 0x9E3779B185EBCA87ull;
    mHash = Rotl(mHash, 27) * 0x9E3779B185EBCA87ull + 0x85EBCA77C2B2AE63ull;
  }
  uint64_t mHash { 0x27D4EB2F165667C5ull }, mAcc { 0 };
  int mHeld { 0 };
};

struct Span {
  size_t at, bytes;
};

// One walk over the text: its lines as they lie (a line ends at CR, LF or CR LF; the last
// one, empty or not, is a line too), and the length and hash of the text's case fold, which
// is what the fold compares (CaseFold folds each character alone, ASCII as its 26 letters).
struct Walked {
  std::vector<Span> lines;
  uint64_t hash { 0 };
  size_t foldedBytes { 0 };
};
Walked Walk(std::string_view text) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  auto hasByte = [](uint64_t w, unsigned char b) {
    const uint64_t x = w ^ (kOnes * b);
    return ((x - kOnes) & ~x & kHigh) != 0;
  };
  Walked out;
  StreamHash hash;
  size_t folded = 0, lineAt = 0, i = 0;
  const size_t n = text.size();
  while (i < n) {
    if (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, text.data() + i, 8);
      if (!(w & kHigh) && !hasByte(w, '\r') && !hasByte(w, '\n')) {
        // Eight ASCII bytes, none a line end: their upper-case letters lowered together.
        const uint64_t fromA = w + kOnes * (0x80 - 'A'), pastZ = w + kOnes * (0x80 - 'Z' - 1);
        hash.Word(w | ((fromA & ~pastZ & kHigh) >> 2));
        folded += 8;
        i += 8;
        continue;
      }
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      hash.Byte(c >= 'A' && c <= 'Z' ? c + 32 : c);
      ++folded;
      if (c == '\r' || c == '\n') {
        out.lines.push_back({lineAt, i - lineAt});
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
          hash.Byte('\n');
          ++folded;
          ++i;
        }
        lineAt = i + 1;
      }
      ++i;
      continue;
    }
    // A run of bytes beyond ASCII, folded a few hundred bytes at a time: a piece ends before
    // an ASCII byte or a lead byte, where a character always starts.
    size_t end = i + 1;
    while (end < n) {
      const unsigned char b = static_cast<unsigned char>(text[end]);
      if (b < 0x80 || (b >= 0xC0 && end - i >= 256)) break;
      ++end;
    }
    const std::string piece = fw::String::CaseFold(text.substr(i, end - i));
    hash.Bytes(piece);
    folded += piece.size();
    i = end;
  }
  out.lines.push_back({lineAt, n - lineAt});
  out.hash = hash.Done(folded);
  out.foldedBytes = folded;
  return out;
}

}  // namespace

void KeldarController::ResetErrorFold() { Fold() = {}; }

void KeldarController::logError(const std::string& message) {
  KeldarZirnManager::LogErrorLine(message);
  if (staleRun) return;
  HostHooks& hooks = HostHooks::Get();
  if (!hooks.ShowScriptErrors() || Pref::scriptErrorsHidden) return;

  const std::string id = std::to_string(lastParsedSpotid);
  std::string scope;
  if (lastParsedSpotid == kCachedSpot) scope = "Cached Script (server)";
  else if (misRoomScript) scope = "Room Script (spot ID: " + id + ")";
  else scope = "User-provided Script (cyborg/macro, spot ID: " + id + ")";
  const std::string_view text =
      message.empty() ? std::string_view("(no error message provided by Zirnscript engine)") : std::string_view(message);

  ErrorFold& f = Fold();
  const Walked walked = Walk(text);
  if (f.set && f.textBytes == walked.foldedBytes && f.textHash == walked.hash && fw::String::Equals(scope, f.scope)) {
    ++f.repeatCount;
    if (f.repeatCount == 50 || (f.repeatCount > 50 && f.repeatCount % 500 == 0))
      hooks.ScriptErrorLine("  (same error still repeating, x" + std::to_string(f.repeatCount) + ")", kGrey);
    return;
  }
  if (f.repeatCount > 0)
    hooks.ScriptErrorLine("  (previous error repeated " + std::to_string(f.repeatCount) + " more time(s))", kGrey);
  f = {true, scope, walked.hash, walked.foldedBytes, 0};
  hooks.ScriptErrorLine(std::string(40, '-'), kGrey);
  hooks.ScriptErrorLine("Zirnscript error in " + scope + ".", kRed);
  for (const Span& span : walked.lines) {
    const std::string_view line = text.substr(span.at, span.bytes);
    const std::string_view t = Trimmed(line);
    fw::Color c = kPurple;
    if (t.size() >= 5 && fw::String::EqualsAscii(t.substr(0, 5), "HINT:")) c = kOrange;
    else if (t == "^") c = kDarkYellow;
    hooks.ScriptErrorLine(line, c);
  }
}

// ---- alarms

void KeldarController::setScriptAlarm(ZirnTokenList& list, int64_t spotId, int64_t ticks, int64_t alarmSpot) {
  if (!scriptManager) return;
  auto ctx = zirnMake<KeldarZirnExecutionContext>(scriptManager.get());
  ctx->hotspotId = spotId;
  ZirnRef<ZirnAlarm> alarm = ZirnAlarm::Constructor(list, *scriptManager, ticks, ctx);
  alarm->spotid = alarmSpot;
}

void KeldarController::setSpotAlarm(bool roomKind, int64_t spotId, int64_t ticks) {
  if (!scriptManager || !parentroom) return;
  if (!roomKind) {
    auto user = HostHooks::Get().CyborgZirn();
    if (!user) return;
    if (ZirnRef<ZirnTokenList> h = user->Lookup("ALARM")) setScriptAlarm(*h, 0, ticks);
    return;
  }
  if (auto spot = parentroom->RETURNdoorINDEX(spotId)) {
    auto handlers = SpotHandlers(*spot);
    if (!handlers) return;
    if (ZirnRef<ZirnTokenList> h = handlers->Lookup("ALARM")) setScriptAlarm(*h, spotId, ticks);
    return;
  }
  // The cached script's alarm waits like every other: run at once, a handler that re-arms
  // itself would recurse until the call depth gives out.
  if (spotId == kCachedSpot && CachedZirnEvents)
    if (ZirnRef<ZirnTokenList> h = CachedZirnEvents->Lookup("ALARM")) setScriptAlarm(*h, kCachedSpot, ticks);
}
