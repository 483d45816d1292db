#pragma once
// The framework's regular expressions: Perl-style patterns on UTF-8 text (PCRE2). Letter
// case is ignored and quantifiers are greedy unless the options say otherwise; "^" and "$"
// match only at the ends of the subject, and "." no line end unless DotMatchAll is set.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Exceptions.h"

namespace fw {

// A pattern the engine rejects; the message is the engine's, with the offending offset.
class RegExException : public RuntimeException {
public:
  using RuntimeException::RuntimeException;
  const char* TypeName() const override { return "RegExException"; }
};

// A search that gave up at a limit: the engine's match or depth limit (the pattern
// backtracks too much on this subject; the message is the engine's), or the work limit of
// the options.
class RegExLimitException : public RegExException {
public:
  enum class Limit { Match, Depth, Work };
  RegExLimitException(std::string message, int64_t errorNumber, Limit limit)
      : RegExException(std::move(message), errorNumber), limit_(limit) {}
  const char* TypeName() const override { return "RegExLimitException"; }
  // The match limit stopped it (not how deep it nested).
  bool AtMatchLimit() const { return limit_ == Limit::Match; }
  // The work it was given was spent.
  bool AtWorkLimit() const { return limit_ == Limit::Work; }

private:
  Limit limit_;
};

struct RegExOptions {
  bool CaseSensitive = false;
  bool DotMatchAll = false;
  bool Greedy = true;
  bool ReplaceAllMatches = false;
  // Bounds on one search, 0 leaving the engine's own: MatchLimit caps the backtracking
  // steps, DepthLimit how deep backtracking may nest. A pattern from outside the program
  // sets both, so a pattern that backtracks without end fails fast instead of freezing.
  uint32_t MatchLimit = 0;
  uint32_t DepthLimit = 0;
  // Bound on the work of whole searches, counted as the Search that tells its work counts
  // it, 0 for none: a search that would take the count past it ends with a
  // RegExLimitException at its work limit. The match limit bounds each start position
  // alone, so a search that tries every position needs this bound besides.
  uint64_t WorkLimit = 0;
  // Off for a pattern searched once: compiling it to machine code costs more than the
  // one search saves.
  bool JIT = true;
};

class RegExMatch {
public:
  // The whole match counts as group 0, so a pattern with k groups gives k + 1.
  int64_t SubExpressionCount() const { return static_cast<int64_t>(groups_.size()); }
  // The text of a group; empty for a group that took no part (OutOfBounds past the count).
  std::string SubExpressionString(int64_t index) const;
  // 0-based byte offset of a group in the subject, -1 for a group that took no part.
  int64_t SubExpressionStartB(int64_t index) const;
  // The template with "$n" replaced by group n and "\c" by the character c. A result that
  // would pass `maxBytes` raises OutOfBoundsException before it is built further.
  std::string Replace(std::string_view replacementTemplate, size_t maxBytes = SIZE_MAX) const;

  struct Group {
    int64_t start = -1;  // byte offset in the subject, -1 when the group took no part
    int64_t length = 0;
  };
  // The template filled from groups found in `subject`, without making a match object.
  static std::string Fill(std::string_view subject, const std::vector<Group>& groups, std::string_view replacementTemplate,
                          size_t maxBytes = SIZE_MAX);

private:
  friend class RegEx;
  std::string subject_;
  std::vector<Group> groups_;
};

class RegEx {
public:
  RegEx();
  ~RegEx();
  RegEx(const RegEx&) = delete;
  RegEx& operator=(const RegEx&) = delete;

  std::string SearchPattern;
  std::string ReplacementPattern;
  RegExOptions Options;

  // The first match at or after the byte offset, or none. Raises RegExException for a
  // pattern the engine rejects, RegExLimitException when a limit of the options is hit.
  std::optional<RegExMatch> Search(std::string_view subject, int64_t startByte = 0);
  // As Search, adding to `work` (also when it raises) the work it took over every start
  // position it tried: kItemWork for each item of the pattern the engine tried, one for
  // each byte of the subject it passed over, and before an item that must scan bytes before
  // it can fail (a counted repeat, a back reference) the least it scans. WorkLimit bounds
  // `work` with what it held before, so searches one after another can share one bound.
  // A search that compiles its pattern (the first of an object, or after the pattern or the
  // options changed) adds kCompileWork for each byte of the pattern first, rejected or not,
  // and ends at the work limit before it matches once that is spent.
  // The counts are the same on every machine: a counted search takes no machine code. It
  // runs slower than a plain one, and its pattern compiles larger, so one near the
  // engine's size limit is rejected as too large.
  static constexpr uint64_t kItemWork = 32;  // about as long as passing over 32 bytes
  // A byte compiled takes about as long as four items tried: a search that compiles a long
  // pattern afresh and fails before its match does any work still costs that.
  static constexpr uint64_t kCompileWork = 4 * kItemWork;
  std::optional<RegExMatch> Search(std::string_view subject, int64_t startByte, uint64_t& work);
  // The subject with the first match (every match with ReplaceAllMatches) replaced by
  // ReplacementPattern, filled as RegExMatch::Replace fills it. The subject is checked as
  // UTF-8 once for all its matches, so the work grows with the matches, not with the
  // matches times the subject.
  std::string Replace(std::string_view subject);
  // As Replace, adding to `work` the work of all its searches, as Search does.
  std::string Replace(std::string_view subject, uint64_t& work);

  // A pattern longer than this is refused before it is compiled, with the RegExException
  // RefuseTooLong raises: the engine could compile hardly any such pattern, and one from
  // outside the program would cost its whole length first.
  static constexpr size_t kMaxPatternBytes = 64 << 10;
  static void RefuseTooLong(std::string_view pattern);

private:
  struct Compiled;
  struct Runs;
  // For the pattern and options as they stand; `checked` for subjects handed over checked.
  bool isCompiled(bool counted, bool checked) const;
  Compiled& compiled(bool counted, bool checked);
  // `work`, when given, is the count so far, which the search adds to (WorkLimit bounds it).
  // With `runs`, the subject's runs of valid UTF-8 as the searches before this one found
  // them, the subject is not checked again.
  bool match(std::string_view subject, int64_t startByte, std::vector<RegExMatch::Group>& groups, uint64_t* work,
             Runs* runs = nullptr);
  std::string replace(std::string_view subject, uint64_t* work);
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace fw
