// SGLOBAL (globals shared by one kind of script), ISFUNCTION (is a word a keyword) and
// GETTIMEZONE (whole hours from UTC).
#include "platform/base/String.h"
#include "platform/data/DateTime.h"
#include "script/commands/data/ZirnDataFamily.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnDataFamily::popText;

ZIRN_SIMPLE_COMMAND(SGLOBALCommand)
ZIRN_SIMPLE_COMMAND(ISFUNCTIONCommand)
ZIRN_SIMPLE_COMMAND(GETTIMEZONECommand)

void SGLOBALCommand::execute(ZirnExecutionContext& ctx) {
  // The kind is read first: it is that of the script running this command.
  const bool roomScript = ctx.manager->isRoomScript();
  ZirnRef<ZirnToken> holder = ctx.stack->popType(ZirnConstants::VariableType);
  auto& local = static_cast<ZirnVariable&>(*holder);
  local.bindTo(*ctx.manager->scriptKindGlobals(roomScript).getVariable(local.name()));
}

void ISFUNCTIONCommand::execute(ZirnExecutionContext& ctx) {
  const std::string name = popText(ctx);
  ZirnMemory::addReading(name.size(), ZirnMemory::kCaseFolding);
  ctx.stack->Push(ZirnUtil::integerResult(ZirnCommands::IsKeyword(fw::String::Uppercase(name)) ? 1 : 0));
}

void GETTIMEZONECommand::execute(ZirnExecutionContext& ctx) {
  // Integer division cuts toward zero: UTC+5:30 gives 5, UTC-3:30 gives -3.
  ctx.stack->Push(ZirnUtil::integerResult(fw::DateTime::GMTOffsetSecondsNow() / 3600));
}

}  // namespace

void ZirnDataFamily::registerGlobalsCommands() {
  ZirnCommands::Register("SGLOBALCommand", zirnFactory<SGLOBALCommand>());
  ZirnCommands::Register("ISFUNCTIONCommand", zirnFactory<ISFUNCTIONCommand>());
  ZirnCommands::Register("GETTIMEZONECommand", zirnFactory<GETTIMEZONECommand>());
}
