// A braced block: its text copied with the comments left out, then tokenized by a nested
// call. A text deep in blocks is copied once a level, so the scan keeps to runs: it looks
// at each byte once, with a wide compare where a run is long, and copies the runs between
// comments whole.
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "script/engine/ZirnError.h"
#include "script/engine/ZirnMemory.h"
#include "script/engine/ZirnParser.h"

namespace {

template <char... Stops>
inline bool isStop(char c) {
  return ((c == Stops) || ...);
}

// The first byte at or after `at` that is one of Stops, or `end`.
template <char... Stops>
int64_t skipRun(const char* p, int64_t at, int64_t end) {
  // Runs between the bytes that matter are mostly short: a few looked at one by one first.
  for (const int64_t near = std::min(end, at + 8); at < near; ++at)
    if (isStop<Stops...>(p[at])) return at;
#if defined(__SSE2__)
  for (; at + 16 <= end; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)))), ...);
    if (const int mask = _mm_movemask_epi8(hits)) return at + __builtin_ctz(unsigned(mask));
  }
#endif
  for (; at < end; ++at)
    if (isStop<Stops...>(p[at])) return at;
  return end;
}

}  // namespace

ZirnRef<ZirnTokenList> ZirnParser::parseAtomList(int64_t n) {
  if (depth_ >= kMaxNesting)
    throw ZirnError("Parse error: blocks nested deeper than " + std::to_string(kMaxNesting) + " levels", n + 1 + so);
  ++so;
  const char* const p = script_.data();
  const int64_t size = int64_t(script_.size());
  const int64_t start = so;
  // The copy, with the comments left out: the runs before each comment are appended as the
  // scan passes them, so a block dense with comments keeps no list of their places.
  std::string body;
  int64_t from = start;
  // The bytes the scan stops at, one by one: a shape dense with them costs by their number.
  int64_t stops = 0;
  bool inString = false, closed = false;
  int64_t depth = 0;
  while (so < size) {
    if (inString) {
      so = skipRun<'"', '\\', 0>(p, so, size);
      // A backslash goes with the byte after it, so an escaped quote does not end the text.
      while (so < size && p[so] == '\\') {
        ++stops;
        ++so;
        if (so < size && p[so] != 0) ++so;
      }
      if (so >= size || p[so] == 0) break;
      if (p[so] == '"') {
        ++stops;
        inString = false;
        ++so;
      }
      continue;
    }
    so = skipRun<';', '#', '{', '}', '"', 0>(p, so, size);
    if (so >= size) break;
    const char c = p[so];
    if (c == 0) break;
    ++stops;
    if (c == ';' || c == '#') {
      body.append(p + from, size_t(so - from));
      so = skipRun<'\n', '\r', 0>(p, so, size);
      from = so;
      continue;
    }
    if (c == '}') {
      if (depth == 0) {
        closed = true;
        break;
      }
      --depth;
    } else if (c == '{') {
      ++depth;
    } else {
      inString = true;
    }
    ++so;
  }
  const int64_t stop = so;
  ZirnMemory::addReading(size_t(stops), ZirnMemory::kCharacterWalk);
  if (closed) ++so;
  if (inString) throw ZirnError("End of string not found.", so);
  // A block with no comment is copied in one piece of its exact size.
  if (body.empty()) body.reserve(size_t(stop - from));
  body.append(p + from, size_t(stop - from));

  // The copy is held while the block is read, and so are those of the blocks around it: each
  // counts against the scripts' memory until it is done with, so that blocks nested deep in a
  // long text are refused before their copies pile up.
  struct Held {
    ZirnMemory* memory;
    int64_t bytes;
    ~Held() {
      if (memory) memory->credit(bytes);
    }
  };
  // What it holds is its capacity, which a copy grown run by run may have beyond its size.
  ZirnMemory* memory = ZirnMemory::current();
  const int64_t holds = int64_t(body.capacity());
  if (memory) memory->charge(holds);
  const Held held { memory, holds };

  std::string_view savedScript = script_;
  int64_t savedSo = so, savedOffset = offset;
  ++depth_;
  ZirnRef<ZirnTokenList> nested;
  try {
    nested = tokenizeBytes(body, n + 1, true, &body);
  } catch (...) {
    --depth_;
    throw;
  }
  --depth_;
  script_ = savedScript;
  so = savedSo;
  offset = savedOffset;
  return nested;
}
