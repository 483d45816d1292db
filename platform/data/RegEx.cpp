#include "platform/data/RegEx.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>

#include "platform/base/StringSearch.h"

namespace fw {

// The compiled pattern, kept while pattern and options stay the same.
struct RegEx::Compiled {
  std::string pattern;
  RegExOptions options;
  bool counted = false;  // with the engine's callout before every item, which counts the work
  bool checked = false;  // for subjects the search has checked itself (see `Runs`)
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  pcre2_match_context* context = nullptr;  // made when a search first sets a limit or counts

  ~Compiled() {
    pcre2_match_context_free(context);
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
  }
};

RegEx::RegEx() = default;
RegEx::~RegEx() = default;

namespace {

// The offset of the first byte at or after `from` that starts no well-formed UTF-8
// character (an overlong form, a surrogate, past U+10FFFF, a stray or missing continuation
// byte, as the engine judges them), or the subject's length.
size_t validUntil(std::string_view s, size_t from) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = from;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    const size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (!length || n - i < length) return i;
    for (size_t k = 1; k < length; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return i;
    const unsigned char second = p[i + 1];
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second >= 0x90))
      return i;
    i += length;
  }
  return n;
}

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// The runs of valid UTF-8 in one subject, found once as a loop of searches walks it: each
// search hands the engine its run unchecked, so that a loop of many matches costs its
// matches, not a check of the whole rest of the subject at each. Invalid bytes part the runs
// as the engine's own reading of such a subject does: no match crosses them, and their edges
// are neither the start nor the end of a line. (A few assertions read otherwise at a run's
// edges: \A, \z and \Z hold there too, a line start after a line feed that ends a run does
// not, and no empty match is found among the invalid bytes themselves.)
struct RegEx::Runs {
  std::string_view subject;
  size_t begin = 0, end = 0;  // the run in hand

  explicit Runs(std::string_view s) : subject(s), end(validUntil(s, 0)) {}
  // The next run, past the invalid bytes at the present run's end (the first of them, then
  // every continuation byte after it, as often as what follows is invalid too); after the
  // last, the subject's end once, where an empty match may still be found. False after that.
  bool next() {
    if (end >= subject.size()) return false;
    size_t at = end;
    while (at < subject.size()) {
      ++at;
      while (at < subject.size() && continuationByte(subject[at])) ++at;
      if (at >= subject.size()) break;
      const size_t until = validUntil(subject, at);
      if (until > at) {
        begin = at;
        end = until;
        return true;
      }
    }
    begin = end = subject.size();
    return true;
  }
  // The run a search from `from` starts in, and where in it: one from within invalid bytes
  // starts at the next run. False when none is left.
  bool locate(size_t& from) {
    while (from > end)
      if (!next()) return false;
    if (from < begin) from = begin;
    while (from > begin && from < end && continuationByte(subject[from])) ++from;
    return true;
  }
};

namespace {

bool sameOptions(const RegExOptions& a, const RegExOptions& b) {
  // The limits are the search's, not the compiled pattern's.
  return a.CaseSensitive == b.CaseSensitive && a.DotMatchAll == b.DotMatchAll && a.Greedy == b.Greedy &&
         a.JIT == b.JIT;
}

std::string errorText(int code) {
  PCRE2_UCHAR buffer[256];
  pcre2_get_error_message(code, buffer, sizeof buffer);
  return reinterpret_cast<char*>(buffer);
}

// The work of a counted search so far, kept by the callout before each item.
struct WorkTally {
  std::string_view pattern;
  const pcre2_code* code;
  uint64_t work;
  uint64_t limit;    // 0: none
  size_t last;       // where in the subject the last callout found the search
  uint64_t prepaid;  // bytes charged ahead for the item that callout came before
};

int64_t smallNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return -1;
  int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The group a back reference names; 0 for one by relative number or by a name that several
// groups share (the longest group caught stands for it), -1 when the item is none.
int64_t referencedGroup(std::string_view atom, const pcre2_code* code) {
  auto named = [code](std::string_view name) -> int64_t {
    const std::string text(name);
    const int n = pcre2_substring_number_from_name(code, reinterpret_cast<PCRE2_SPTR>(text.c_str()));
    return n > 0 ? n : 0;
  };
  if (atom.size() >= 2 && atom[0] == '\\' && atom[1] >= '1' && atom[1] <= '9') {
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    const int64_t n = smallNumber(atom.substr(1));
    return n >= 1 && n <= int64_t(groups) ? n : -1;  // else a character in octal
  }
  if (atom.starts_with("\\g")) {
    std::string_view ref = atom.substr(2);
    if (!ref.empty() && (ref.front() == '<' || ref.front() == '\'')) return -1;  // a call of the group
    if (ref.size() >= 2 && ref.front() == '{' && ref.back() == '}') ref = ref.substr(1, ref.size() - 2);
    if (const int64_t n = smallNumber(ref); n >= 0) return n;
    if (!ref.empty() && (ref.front() == '-' || ref.front() == '+')) return 0;
    return named(ref);
  }
  if (atom.size() >= 4 && atom.starts_with("\\k") && std::string_view("<'{").find(atom[2]) != std::string_view::npos)
    return named(atom.substr(3, atom.size() - 4));
  if (atom.starts_with("(?P=") && atom.ends_with(")")) return named(atom.substr(4, atom.size() - 5));
  return -1;
}

// The bytes the item must scan before it can fail, where that can be many: the least count
// of a counted repeat, times the referenced group's length for a back reference. Charged
// ahead, as no callout comes after an item that fails to see how far it went.
uint64_t leastScan(std::string_view item, const pcre2_callout_block& b, const pcre2_code* code) {
  // A group's items count on their own; "(?P=name)" is a back reference.
  if (item.empty() || item[0] == ')' || item[0] == '|' || (item[0] == '(' && !item.starts_with("(?P=")))
    return 0;
  while (item.size() >= 3 && item[item.size() - 2] == '\\' && (item.back() == 'Q' || item.back() == 'E'))
    item.remove_suffix(2);
  if (item.size() >= 3 && (item.back() == '+' || item.back() == '?') && item[item.size() - 2] == '}')
    item.remove_suffix(1);  // possessive or lazy
  std::string_view atom = item;
  uint64_t least = 1;
  if (item.size() >= 3 && item.back() == '}') {
    const size_t open = item.rfind('{');
    // "{m}", "{m,}" or "{m,n}" after an atom, not the braces of an escape such as "\x{41}".
    const bool escape = open == 2 && item[0] == '\\' && std::string_view("xoNpPgk").find(item[1]) != std::string_view::npos;
    if (open != std::string_view::npos && open > 0 && !escape) {
      const std::string_view count = item.substr(open + 1, item.size() - open - 2);
      const std::string_view low = count.substr(0, count.find(','));
      const size_t comma = count.find(',');
      const std::string_view high = comma == std::string_view::npos ? std::string_view() : count.substr(comma + 1);
      const int64_t m = smallNumber(low);
      if (m >= 0 && (high.empty() || smallNumber(high) >= 0)) {
        least = uint64_t(m);
        atom = item.substr(0, open);
      }
    }
  }
  uint64_t each = 1;
  if (const int64_t group = referencedGroup(atom, code); group >= 0) {
    auto length = [&b](uint32_t g) -> uint64_t {
      const PCRE2_SIZE from = b.offset_vector[2 * g], to = b.offset_vector[2 * g + 1];
      return from == PCRE2_UNSET || to == PCRE2_UNSET || to < from ? 0 : to - from;
    };
    each = 0;
    if (group > 0) {
      if (uint32_t(group) < b.capture_top) each = length(uint32_t(group));
    } else {
      for (uint32_t g = 1; g < b.capture_top; ++g) each = std::max(each, length(g));
    }
  }
  const uint64_t left = b.subject_length > b.current_position ? b.subject_length - b.current_position : 0;
  return std::min(left, least * each);
}

int countWork(pcre2_callout_block* b, void* data) {
  WorkTally& t = *static_cast<WorkTally*>(data);
  const size_t at = b->current_position;
  uint64_t passed = at > t.last ? at - t.last : 0;
  // What was charged ahead for the item just matched is part of the way it went on.
  if (!(b->callout_flags & PCRE2_CALLOUT_BACKTRACK)) passed -= std::min(passed, t.prepaid);
  t.last = at;
  const size_t itemAt = std::min<size_t>(b->pattern_position, t.pattern.size());
  t.prepaid = leastScan(t.pattern.substr(itemAt, b->next_item_length), *b, t.code);
  t.work += RegEx::kItemWork + passed + t.prepaid;
  return t.limit && t.work > t.limit ? PCRE2_ERROR_CALLOUT : 0;
}

}  // namespace

bool RegEx::isCompiled(bool counted, bool checked) const {
  return compiled_ && compiled_->pattern == SearchPattern && sameOptions(compiled_->options, Options) &&
         compiled_->counted == counted && compiled_->checked == checked;
}

void RegEx::RefuseTooLong(std::string_view pattern) {
  if (pattern.size() > kMaxPatternBytes)
    throw RegExException(errorText(PCRE2_ERROR_PATTERN_TOO_LARGE) + " at offset " + std::to_string(kMaxPatternBytes),
                         PCRE2_ERROR_PATTERN_TOO_LARGE);
}

RegEx::Compiled& RegEx::compiled(bool counted, bool checked) {
  if (isCompiled(counted, checked)) return *compiled_;
  // A subject the search checks itself is handed over valid, so the engine need not be
  // ready for invalid bytes; any other it reads with them.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP | (checked ? 0 : PCRE2_MATCH_INVALID_UTF);
  if (!Options.CaseSensitive) flags |= PCRE2_CASELESS;
  if (Options.DotMatchAll) flags |= PCRE2_DOTALL;
  if (!Options.Greedy) flags |= PCRE2_UNGREEDY;
  if (counted) flags |= PCRE2_AUTO_CALLOUT;
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(SearchPattern.data()), SearchPattern.size(), flags,
                                   &error, &offset, nullptr);
  if (!code) throw RegExException(errorText(error) + " at offset " + std::to_string(offset), error);
  auto c = std::make_unique<Compiled>();
  c->pattern = SearchPattern;
  c->options = Options;
  c->counted = counted;
  c->checked = checked;
  c->code = code;
  c->matchData = pcre2_match_data_create_from_pattern(code, nullptr);
  // When the JIT is not there, matching still works, slower; a counted search counts what
  // the engine itself does, the same on every machine.
  if (Options.JIT && !counted) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  compiled_ = std::move(c);
  return *compiled_;
}

bool RegEx::match(std::string_view subject, int64_t startByte, std::vector<RegExMatch::Group>& groups,
                  uint64_t* work, Runs* runs) {
  uint64_t own = 0;
  if (!work && Options.WorkLimit) work = &own;
  using Limit = RegExLimitException::Limit;
  const bool fresh = !isCompiled(work != nullptr, runs != nullptr);
  // Refused before it costs a compile.
  if (fresh) RefuseTooLong(SearchPattern);
  if (work && fresh) *work += kCompileWork * SearchPattern.size();
  Compiled& c = compiled(work != nullptr, runs != nullptr);
  // A match can fail before any item is tried (a byte the subject lacks), so the compile
  // alone may spend what was left.
  if (work && Options.WorkLimit && *work > Options.WorkLimit)
    throw RegExLimitException("work limit exceeded", PCRE2_ERROR_CALLOUT, Limit::Work);
  if (startByte < 0 || startByte > static_cast<int64_t>(subject.size())) return false;
  if ((Options.MatchLimit || Options.DepthLimit || work) && !c.context) {
    c.context = pcre2_match_context_create(nullptr);
    if (!c.context) throw RegExException("no memory for the match limits", PCRE2_ERROR_NOMEMORY);
  }
  WorkTally tally {SearchPattern, c.code, work ? *work : 0, Options.WorkLimit, 0, 0};
  if (c.context) {
    uint32_t depth = Options.DepthLimit, matches = Options.MatchLimit;
    if (!depth) pcre2_config(PCRE2_CONFIG_DEPTHLIMIT, &depth);
    if (!matches) pcre2_config(PCRE2_CONFIG_MATCHLIMIT, &matches);
    pcre2_set_depth_limit(c.context, depth);
    pcre2_set_match_limit(c.context, matches);
    pcre2_set_callout(c.context, work ? countWork : nullptr, &tally);
  }
  // Without runs, the engine reads the whole subject, checking it; with them, one run after
  // another, unchecked, the invalid bytes between them passed over as a search passes them.
  size_t from = static_cast<size_t>(startByte), base = 0;
  std::string_view part = subject;
  uint32_t flags = 0;
  if (runs) {
    const size_t asked = from;
    if (!runs->locate(from)) return false;
    tally.work += from - asked;
  }
  int rc = 0;
  for (;;) {
    if (runs) {
      base = runs->begin;
      part = subject.substr(base, runs->end - base);
      flags = PCRE2_NO_UTF_CHECK | (base > 0 ? PCRE2_NOTBOL : 0) | (runs->end < subject.size() ? PCRE2_NOTEOL : 0);
    }
    tally.last = from - base;
    tally.prepaid = 0;
    rc = pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(part.data()), part.size(), static_cast<PCRE2_SIZE>(from - base),
                     flags, c.matchData, c.context);
    if (rc != PCRE2_ERROR_NOMATCH || !runs) break;
    const size_t end = runs->end;
    if (!runs->next()) break;
    tally.work += runs->begin - end;
    from = runs->begin;
  }
  if (work) *work = tally.work;
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc == PCRE2_ERROR_CALLOUT && work) throw RegExLimitException("work limit exceeded", rc, Limit::Work);
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
      rc == PCRE2_ERROR_JIT_STACKLIMIT)
    throw RegExLimitException(errorText(rc), rc, rc == PCRE2_ERROR_MATCHLIMIT ? Limit::Match : Limit::Depth);
  if (rc < 0) throw RegExException(errorText(rc), rc);
  uint32_t count = 0;
  pcre2_pattern_info(c.code, PCRE2_INFO_CAPTURECOUNT, &count);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(c.matchData);
  groups.assign(count + 1, RegExMatch::Group{});
  for (uint32_t i = 0; i <= count && static_cast<int>(i) < rc; ++i) {
    if (ovector[2 * i] == PCRE2_UNSET) continue;
    groups[i].start = static_cast<int64_t>(base + ovector[2 * i]);
    groups[i].length = static_cast<int64_t>(ovector[2 * i + 1] - ovector[2 * i]);
  }
  return true;
}

std::optional<RegExMatch> RegEx::Search(std::string_view subject, int64_t startByte) {
  RegExMatch m;
  if (!match(subject, startByte, m.groups_, nullptr)) return std::nullopt;
  m.subject_ = std::string(subject);
  return m;
}

std::optional<RegExMatch> RegEx::Search(std::string_view subject, int64_t startByte, uint64_t& work) {
  RegExMatch m;
  if (!match(subject, startByte, m.groups_, &work)) return std::nullopt;
  m.subject_ = std::string(subject);
  return m;
}

std::string RegEx::Replace(std::string_view subject) { return replace(subject, nullptr); }

std::string RegEx::Replace(std::string_view subject, uint64_t& work) { return replace(subject, &work); }

std::string RegEx::replace(std::string_view subject, uint64_t* work) {
  std::string out;
  std::vector<RegExMatch::Group> groups;
  int64_t copied = 0, from = 0;
  // Checked once for all its matches.
  Runs runs(subject);
  while (match(subject, from, groups, work, &runs)) {
    int64_t start = groups[0].start;
    int64_t end = start + groups[0].length;
    out.append(subject.substr(copied, start - copied)).append(RegExMatch::Fill(subject, groups, ReplacementPattern));
    copied = end;
    if (!Options.ReplaceAllMatches) break;
    // After an empty match the next search starts one character on, so it cannot loop.
    if (end == start) {
      if (end >= static_cast<int64_t>(subject.size())) break;
      int64_t next = static_cast<int64_t>(String::detail::NextChar(subject, static_cast<size_t>(end)));
      out.append(subject.substr(end, next - end));
      copied = from = next;
    } else {
      from = end;
    }
  }
  out.append(subject.substr(std::min<size_t>(copied, subject.size())));
  return out;
}

std::string RegExMatch::SubExpressionString(int64_t index) const {
  if (index < 0 || index >= SubExpressionCount()) throw OutOfBoundsException("no group " + std::to_string(index));
  const Group& g = groups_[static_cast<size_t>(index)];
  return g.start < 0 ? std::string() : subject_.substr(static_cast<size_t>(g.start), static_cast<size_t>(g.length));
}

int64_t RegExMatch::SubExpressionStartB(int64_t index) const {
  if (index < 0 || index >= SubExpressionCount()) throw OutOfBoundsException("no group " + std::to_string(index));
  return groups_[static_cast<size_t>(index)].start;
}

std::string RegExMatch::Replace(std::string_view t, size_t maxBytes) const { return Fill(subject_, groups_, t, maxBytes); }

std::string RegExMatch::Fill(std::string_view subject, const std::vector<Group>& groups, std::string_view t,
                             size_t maxBytes) {
  const int64_t count = static_cast<int64_t>(groups.size());
  auto group = [&](int64_t n) {
    const Group& g = groups[static_cast<size_t>(n)];
    return g.start < 0 ? std::string_view() : subject.substr(static_cast<size_t>(g.start), static_cast<size_t>(g.length));
  };
  // Two walks of the template: the first sizes the result, the second writes it into memory
  // taken once, so a short template naming a long group many times makes its text once.
  auto walk = [&](auto&& put) {
    size_t made = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      char c = t[i];
      if (c == '\\' && i + 1 < t.size()) {
        size_t next = String::detail::NextChar(t, i + 1);
        made += put(t.substr(i + 1, next - i - 1));
        i = next - 1;
      } else if (c == '$' && i + 1 < t.size() && t[i + 1] >= '0' && t[i + 1] <= '9') {
        // One digit, or two when that names a group this pattern has ("$12" with 12 groups).
        int64_t n = t[i + 1] - '0';
        size_t used = 1;
        if (i + 2 < t.size() && t[i + 2] >= '0' && t[i + 2] <= '9' && n * 10 + (t[i + 2] - '0') < count) {
          n = n * 10 + (t[i + 2] - '0');
          used = 2;
        }
        if (n < count) {
          // A short template may name a long group many times over.
          const std::string_view g = group(n);
          if (g.size() > maxBytes - std::min(made, maxBytes)) throw OutOfBoundsException("replacement too long");
          made += put(g);
        }
        i += used;
      } else {
        made += put(t.substr(i, 1));
      }
    }
    return made;
  };
  std::string out;
  out.reserve(walk([](std::string_view piece) { return piece.size(); }));
  walk([&](std::string_view piece) {
    out.append(piece);
    return piece.size();
  });
  return out;
}

}  // namespace fw
