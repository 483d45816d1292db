// Stack and variable commands: DUP, POP, OVER, PICK, SWAP, STACKDEPTH, TOPTYPE, VARTYPE and
// GLOBAL. None copies a token: the stack holds references.
#include "script/commands/ZirnCommandFamilies.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnManager.h"
#include "script/engine/ZirnUtil.h"

namespace {

// These commands keep no state of their own: they work on the context's stack, and GLOBAL also on
// the manager's global variables.
ZIRN_SIMPLE_COMMAND(DUPCommand)
ZIRN_SIMPLE_COMMAND(POPCommand)
ZIRN_SIMPLE_COMMAND(OVERCommand)
ZIRN_SIMPLE_COMMAND(PICKCommand)
ZIRN_SIMPLE_COMMAND(SWAPCommand)
ZIRN_SIMPLE_COMMAND(STACKDEPTHCommand)
ZIRN_SIMPLE_COMMAND(TOPTYPECommand)
ZIRN_SIMPLE_COMMAND(VARTYPECommand)
ZIRN_SIMPLE_COMMAND(GLOBALCommand)

void DUPCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->duplicate(); }
void POPCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->pop(); }
// Elements are numbered from 0 at the top, so 1 is the one below it: a b becomes a b a.
void OVERCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(ctx.stack->pick(1)); }

void PICKCommand::execute(ZirnExecutionContext& ctx) {
  // The low 32 bits, as an unsigned element number: -1 asks for element 4294967295.
  uint32_t n = uint32_t(uint64_t(ctx.stack->popType(ZirnConstants::IntegerType)->toInteger()));
  // The number itself is already popped, so counting starts at what lay below it: 0 acts as DUP,
  // and a b c with 2 pushes a.
  ctx.stack->Push(ctx.stack->pick(n));
}

void SWAPCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> b = ctx.stack->pop();
  ZirnRef<ZirnToken> a = ctx.stack->pop();
  // The old top goes back first and so ends up underneath: a b becomes b a.
  ctx.stack->Push(std::move(b));
  ctx.stack->Push(std::move(a));
}

// The depth is taken before the push, so the result does not count itself: an empty stack gives 0.
void STACKDEPTHCommand::execute(ZirnExecutionContext& ctx) { ctx.stack->Push(ZirnUtil::integerResult(ctx.stack->depth())); }

// Looks at the top without popping it; an empty stack gives 0 instead of reaching pick. A variable
// on top is reported as a variable, since it is not dereferenced.
void TOPTYPECommand::execute(ZirnExecutionContext& ctx) {
  int64_t type = ctx.stack->depth() == 0 ? 0 : ctx.stack->pick(0)->tokenType();
  ctx.stack->Push(ZirnUtil::integerResult(type));
}

void VARTYPECommand::execute(ZirnExecutionContext& ctx) {
  // Unlike TOPTYPE, this follows the token through dereference first, so a variable answers with
  // the type of what it holds.
  int64_t type = ctx.stack->depth() == 0 ? 0 : ctx.stack->pick(0)->dereference()->tokenType();
  ctx.stack->Push(ZirnUtil::integerResult(type));
}

void GLOBALCommand::execute(ZirnExecutionContext& ctx) {
  // The holder keeps the popped variable alive while the plain reference below is in use.
  ZirnRef<ZirnToken> holder = ctx.stack->popType(ZirnConstants::VariableType);
  auto& local = *static_cast<ZirnVariable*>(holder.get());
  // The global is looked up under the local variable's own name, so both sides of the binding
  // share one name.
  local.bindTo(*ctx.manager->globalVariableStore->getVariable(local.name()));
}

}  // namespace

void ZirnCommandFamilies::registerStackCommands() {
  ZirnCommands::Register("DUPCommand", zirnFactory<DUPCommand>());
  ZirnCommands::Register("POPCommand", zirnFactory<POPCommand>());
  ZirnCommands::Register("OVERCommand", zirnFactory<OVERCommand>());
  ZirnCommands::Register("PICKCommand", zirnFactory<PICKCommand>());
  ZirnCommands::Register("SWAPCommand", zirnFactory<SWAPCommand>());
  ZirnCommands::Register("STACKDEPTHCommand", zirnFactory<STACKDEPTHCommand>());
  ZirnCommands::Register("TOPTYPECommand", zirnFactory<TOPTYPECommand>());
  ZirnCommands::Register("VARTYPECommand", zirnFactory<VARTYPECommand>());
  ZirnCommands::Register("GLOBALCommand", zirnFactory<GLOBALCommand>());
}
