// String commands: ITOA, ATOI, LOWERCASE, UPPERCASE, STRLEN, SUBSTR, STRINDEX, SUBSTRING,
// and the pattern commands GREPSTR and GREPSUB. Lengths and positions count characters (UTF-8 code points, a byte that is not valid
// UTF-8 counting as one) through the framework's text helpers, whose search ignores
// letter case as the program's other text searches do.
#include <cstring>
#include <iterator>

#include "platform/base/String.h"
#include "platform/data/RegEx.h"
#include "script/engine/ZirnManager.h"
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/commands/ZirnPatternSearch.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnConstants::IntegerType;
using ZirnConstants::StringType;

ZIRN_SIMPLE_COMMAND(ITOACommand)
ZIRN_SIMPLE_COMMAND(ATOICommand)
ZIRN_SIMPLE_COMMAND(LOWERCASECommand)
ZIRN_SIMPLE_COMMAND(UPPERCASECommand)
ZIRN_SIMPLE_COMMAND(STRLENCommand)
ZIRN_SIMPLE_COMMAND(SUBSTRCommand)
ZIRN_SIMPLE_COMMAND(STRINDEXCommand)
ZIRN_SIMPLE_COMMAND(SUBSTRINGCommand)
ZIRN_SIMPLE_COMMAND(GREPSTRCommand)
ZIRN_SIMPLE_COMMAND(GREPSUBCommand)

std::string popText(ZirnExecutionContext& ctx) { return ctx.stack->popType(StringType)->toString(); }
// The text token itself, for commands that only read it (a long text is not copied).
ZirnRef<ZirnToken> popTextToken(ZirnExecutionContext& ctx) { return ctx.stack->popType(StringType); }
const std::string& textOf(const ZirnRef<ZirnToken>& t) { return static_cast<const StringToken&>(*t).data; }

// The framework's character count, with runs of plain ASCII taken eight bytes at a time:
// a loop that asks the length of a growing text must not crawl through it byte by byte.
int64_t popInteger(ZirnExecutionContext& ctx) { return ctx.stack->popType(IntegerType)->toInteger(); }

void ITOACommand::execute(ZirnExecutionContext& ctx) {
  auto text = zirnMake<StringToken>(std::to_string(zirnIntegerOf(*ctx.stack->popType(IntegerType))), -1);
  text->noteAscii(true);  // digits: a length asked of it need not walk it
  ctx.stack->Push(ZirnRef<ZirnToken>(std::move(text)));
}

void ATOICommand::execute(ZirnExecutionContext& ctx) {
  // The engine's own reading of text as a number, so the two always agree.
  ctx.stack->Push(ZirnUtil::integerResult(popTextToken(ctx)->toInteger()));
}

std::string foldable(ZirnExecutionContext& ctx) {
  std::string text = popText(ctx);
  ZirnMemory::addReading(text.size(), ZirnMemory::kCaseFolding);
  return text;
}
void LOWERCASECommand::execute(ZirnExecutionContext& ctx) {
  ctx.stack->Push(ZirnUtil::stringResult(fw::String::Lowercase(foldable(ctx))));
}
void UPPERCASECommand::execute(ZirnExecutionContext& ctx) {
  ctx.stack->Push(ZirnUtil::stringResult(fw::String::Uppercase(foldable(ctx))));
}

void STRLENCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> text = popTextToken(ctx);
  ctx.stack->Push(ZirnUtil::integerResult(ZirnUtil::textLength(static_cast<const StringToken&>(*text))));
}

void SUBSTRCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> partToken = popTextToken(ctx);
  ZirnRef<ZirnToken> textToken = popTextToken(ctx);
  const std::string &part = textOf(partToken), &text = textOf(textToken);
  ctx.stack->Push(ZirnUtil::integerResult(ZirnUtil::holdsText(text, part) ? 1 : 0));
}

void STRINDEXCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> partToken = popTextToken(ctx);
  ZirnRef<ZirnToken> textToken = popTextToken(ctx);
  const std::string &part = textOf(partToken), &text = textOf(textToken);
  ZirnUtil::chargeSearching(text, part);
  // An empty part in a non-empty text is found at its start.
  ctx.stack->Push(ZirnUtil::integerResult(text.empty() ? -1 : fw::String::InStr(text, part) - 1));
}

void SUBSTRINGCommand::execute(ZirnExecutionContext& ctx) {
  int64_t length = popInteger(ctx);
  int64_t offset = popInteger(ctx);
  ZirnRef<ZirnToken> textToken = popTextToken(ctx);
  const std::string& text = textOf(textToken);
  if (offset < 0) throw ZirnError("Offset cannot be negative.", -1);
  if (length < 0) {
    ctx.stack->Push(ZirnUtil::stringResult(text));
    return;
  }
  // Past the end gives the empty text (a text has no more characters than bytes). The
  // characters before the part are walked.
  if (offset < int64_t(text.size()))
    ZirnMemory::addReading(size_t(std::min<int64_t>(int64_t(text.size()), offset + std::min<int64_t>(length, int64_t(text.size())))),
                           ZirnMemory::kCharacterWalk);
  ctx.stack->Push(ZirnUtil::stringResult(offset >= int64_t(text.size()) ? std::string() : fw::String::Mid(text, offset + 1, length)));
}

// The classic pattern syntax carried onto the framework's engine by four fixed rewrites,
// whose work is added to `work` and bounded as the search's is.
std::string classicPattern(std::string pattern, uint64_t& work, uint64_t workLimit) {
  struct Rewrite { const char* search; const char* replacement; bool all; };
  static const Rewrite rewrites[] = {
      {R"(^\^\^)", R"(\^\\\^)", false},          // "^^" at the start: anchor, then a literal caret
      {R"([[](.*)\\(.*)[]])", R"([$1\\\\$2])", true},  // a backslash inside brackets stands for itself
      {R"(\|)", R"(\\|)", true},                      // no alternation: "|" is literal
      {R"(\?)", R"(\\?)", true},                      // no optional item: "?" is literal
  };
  // Set up once, so each keeps its compiled pattern from call to call.
  static fw::RegEx engines[std::size(rewrites)];
  static const bool ready = [] {
    for (size_t i = 0; i < std::size(rewrites); ++i) {
      engines[i].SearchPattern = rewrites[i].search;
      engines[i].ReplacementPattern = rewrites[i].replacement;
      engines[i].Options.ReplaceAllMatches = rewrites[i].all;
    }
    return true;
  }();
  (void)ready;
  // A pattern past the engine's bound is refused as the engine refuses it, before the
  // rewrites (which only lengthen it) walk it. Within it, a long pattern is the rewrites'
  // subject: the second tries every "[" in it, the last two match each "|" and "?".
  fw::RegEx::RefuseTooLong(pattern);
  for (fw::RegEx& re : engines) {
    re.Options.WorkLimit = workLimit;
    pattern = re.Replace(pattern, work);
  }
  return pattern;
}

void GREPSTRCommand::execute(ZirnExecutionContext& ctx) {
  std::string pattern = popText(ctx);
  std::string text = popText(ctx);
  const bool found =
      ZirnPatternSearch::searchAndRemember(*ctx.manager, pattern, text, ZirnPatternSearch::Syntax::Classic);
  ctx.stack->Push(ZirnUtil::integerResult(found ? 1 : 0));
}

// The markers $0 to $9 that `text` holds, as bits, found in one walk that the run pays for:
// its bytes, and each "$" met, which costs a search of its own.
unsigned markersIn(const std::string& text) {
  ZirnMemory::addReading(text.size());
  unsigned found = 0;
  size_t dollars = 0;
  for (size_t at = text.find('$'); at != std::string::npos && at + 1 < text.size(); at = text.find('$', at + 1)) {
    ++dollars;
    if (text[at + 1] >= '0' && text[at + 1] <= '9') found |= 1u << (text[at + 1] - '0');
  }
  ZirnMemory::addOccurrences(dollars, true);
  return found;
}

void GREPSUBCommand::execute(ZirnExecutionContext& ctx) {
  std::string text = popText(ctx);
  const std::shared_ptr<fw::RegExMatch> match = ctx.manager->grepMatchData;
  if (match) {
    // Each pass works on the previous pass's text, so inserted text meets the higher markers.
    // The text is walked again only after a pass that changed it, and each pass's result is
    // sized before it is written: a short template naming a long group makes its text once.
    unsigned markers = markersIn(text);
    for (int i = 0; i <= 9; ++i) {
      if (!(markers & (1u << i))) continue;
      const char marker[2] = {'$', static_cast<char>('0' + i)};
      const std::string_view markerView(marker, 2);
      const std::string group = i < match->SubExpressionCount() ? match->SubExpressionString(i) : std::string();
      size_t count = 0;
      for (size_t at = text.find(markerView); at != std::string::npos; at = text.find(markerView, at + 2)) ++count;
      // The walk costs its bytes and each marker found; writing costs each group put in, even
      // an empty one: a template made only of markers is found and written marker by marker.
      ZirnMemory::addReading(text.size());
      ZirnMemory::addOccurrences(count, true);
      // Markers in inserted groups multiply pass by pass: stop before memory runs out. (The
      // count is at most half the text's bytes, so the size cannot overflow.)
      const size_t size = text.size() - 2 * count + count * group.size();
      if (size > ZirnUtil::kMaxTextResult) throw ZirnError("Text too long", -1);
      std::string out;
      out.reserve(size);
      size_t from = 0;
      for (size_t at; (at = text.find(markerView, from)) != std::string::npos; from = at + 2)
        out.append(text, from, at - from).append(group);
      out.append(text, from, std::string::npos);
      ZirnMemory::addWork(int64_t(out.size()));
      ZirnMemory::addOccurrences(count, true);
      text = std::move(out);
      markers = markersIn(text);
    }
  }
  ctx.stack->Push(ZirnUtil::stringResult(std::move(text)));
}

}  // namespace

namespace {
// Patterns come from servers' room scripts: a search that backtracks past these bounds at
// one start position fails as a bad pattern within milliseconds instead of freezing the
// program in one step.
constexpr uint32_t kGrepMatchLimit = 1'000'000;
constexpr uint32_t kGrepDepthLimit = 10'000;
// The engine's work that takes as long as a step of the script (as copying a kilobyte
// does): four items of the pattern tried, or 128 bytes of the text passed over.
constexpr uint64_t kSearchWorkPerStep = 4 * fw::RegEx::kItemWork;
// Work up to this goes with the command's own step: a small search costs a step, as most
// commands do.
constexpr uint64_t kSearchWorkInStep = 32 * fw::RegEx::kItemWork;
constexpr size_t kWalkInStep = 4096;
}  // namespace

bool ZirnPatternSearch::searchAndRemember(ZirnManager& manager, const std::string& pattern, const std::string& text,
                                          Syntax syntax) {
  // In a run the search is charged all the work it took, at every start position it tried
  // (with the rewrites of a classic pattern), and may take no more than the run has left: a
  // search in a loop meets the step limit where its steps would, on every machine alike
  // (the engine's counts do not hang on its speed).
  const bool counted = ZirnMemory::current() != nullptr;
  const uint64_t limit =
      counted ? uint64_t(manager.stepsLeft() + 1) * kSearchWorkPerStep + kSearchWorkInStep : 0;
  uint64_t work = 0;
  auto charge = [&] {
    if (counted && work > kSearchWorkInStep)
      ZirnMemory::addWork(int64_t((work - kSearchWorkInStep) * ZirnMemory::kWorkBytesPerStep / kSearchWorkPerStep));
  };
  std::optional<fw::RegExMatch> found;
  try {
    fw::RegEx re;
    re.SearchPattern = syntax == Syntax::Classic ? classicPattern(pattern, work, limit) : pattern;
    re.Options.CaseSensitive = true;
    re.Options.DotMatchAll = true;
    re.Options.MatchLimit = kGrepMatchLimit;
    re.Options.DepthLimit = kGrepDepthLimit;
    re.Options.WorkLimit = limit;
    re.Options.JIT = false;
    found = re.Search(text, 0, work);
  } catch (const fw::RegExLimitException& e) {
    charge();
    // Stopped where the run's steps end: the step limit ends the run on this step.
    if (e.AtWorkLimit()) return false;
    throw ZirnError("Bad GREPSTR search pattern: " + e.Message(), -1);
  } catch (const fw::RegExException& e) {  // rejected: the kept match stays
    charge();
    throw ZirnError("Bad GREPSTR search pattern: " + e.Message(), -1);
  }
  charge();
  // The engine reads the text as UTF-8, character by character, beside the work it counts
  // itself: measured, a search for a letter found nowhere takes as long as walking the text.
  // A short text's walk goes with the command's own step, as a small search's work does.
  if (counted && text.size() > kWalkInStep) ZirnMemory::addReading(text.size() - kWalkInStep, ZirnMemory::kCharacterWalk);
  manager.grepMatchData = found ? std::make_shared<fw::RegExMatch>(std::move(*found)) : nullptr;
  return bool(manager.grepMatchData);
}

void ZirnCommandFamilies::registerStringCommands() {
  ZirnCommands::Register("ITOACommand", zirnFactory<ITOACommand>());
  ZirnCommands::Register("ATOICommand", zirnFactory<ATOICommand>());
  ZirnCommands::Register("LOWERCASECommand", zirnFactory<LOWERCASECommand>());
  ZirnCommands::Register("UPPERCASECommand", zirnFactory<UPPERCASECommand>());
  ZirnCommands::Register("STRLENCommand", zirnFactory<STRLENCommand>());
  ZirnCommands::Register("SUBSTRCommand", zirnFactory<SUBSTRCommand>());
  ZirnCommands::Register("STRINDEXCommand", zirnFactory<STRINDEXCommand>());
  ZirnCommands::Register("SUBSTRINGCommand", zirnFactory<SUBSTRINGCommand>());
  ZirnCommands::Register("GREPSTRCommand", zirnFactory<GREPSTRCommand>());
  ZirnCommands::Register("GREPSUBCommand", zirnFactory<GREPSUBCommand>());
}
