// NEWHASH, JSONTOHASH and HASHTOJSON: hashes and their JSON text, through the engine's
// JSON reader and writer.
#include "script/commands/data/ZirnDataFamily.h"
#include "script/engine/JSONzirn.h"
#include "script/engine/ZirnHostTokens.h"
#include "script/engine/ZirnUtil.h"

namespace {

using ZirnDataFamily::popText;

ZIRN_SIMPLE_COMMAND(NEWHASHCommand)
ZIRN_SIMPLE_COMMAND(JSONTOHASHCommand)
ZIRN_SIMPLE_COMMAND(HASHTOJSONCommand)

void NEWHASHCommand::execute(ZirnExecutionContext& ctx) {
  const ZirnHash none;
  ctx.stack->Push(ZirnRef<ZirnToken>(zirnMake<HashToken>(&none, false, -1)));
}

void JSONTOHASHCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<HashToken> hash = JSONzirn::parseZirn(popText(ctx));
  if (hash) {
    ctx.stack->Push(ZirnRef<ZirnToken>(hash));
    return;
  }
  // No object read: the empty entry is a token of no kind, which every command that wants
  // a value of some kind refuses with its type error.
  ctx.stack->Push(zirnMake<ZirnToken>(int64_t(-1)));
}

void HASHTOJSONCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> hash = ctx.stack->popType(ZirnConstants::HashType);
  ctx.stack->Push(ZirnUtil::stringResult(JSONzirn::serialise(hash.get())));
}

}  // namespace

void ZirnDataFamily::registerHashCommands() {
  ZirnCommands::Register("NEWHASHCommand", zirnFactory<NEWHASHCommand>());
  ZirnCommands::Register("JSONTOHASHCommand", zirnFactory<JSONTOHASHCommand>());
  ZirnCommands::Register("HASHTOJSONCommand", zirnFactory<HASHTOJSONCommand>());
}
