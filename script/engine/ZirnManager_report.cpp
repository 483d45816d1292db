// Error reports: a short trace text for the script error display and a framed block for
// the debug log. Script offsets are bytes; everything shown counts characters, so byte
// offsets are converted before any cut (a caret under the fault in non-ASCII text, and
// no cut through a UTF-8 sequence).
#include <vector>

#include "core/Globals.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnUtil.h"

namespace {

const fw::Color kErrorRed = fw::Color::RGB(0xFF, 0x60, 0x60);
const fw::Color kRuntimeRed = fw::Color::RGB(0xFF, 0x30, 0x30);

// A UTF-8 continuation byte has the form 10xxxxxx; any other byte starts a character, so counting
// the bytes that pass this test counts characters.
inline bool isLead(unsigned char c) { return (c & 0xC0) != 0x80; }

int64_t charCount(std::string_view s) {
  int64_t n = 0;
  for (unsigned char c : s) n += isLead(c);
  return n;
}

// Byte index of the 0-based character index (the size for one past the end).
size_t byteOfChar(std::string_view s, int64_t chars) {
  // A zero or negative index gives the start of the text, so a cut that begins before the text
  // begins at its first byte.
  if (chars <= 0) return 0;
  int64_t n = 0;
  // The count is compared before it is raised, so the hit is the lead byte with exactly `chars`
  // characters before it. In "aéb" index 2 gives byte 3, as é takes bytes 1 and 2.
  for (size_t i = 0; i < s.size(); ++i)
    if (isLead((unsigned char)s[i]) && n++ == chars) return i;
  return s.size();
}

// Takes the characters from `from` up to but not including `to`. Both ends are clamped to the
// text, and a reversed range gives an empty string.
std::string cutChars(std::string_view s, int64_t from, int64_t to) {
  size_t a = byteOfChar(s, from), b = byteOfChar(s, to);
  return std::string(s.substr(a, b > a ? b - a : 0));
}

// The character position of a byte offset into the text; past the end counts on by bytes.
int64_t charOfByte(std::string_view s, int64_t bytePos) {
  // Zero and negative offsets pass through unchanged, which keeps -1 as the mark for "no position"
  // that `highlightSource` tests for.
  if (bytePos <= 0) return bytePos;
  // For "é", two bytes long, offset 4 gives 1 + (4 - 2) = 3.
  if (size_t(bytePos) >= s.size()) return charCount(s) + (bytePos - int64_t(s.size()));
  return charCount(s.substr(0, size_t(bytePos)));
}

// Only A to Z change. The bytes of multi-byte UTF-8 characters all lie above ASCII, so they stay
// intact.
std::string lowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return r;
}

bool containsNoCase(std::string_view text, std::string_view phrase) {
  return lowerAscii(text).find(lowerAscii(phrase)) != std::string::npos;
}

// The seven spaces are as wide as the "ctx:   " label put before the first line, so the caret line
// stays aligned with the source line above it.
std::string indentLines(const std::string& s) {
  std::string r;
  for (char c : s) {
    r += c;
    if (c == '\n') r += "       ";
  }
  return r;
}

// The limit counts characters, so the cut falls between whole UTF-8 sequences; the dots show that
// something was left out.
std::string cutScript(const std::string& s) {
  if (charCount(s) <= 200) return s;
  return cutChars(s, 0, 200) + "...";
}

}  // namespace

std::string ZirnManager::highlightSource(const std::string& text, int64_t position, int64_t radius) {
  if (position == -1) return {};
  std::string t;
  t.reserve(text.size());
  // CR LF and a lone CR both become one LF, so the line split below has a single separator to look
  // for.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      t += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      t += text[i];
    }
  }
  int64_t length = charCount(t);
  // Negative positions other than -1 go to the start and those past the end go to the end, so an
  // offset outside the text still gets a caret.
  if (position < 0) position = 0;
  if (position > length) position = length;
  if (t.empty()) return {};
  // The views point into `t`, which must not change from here on. A text that ends in LF yields a
  // last, empty line, so the list has at least one entry.
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    size_t lf = t.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(std::string_view(t).substr(start));
      break;
    }
    lines.push_back(std::string_view(t).substr(start, lf - start));
    start = lf + 1;
  }
  std::string_view line;
  int64_t c = -1, s = 0;
  // `s` is the character position where the line starts. A position on the LF itself belongs to
  // the line it ends: in "ab\ncd" position 2 puts the caret just after "ab", while position 3 is
  // column 0 of "cd".
  for (auto l : lines) {
    int64_t L = charCount(l);
    if (position <= s + L) {
      line = l;
      c = position - s;
      break;
    }
    // The extra one is the LF, which the split removed from the line.
    s += L + 1;
  }
  if (c < 0) {
    line = lines.back();
    c = charCount(line);
  }
  const int64_t L = charCount(line);
  std::string shown;
  // A long line is cut to a window of 2 * radius characters around the caret, shifted rather than
  // shortened at either end. With radius 80, a line of 200 and the caret at 190, the window 110 to
  // 270 becomes 40 to 200.
  if (L > 2 * radius) {
    int64_t a = c - radius, b = c + radius;
    if (a < 0) {
      a = 0;
      b = 2 * radius;
    }
    if (b > L) {
      a = std::max<int64_t>(0, a - (b - L));
      b = L;
    }
    shown = cutChars(line, a, b);
    // The caret column follows the cut, and the leading dots then move it by three: in that
    // example 190 becomes 150, then 153.
    c -= a;
    if (a > 0) {
      shown = "..." + shown;
      c += 3;
    }
    if (b < L) shown += "...";
  } else {
    shown = std::string(line);
  }
  return shown + "\n" + std::string(size_t(std::max<int64_t>(c, 0)), ' ') + "^";
}

// Answers a character position, not a byte offset, so the result can stand beside those of
// `charOfByte`; -1 when either string is empty or nothing matches.
int64_t ZirnManager::lastIndexOfStr(const std::string& text, const std::string& find) {
  if (text.empty() || find.empty()) return -1;
  size_t at = text.rfind(find);
  return at == std::string::npos ? -1 : charCount(std::string_view(text).substr(0, at));
}

std::string ZirnManager::friendlyHint(const std::string& message) {
  if (message.empty()) return {};
  struct Row {
    const char* a;
    const char* b;  // a second phrase: either (or both, see below) must appear
    bool both;
    const char* hint;
  };
  static const Row rows[] = {
      {"End of string not found", nullptr, false,
       "An opening quote was never closed. The caret (^) points at the offending \" -- look for where you meant to close it."},
      {"unexpected '}'", nullptr, false,
       "An extra } was found with no matching {. Check brace nesting around the caret (^)."},
      {"']' without a matching '['", nullptr, false,
       "An extra ] was found with no matching [. Check bracket nesting around the caret (^)."},
      {"Unexpected character", nullptr, false,
       "An unexpected character appeared (often a typo, or a non-printable character pasted from elsewhere)."},
      {"Cannot pop from an empty stack", "Unable to pop token, the stack is empty", false,
       "A command tried to read a value but the stack was empty. The command before this consumed more values than were "
       "pushed."},
      {"Stack depth of", nullptr, false,
       "The stack is shallower than expected. A previous command ate more values than it should."},
      {"Expected ", "Got ", true,
       "A command expected one type of value but got another. Check that you're pushing the right kind of value (string vs "
       "integer vs array vs hash)."},
      {"Argument type mismatch", "Type mismatch or incompatible data type", false,
       "Wrong type passed to a command. Check the command's documentation for the expected argument types."},
      {"Variable '", nullptr, false,
       "The named variable doesn't exist in this scope. Did you SET it first, or did you misspell it?"},
      {"Array index", "Out of bounds: index", false,
       "An array index reached past the end. Remember some commands use 1-based indexing (ARRAYSEARCH returns 0 = not "
       "found)."},
      {"Attempted to fetch nonexistant array item", "You requested element #", false,
       "An array index reached past the end. Remember some commands use 1-based indexing (ARRAYSEARCH returns 0 = not "
       "found)."},
      {"Max call stack depth of", nullptr, false,
       "The script called itself too many times (likely infinite recursion). Look for an EXEC that calls the same block "
       "unconditionally."},
      {"Bad GREPSTR search pattern", nullptr, false, "The regex pattern has a syntax error. Check escapes and parentheses."},
  };
  // The first matching row wins, so order matters. "unexpected" contains "expected", so the rows
  // for stray characters must stay ahead of the "Expected " row, which also asks for "Got " to
  // avoid matching too much.
  for (const Row& r : rows) {
    bool a = containsNoCase(message, r.a);
    bool b = r.b && containsNoCase(message, r.b);
    if (r.both ? (a && b) : (a || b)) return r.hint;
  }
  return {};
}

// Gives an excerpt only when the top of the call stack is a list. The position is that of its
// current token, or of the list itself when it has no current token.
std::string ZirnManager::scriptContextDisplay() const {
  if (callStack.empty() || !callStack.back().list) return {};
  const ZirnTokenList& L = *callStack.back().list;
  const ZirnToken* t = L.getCurrentToken();
  int64_t pos = t ? t->scriptCharacterOffset : L.scriptCharacterOffset;
  const std::string& src = L.sourceScript();
  int64_t rel = pos - L.characterOffsetCompensation;
  // The test for -1 looks at `pos`, before the compensation is taken off: with a compensation of
  // 100 an unknown position would become -101, and `highlightSource` would clamp that to the start
  // and draw a misleading caret.
  return highlightSource(src, pos == -1 ? -1 : charOfByte(src, rel), 80);
}

// Builds two texts: `T`, short and with a hint, for the trace event, and `B`, the framed block for
// the debug log. The item and excerpt are read from the top of the call stack, so call this before
// the stack is cleared or rewound.
void ZirnManager::outputError(const std::string& S, const ZirnError& error, int64_t C) {
  const std::string& M = error.Message();
  const int64_t O = error.characterOffset;
  std::string E, T;
  if (O != -1) {
    // `C` is the offset at which `S` begins in the error's numbering: offset 130 with compensation
    // 100 is byte 30 of `S`.
    const int64_t N = O - C;
    if (!callStack.empty() && callStack.back().list) {
      const ZirnTokenList& L = *callStack.back().list;
      const std::string& src = L.sourceScript();
      E = highlightSource(src, charOfByte(src, N - L.characterOffsetCompensation), 80);
    }
    const int64_t Nc = charOfByte(S, N);
    std::string P = "At character " + std::to_string(Nc) + ": ";
    int64_t F = Nc;
    // An unclosed string is noticed only where the script ends, so the last quote in `S` is
    // reported as its start. For `1 "abc` failing at 6, the text names character 2 as the quote
    // and 6 as the end.
    if (containsNoCase(M, "End of string not found") && !S.empty()) {
      int64_t Q = lastIndexOfStr(S, "\"");
      if (Q >= 0) {
        P = "Unclosed quote opened at character " + std::to_string(Q) + " (parser ran out of script at " +
            std::to_string(Nc) + "): ";
        F = Q;
      }
    }
    // `S` serves for the excerpt only when the running list gave none, and only then does the
    // caret use `F`, the quote's position if one was found.
    if (E.empty() && !S.empty()) E = highlightSource(S, F, 80);
    T = P + "\n" + M + "\n" + E;
  } else {
    T = M;
  }
  std::string H = friendlyHint(M);
  if (!H.empty()) T += "\nHint: " + H;

  ZirnReportScope scope = reportScope();
  std::string B = "--- ZIRN ERROR ---\n";
  B += "scope: " + scope.scope + scope.suffix + "\n";
  B += "class: " + std::string(error.TypeName()) + "\n";
  B += "msg:   " + M + "\n";
  B += "char:  " + std::to_string(O) + " (compensation=" + std::to_string(C) + ")\n";
  if (ZirnToken* item = currentRunnableToken()) B += "item:  " + ZirnUtil::className(item) + "\n";
  if (!E.empty()) B += "ctx:   " + indentLines(E) + "\n";
  if (!S.empty()) B += "src:   " + cutScript(S) + "\n";
  B += "------------------";

  // A stale run reaches the debug log only: the return comes before the trace event and before the
  // host is told of a memory bound.
  if (scope.staleRun) {
    Globals::DebugLogCat(Globals::ZIRN, "(from a room already left, not shown)\n" + B, kErrorRed);
    return;
  }
  traceMessage(T);
  Globals::DebugLogCat(Globals::ZIRN, B, kErrorRed);
  // The memory bound is recognised by comparing the whole message, so an error raised for it must
  // carry exactly the text of `outOfMemoryText`.
  if (M == memory->outOfMemoryText()) boundMet(memory->boundText(), isRoomScript());
}

// Unlike `outputError`, this sends the same framed block to the trace event and the debug log. `W`
// names the place that caught the exception. The excerpt comes from `scriptContextDisplay`, so the
// call stack must still be as the failure left it.
void ZirnManager::outputRuntimeException(const std::string& className, const std::string& message, const std::string& S,
                                         const std::string& W) {
  ZirnReportScope scope = reportScope();
  std::string B = "--- ZIRN RUNTIME EXCEPTION ---\n";
  B += "site:  " + W + "\n";
  B += "scope: " + scope.scope + scope.suffix + "\n";
  B += "class: " + className + "\n";
  B += "msg:   " + message + "\n";
  if (ZirnToken* item = currentRunnableToken()) B += "item:  " + ZirnUtil::className(item) + "\n";
  std::string ctx = scriptContextDisplay();
  if (!ctx.empty()) B += "ctx:   " + indentLines(ctx) + "\n";
  if (!S.empty()) B += "src:   " + cutScript(S) + "\n";
  B += "-----------------------------";
  traceMessage(B);
  Globals::DebugLogCat(Globals::ZIRN, B, kRuntimeRed);
  Globals::DebugLogCat(Globals::ZIRN, "ZIRN runtime exception at " + W + ": " + message, kRuntimeRed);
}
