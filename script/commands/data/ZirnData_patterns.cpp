// REGEXP and REGEXPREPLACE: the Perl-style pair beside GREPSTR and GREPSUB, sharing their
// remembered match.
#include "platform/base/Exceptions.h"
#include "platform/data/RegEx.h"
#include "script/commands/ZirnPatternSearch.h"
#include "script/commands/data/ZirnDataFamily.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnDataFamily::popText;

ZIRN_SIMPLE_COMMAND(REGEXPCommand)
ZIRN_SIMPLE_COMMAND(REGEXPREPLACECommand)

void REGEXPCommand::execute(ZirnExecutionContext& ctx) {
  std::string pattern = popText(ctx);
  std::string subject = popText(ctx);
  const bool found =
      ZirnPatternSearch::searchAndRemember(*ctx.manager, pattern, subject, ZirnPatternSearch::Syntax::PerlStyle);
  ctx.stack->Push(ZirnUtil::integerResult(found ? 1 : 0));
}

void REGEXPREPLACECommand::execute(ZirnExecutionContext& ctx) {
  std::string text = popText(ctx);
  const std::shared_ptr<fw::RegExMatch> match = ctx.manager->grepMatchData;
  if (!match) {
    ctx.stack->Push(ZirnUtil::stringResult(std::move(text)));
    return;
  }
  // The template is walked character by character for the groups it names.
  ZirnMemory::addReading(text.size(), ZirnMemory::kCharacterWalk);
  std::string filled;
  try {
    filled = match->Replace(text, ZirnUtil::kMaxTextResult);
  } catch (const fw::OutOfBoundsException&) {  // a short template naming a long group often
    throw ZirnError("Text too long", -1);
  }
  // The fill writes its result before the token holding it is made: each is work of its own.
  ZirnMemory::addWork(int64_t(filled.size()));
  ctx.stack->Push(ZirnUtil::stringResult(std::move(filled)));
}

}  // namespace

void ZirnDataFamily::registerPatternCommands() {
  ZirnCommands::Register("REGEXPCommand", zirnFactory<REGEXPCommand>());
  ZirnCommands::Register("REGEXPREPLACECommand", zirnFactory<REGEXPREPLACECommand>());
}
