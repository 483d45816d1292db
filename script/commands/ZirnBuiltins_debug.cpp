// Debugging commands: _TRACE and TRACESTACK send texts to the manager's trace channel (the
// host shows them as script error reports); _BREAKPOINT does nothing.
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnManager.h"

namespace {

ZIRN_SIMPLE_COMMAND(TRACECommand)
ZIRN_SIMPLE_COMMAND(TRACESTACKCommand)
ZIRN_SIMPLE_COMMAND(BREAKPOINTCommand)

void TRACECommand::execute(ZirnExecutionContext& ctx) {
  std::string text = ctx.stack->popType(ZirnConstants::StringType)->toString();
  ZirnMemory::addReading(text.size(), ZirnMemory::kLoggedTextReading);
  ctx.manager->traceMessage(text);
}

void TRACESTACKCommand::execute(ZirnExecutionContext& ctx) {
  while (ctx.stack->depth() > 0) {
    const std::string text = ctx.stack->pop()->toString();
    ZirnMemory::addReading(text.size(), ZirnMemory::kLoggedTextReading);
    ctx.manager->traceMessage(text);
  }
}

void BREAKPOINTCommand::execute(ZirnExecutionContext&) {}

}  // namespace

void ZirnCommandFamilies::registerDebugCommands() {
  ZirnCommands::Register("TRACECommand", zirnFactory<TRACECommand>());
  ZirnCommands::Register("TRACESTACKCommand", zirnFactory<TRACESTACKCommand>());
  ZirnCommands::Register("BREAKPOINTCommand", zirnFactory<BREAKPOINTCommand>());
}
