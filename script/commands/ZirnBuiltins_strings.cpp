// String commands: ITOA, ATOI, LOWERCASE, UPPERCASE, STRLEN, SUBSTR, STRINDEX, SUBSTRING.
// Lengths and positions count characters (UTF-8 code points, a byte that is not valid
// UTF-8 counting as one) through the framework's text helpers, whose search ignores
// letter case as the program's other text searches do.
#include "platform/base/String.h"
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommandFrame.h"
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

std::string popText(ZirnExecutionContext& ctx) { return ctx.stack->popType(StringType)->toString(); }
int64_t popInteger(ZirnExecutionContext& ctx) { return ctx.stack->popType(IntegerType)->toInteger(); }

void ITOACommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(ZirnUtil::stringResult(std::to_string(popInteger(ctx)))); }

void ATOICommand::execute(ZirnExecutionContext& ctx) {
  // The engine's own reading of text as a number, so the two always agree.
  ctx.stack->Push(ZirnUtil::integerResult(StringToken(popText(ctx), -1).toInteger()));
}

void LOWERCASECommand::execute(ZirnExecutionContext& ctx) {
  ctx.stack->Push(ZirnUtil::stringResult(fw::String::Lowercase(popText(ctx))));
}
void UPPERCASECommand::execute(ZirnExecutionContext& ctx) {
  ctx.stack->Push(ZirnUtil::stringResult(fw::String::Uppercase(popText(ctx))));
}

void STRLENCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(ZirnUtil::integerResult(fw::String::Len(popText(ctx)))); }

void SUBSTRCommand::execute(ZirnExecutionContext& ctx) {
  std::string part = popText(ctx);
  std::string text = popText(ctx);
  ctx.stack->Push(ZirnUtil::integerResult(!part.empty() && fw::String::InStr(text, part) > 0 ? 1 : 0));
}

void STRINDEXCommand::execute(ZirnExecutionContext& ctx) {
  std::string part = popText(ctx);
  std::string text = popText(ctx);
  // An empty part in a non-empty text is found at its start.
  ctx.stack->Push(ZirnUtil::integerResult(text.empty() ? -1 : fw::String::InStr(text, part) - 1));
}

void SUBSTRINGCommand::execute(ZirnExecutionContext& ctx) {
  int64_t length = popInteger(ctx);
  int64_t offset = popInteger(ctx);
  std::string text = popText(ctx);
  if (offset < 0) throw ZirnError("Offset cannot be negative.", -1);
  if (length < 0) {
    ctx.stack->Push(ZirnUtil::stringResult(std::move(text)));
    return;
  }
  // Past the end gives what remains, or the empty text.
  ctx.stack->Push(ZirnUtil::stringResult(offset >= fw::String::Len(text) ? std::string() : fw::String::Mid(text, offset + 1, length)));
}

}  // namespace

void ZirnCommandFamilies::registerStringCommands() {
  ZirnCommands::Register("ITOACommand", zirnFactory<ITOACommand>());
  ZirnCommands::Register("ATOICommand", zirnFactory<ATOICommand>());
  ZirnCommands::Register("LOWERCASECommand", zirnFactory<LOWERCASECommand>());
  ZirnCommands::Register("UPPERCASECommand", zirnFactory<UPPERCASECommand>());
  ZirnCommands::Register("STRLENCommand", zirnFactory<STRLENCommand>());
  ZirnCommands::Register("SUBSTRCommand", zirnFactory<SUBSTRCommand>());
  ZirnCommands::Register("STRINDEXCommand", zirnFactory<STRINDEXCommand>());
  ZirnCommands::Register("SUBSTRINGCommand", zirnFactory<SUBSTRINGCommand>());
}
