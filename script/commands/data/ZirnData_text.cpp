// REPLACE, REPLACEALL, EXPLODE and IMPLODE. The framework's text operations ignore letter
// case, as the program's other text searches do. No result is built past its bound: a
// script from a server must not make the program copy a gigabyte to learn that the text
// is too long.
#include <algorithm>

#include "platform/base/String.h"
#include "script/commands/data/ZirnDataFamily.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnDataFamily::popText;
using ZirnDataFamily::TextOperand;

ZIRN_SIMPLE_COMMAND(REPLACECommand)
ZIRN_SIMPLE_COMMAND(REPLACEALLCommand)
ZIRN_SIMPLE_COMMAND(EXPLODECommand)
ZIRN_SIMPLE_COMMAND(IMPLODECommand)

[[noreturn]] void tooLong() { throw ZirnError("Text too long", -1); }

void REPLACECommand::execute(ZirnExecutionContext& ctx) {
  const TextOperand text(ctx), search(ctx), replacement(ctx);
  ZirnUtil::chargeSearching(text.text(), search.text());
  // One occurrence: at most the two texts together, which the result limit then judges.
  ctx.stack->Push(ZirnUtil::stringResult(fw::String::Replace(text.text(), search.text(), replacement.text())));
}

void REPLACEALLCommand::execute(ZirnExecutionContext& ctx) {
  const TextOperand text(ctx), search(ctx), replacement(ctx);
  // Each occurrence costs a search started afresh: a text of a million letters replaced one
  // by one takes some hundred times as long as its copy. They are counted first, and a
  // replacement that would cost more than the run has left (its occurrences and its own
  // search along the text) is not made: the step limit ends the run on this step. The
  // count itself stops at the first occurrence the run could not pay for.
  const std::string& in = text.text();
  const std::string& find = search.text();
  const bool partAscii = ZirnUtil::plainAscii(find);
  const int64_t searching = find.empty() ? 0 : ZirnUtil::searchingWork(in, find);
  const int64_t perOccurrence = ZirnMemory::occurrenceBytes(partAscii);
  // Work from which on the run cannot pay.
  const int64_t unpaid = ctx.manager ? (ctx.manager->stepsLeft() + 1) * ZirnMemory::kWorkBytesPerStep : INT64_MAX;
  const int64_t enough = unpaid == INT64_MAX ? INT64_MAX
                         : unpaid <= searching ? 0
                                               : (unpaid - searching + perOccurrence - 1) / perOccurrence;
  const int64_t occurrences =
      in.empty() || find.empty() ? 0 : fw::String::CountFields(in, find, false, enough == INT64_MAX ? enough : enough + 1) - 1;
  const bool pastTheRun = ctx.manager && occurrences * perOccurrence + searching >= unpaid;
  ZirnMemory::addOccurrences(size_t(occurrences), partAscii);
  // The count's search, and the replacement's when it is made.
  if (!find.empty()) ZirnUtil::chargeSearching(in, find, pastTheRun ? 1 : 2);
  if (pastTheRun) {
    ctx.stack->Push(text.token);
    return;
  }
  std::optional<std::string> out = fw::String::ReplaceAllWithin(in, find, replacement.text(), ZirnUtil::kMaxTextResult);
  if (!out) tooLong();
  ctx.stack->Push(ZirnUtil::stringResult(std::move(*out)));
}

void EXPLODECommand::execute(ZirnExecutionContext& ctx) {
  const TextOperand separatorOperand(ctx), textOperand(ctx);
  const std::string& separator = separatorOperand.text();
  const std::string& text = textOperand.text();
  // Counted first, as ARRAY's size is: no piece is made for a text that would give too many.
  const int64_t pieces = text.empty()        ? 0
                         : separator.empty() ? fw::String::Len(text)
                                             : fw::String::CountFields(text, separator);
  // The count's search, and the split's when it is made.
  if (!separator.empty())
    ZirnUtil::chargeSearching(text, separator, pieces > ZirnUtil::kMaxArrayElements ? 1 : 2);
  if (pieces > ZirnUtil::kMaxArrayElements) throw ZirnError(ZirnUtil::arraySizeError(pieces), -1);
  auto array = zirnMake<ArrayToken>(nullptr, -1);
  auto& elements = array->data->elements;
  array->data->accountSlots(size_t(pieces));
  elements.reserve(size_t(pieces));
  for (std::string& piece : fw::String::Split(text, separator)) elements.push_back(zirnMake<StringToken>(std::move(piece), -1));
  // Each piece is a text cut and a token made: two elements' worth.
  ZirnMemory::addWork(int64_t(text.size()));
  ZirnMemory::addElementsRead(2 * size_t(pieces));
  ctx.stack->Push(ZirnRef<ZirnToken>(array));
}

void IMPLODECommand::execute(ZirnExecutionContext& ctx) {
  std::string separator = popText(ctx);
  ZirnRef<ZirnToken> arrayToken = ctx.stack->popType(ZirnConstants::ArrayType);
  const auto& elements = static_cast<const ArrayToken&>(*arrayToken).data->elements;
  // Strings are read where they stand; other elements are written once, here, so the
  // length is known before the result is.
  std::vector<std::string> written;
  auto textAt = [&](size_t i, size_t& nextWritten) -> const std::string& {
    static const std::string none;
    const ZirnToken* e = elements[i].get();
    if (!e) return none;
    if (e->tokenType() == ZirnConstants::StringType) return static_cast<const StringToken*>(e)->data;
    return written[nextWritten++];
  };
  size_t length = 0;
  for (const auto& e : elements) {
    if (e && e->tokenType() != ZirnConstants::StringType) written.push_back(e->toString());
    const size_t piece = !e ? 0 : e->tokenType() == ZirnConstants::StringType ? static_cast<const StringToken&>(*e).data.size()
                                                                               : written.back().size();
    if (piece > ZirnUtil::kMaxTextResult - length) tooLong();
    length += piece;
  }
  if (!elements.empty()) {
    const size_t separators = elements.size() - 1;
    if (separators && separator.size() > (ZirnUtil::kMaxTextResult - length) / separators) tooLong();
    length += separators * separator.size();
  }
  std::string out;
  out.reserve(std::max<size_t>(length, 255));
  size_t nextWritten = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i) out += separator;
    out += textAt(i, nextWritten);
  }
  ZirnMemory::addWork(int64_t(out.size()));
  ZirnMemory::addElementsRead(elements.size());
  ctx.stack->Push(ZirnUtil::stringResult(std::move(out)));
}

}  // namespace

void ZirnDataFamily::registerTextCommands() {
  ZirnCommands::Register("REPLACECommand", zirnFactory<REPLACECommand>());
  ZirnCommands::Register("REPLACEALLCommand", zirnFactory<REPLACEALLCommand>());
  ZirnCommands::Register("EXPLODECommand", zirnFactory<EXPLODECommand>());
  ZirnCommands::Register("IMPLODECommand", zirnFactory<IMPLODECommand>());
}
