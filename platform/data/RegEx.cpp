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
  pcre2_code* code = nullptr;
  pcre2_match_data* matchData = nullptr;
  pcre2_match_context* context = nullptr;  // made when the options first set a limit

  ~Compiled() {
    pcre2_match_context_free(context);
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
  }
};

RegEx::RegEx() = default;
RegEx::~RegEx() = default;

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

}  // namespace

RegEx::Compiled& RegEx::compiled() {
  if (compiled_ && compiled_->pattern == SearchPattern && sameOptions(compiled_->options, Options)) return *compiled_;
  uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  if (!Options.CaseSensitive) flags |= PCRE2_CASELESS;
  if (Options.DotMatchAll) flags |= PCRE2_DOTALL;
  if (!Options.Greedy) flags |= PCRE2_UNGREEDY;
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(SearchPattern.data()), SearchPattern.size(), flags,
                                   &error, &offset, nullptr);
  if (!code) throw RegExException(errorText(error) + " at offset " + std::to_string(offset), error);
  auto c = std::make_unique<Compiled>();
  c->pattern = SearchPattern;
  c->options = Options;
  c->code = code;
  c->matchData = pcre2_match_data_create_from_pattern(code, nullptr);
  if (Options.JIT) pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // when the JIT is not there, matching still works, slower
  compiled_ = std::move(c);
  return *compiled_;
}

bool RegEx::match(std::string_view subject, int64_t startByte, std::vector<RegExMatch::Group>& groups,
                  uint64_t* cost) {
  Compiled& c = compiled();
  if (cost) *cost = 0;
  if (startByte < 0 || startByte > static_cast<int64_t>(subject.size())) return false;
  const uint32_t limit = Options.MatchLimit;
  if ((limit || Options.DepthLimit) && !c.context) {
    c.context = pcre2_match_context_create(nullptr);
    if (!c.context) throw RegExException("no memory for the match limits", PCRE2_ERROR_NOMEMORY);
  }
  if (c.context) {
    uint32_t depth = Options.DepthLimit;
    if (!depth) pcre2_config(PCRE2_CONFIG_DEPTHLIMIT, &depth);
    pcre2_set_depth_limit(c.context, depth);
    if (!limit) {
      uint32_t own = 0;
      pcre2_config(PCRE2_CONFIG_MATCHLIMIT, &own);
      pcre2_set_match_limit(c.context, own);
    }
  }
  // Measured, a search with a limit is tried under limits from a small one up, each twice the
  // last, till it ends or MatchLimit itself stops it: a try given up took its whole limit, the
  // one that ended more than the try before it.
  const bool measured = cost && limit > kFirstTryLimit;
  uint32_t tryLimit = measured ? kFirstTryLimit : limit, before = 0;
  int rc;
  for (;;) {
    if (limit) pcre2_set_match_limit(c.context, tryLimit);
    rc = pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                     static_cast<PCRE2_SIZE>(startByte), 0, c.matchData, c.context);
    if (rc != PCRE2_ERROR_MATCHLIMIT || !measured || tryLimit == limit) break;
    *cost += tryLimit;
    before = tryLimit;
    tryLimit = limit / 2 > tryLimit ? tryLimit * 2 : limit;
  }
  if (cost) *cost += rc == PCRE2_ERROR_MATCHLIMIT ? tryLimit : before;
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
      rc == PCRE2_ERROR_JIT_STACKLIMIT)
    throw RegExLimitException(errorText(rc), rc, rc == PCRE2_ERROR_MATCHLIMIT);
  if (rc < 0) throw RegExException(errorText(rc), rc);
  uint32_t count = 0;
  pcre2_pattern_info(c.code, PCRE2_INFO_CAPTURECOUNT, &count);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(c.matchData);
  groups.assign(count + 1, RegExMatch::Group{});
  for (uint32_t i = 0; i <= count && static_cast<int>(i) < rc; ++i) {
    if (ovector[2 * i] == PCRE2_UNSET) continue;
    groups[i].start = static_cast<int64_t>(ovector[2 * i]);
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

std::optional<RegExMatch> RegEx::Search(std::string_view subject, int64_t startByte, uint64_t& cost) {
  RegExMatch m;
  if (!match(subject, startByte, m.groups_, &cost)) return std::nullopt;
  m.subject_ = std::string(subject);
  return m;
}

std::string RegEx::Replace(std::string_view subject) {
  std::string out;
  std::vector<RegExMatch::Group> groups;
  int64_t copied = 0, from = 0;
  while (match(subject, from, groups, nullptr)) {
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
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '\\' && i + 1 < t.size()) {
      size_t next = String::detail::NextChar(t, i + 1);
      out.append(t.substr(i + 1, next - i - 1));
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
        if (g.size() > maxBytes - std::min(out.size(), maxBytes)) throw OutOfBoundsException("replacement too long");
        out += g;
      }
      i += used;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace fw
