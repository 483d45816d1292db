// ENCODEURL and DECODEURL (URL components), NUMTOCHAR and CHARTONUM (code points).
#include <algorithm>

#include "platform/base/String.h"
#include "platform/data/Codec.h"
#include "script/commands/data/ZirnDataFamily.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnDataFamily::popInteger;
using ZirnDataFamily::popText;

ZIRN_SIMPLE_COMMAND(ENCODEURLCommand)
ZIRN_SIMPLE_COMMAND(DECODEURLCommand)
ZIRN_SIMPLE_COMMAND(NUMTOCHARCommand)
ZIRN_SIMPLE_COMMAND(CHARTONUMCommand)

void ENCODEURLCommand::execute(ZirnExecutionContext& ctx) {
  std::string text = popText(ctx);
  ZirnMemory::addReading(text.size(), ZirnMemory::kCharacterWalk);
  // A percent sign comes out as a space does, never as an encoded percent sign.
  std::replace(text.begin(), text.end(), '%', ' ');
  ctx.stack->Push(ZirnUtil::stringResult(fw::Codec::EncodeURLComponent(text)));
}

void DECODEURLCommand::execute(ZirnExecutionContext& ctx) {
  const std::string text = popText(ctx);
  // Decoded character by character, as ENCODEURL encodes.
  ZirnMemory::addReading(text.size(), ZirnMemory::kCharacterWalk);
  ctx.stack->Push(ZirnUtil::stringResult(fw::Codec::DecodeURLComponent(text)));
}

void NUMTOCHARCommand::execute(ZirnExecutionContext& ctx) {
  ctx.stack->Push(ZirnUtil::stringResult(fw::String::Chr(popInteger(ctx))));
}

void CHARTONUMCommand::execute(ZirnExecutionContext& ctx) {
  ctx.stack->Push(ZirnUtil::integerResult(fw::String::Asc(popText(ctx))));
}

}  // namespace

void ZirnDataFamily::registerCodeCommands() {
  ZirnCommands::Register("ENCODEURLCommand", zirnFactory<ENCODEURLCommand>());
  ZirnCommands::Register("DECODEURLCommand", zirnFactory<DECODEURLCommand>());
  ZirnCommands::Register("NUMTOCHARCommand", zirnFactory<NUMTOCHARCommand>());
  ZirnCommands::Register("CHARTONUMCommand", zirnFactory<CHARTONUMCommand>());
}
