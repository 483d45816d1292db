// Loose props: ADDLOOSEPROP, CLEARLOOSEPROPS, DROPPROP, LOOSEPROP, LOOSEPROPIDX,
// LOOSEPROPPOS, MOVELOOSEPROP, NBRLOOSEPROPS, REMOVELOOSEPROP, SHOWLOOSEPROPS. Requests
// only send; the list a script reads changes when the server answers.
#include "host/KeldarCommandOperands.h"
#include "host/props_commands.h"
#include "script/commands/ZirnCommandFrame.h"

using namespace KeldarCommandOperands;

namespace {

// These commands turn stack operands into calls on the controller, popping them in reverse of the
// order the script wrote them. The ones that change something return no result, while the queries
// push theirs even without a controller, as 0, so the script's stack keeps its expected depth.
// Script indexes start at 0; the controller adds 1 to reach the room's lists, whose first entry is
// not counted.
ZIRN_SIMPLE_COMMAND(ADDLOOSEPROPCommand)
ZIRN_SIMPLE_COMMAND(CLEARLOOSEPROPSCommand)
ZIRN_SIMPLE_COMMAND(DROPPROPCommand)
ZIRN_SIMPLE_COMMAND(LOOSEPROPCommand)
ZIRN_SIMPLE_COMMAND(LOOSEPROPIDXCommand)
ZIRN_SIMPLE_COMMAND(LOOSEPROPPOSCommand)
ZIRN_SIMPLE_COMMAND(MOVELOOSEPROPCommand)
ZIRN_SIMPLE_COMMAND(NBRLOOSEPROPSCommand)
ZIRN_SIMPLE_COMMAND(REMOVELOOSEPROPCommand)
ZIRN_SIMPLE_COMMAND(SHOWLOOSEPROPSCommand)

// prop x y ADDLOOSEPROP: a prop operand that is neither an id nor a name does nothing.
void ADDLOOSEPROPCommand::execute(ZirnExecutionContext& ctx) {
  // For 7 100 50 ADDLOOSEPROP the top is 50, so y comes off first, then x = 100, then the prop 7.
  const int64_t y = PopInt(ctx);
  const int64_t x = PopInt(ctx);
  IdOrName prop = PopIdOrName(ctx);
  KeldarController* kc = Controller(ctx);
  if (!kc) return;
  // An id that is not in the bag is still dropped, with a CRC of 0; a name that is not in the bag
  // does nothing.
  if (prop.kind == IdOrName::Kind::Id) kc->ADDLOOSEPROP(prop.id, x, y);
  else if (prop.kind == IdOrName::Kind::Name) kc->ADDLOOSEPROP(prop.name, x, y);
}

void CLEARLOOSEPROPSCommand::execute(ZirnExecutionContext& ctx) {
  if (KeldarController* kc = Controller(ctx)) kc->CLEARLOOSEPROPS();
}

void DROPPROPCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t y = PopInt(ctx);
  const int64_t x = PopInt(ctx);
  // The controller drops the top worn prop at this place and then takes the top one off. With
  // nothing worn, only the worn list is sent.
  if (KeldarController* kc = Controller(ctx)) kc->DROPPROP(x, y);
}

void LOOSEPROPCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t index = PopInt(ctx);
  KeldarController* kc = Controller(ctx);
  // An index below 0 or past the end also gives 0.
  PushInt(ctx, kc ? kc->LOOSEPROP(index) : 0);
}

void LOOSEPROPIDXCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t id = PopInt(ctx);
  KeldarController* kc = Controller(ctx);
  // 0 means either the first prop or no match. With ids 40 and 41 in the room, 41 gives 1, while
  // 40 and 99 both give 0.
  PushInt(ctx, kc ? kc->LOOSEPROPIDX(id) : 0);
}

// x first, then y on top.
void LOOSEPROPPOSCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t index = PopInt(ctx);
  KeldarController* kc = Controller(ctx);
  // Both pushes happen whatever the index, so a bad one leaves two zeros.
  PushInt(ctx, kc ? kc->LOOSEPROPX(index) : 0);
  PushInt(ctx, kc ? kc->LOOSEPROPY(index) : 0);
}

void MOVELOOSEPROPCommand::execute(ZirnExecutionContext& ctx) {
  // The index is on top here: the script writes x y index. The controller ignores a negative one.
  const int64_t index = PopInt(ctx);
  const int64_t y = PopInt(ctx);
  const int64_t x = PopInt(ctx);
  if (KeldarController* kc = Controller(ctx)) kc->MOVELOOSEPROP(x, y, index);
}

void NBRLOOSEPROPSCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  // The uncounted first entry is taken off: a list of 4 entries reports 3.
  PushInt(ctx, kc ? kc->NBRLOOSEPROPS() : 0);
}

void REMOVELOOSEPROPCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t index = PopInt(ctx);
  // The controller refuses negative indexes; -1 is what CLEARLOOSEPROPS sends.
  if (KeldarController* kc = Controller(ctx)) kc->REMOVELOOSEPROP(index);
}

void SHOWLOOSEPROPSCommand::execute(ZirnExecutionContext& ctx) {
  // Logs one line per prop, from the last index down to 0, each in the form of a command, such as
  // 40 100 50 ADDLOOSEPROP.
  if (KeldarController* kc = Controller(ctx)) kc->SHOWLOOSEPROPS();
}

}  // namespace

void KeldarPropCommands::RegisterLoose() {
  ZirnCommands::Register("ADDLOOSEPROPCommand", zirnFactory<ADDLOOSEPROPCommand>());
  ZirnCommands::Register("CLEARLOOSEPROPSCommand", zirnFactory<CLEARLOOSEPROPSCommand>());
  ZirnCommands::Register("DROPPROPCommand", zirnFactory<DROPPROPCommand>());
  ZirnCommands::Register("LOOSEPROPCommand", zirnFactory<LOOSEPROPCommand>());
  ZirnCommands::Register("LOOSEPROPIDXCommand", zirnFactory<LOOSEPROPIDXCommand>());
  ZirnCommands::Register("LOOSEPROPPOSCommand", zirnFactory<LOOSEPROPPOSCommand>());
  ZirnCommands::Register("MOVELOOSEPROPCommand", zirnFactory<MOVELOOSEPROPCommand>());
  ZirnCommands::Register("NBRLOOSEPROPSCommand", zirnFactory<NBRLOOSEPROPSCommand>());
  ZirnCommands::Register("REMOVELOOSEPROPCommand", zirnFactory<REMOVELOOSEPROPCommand>());
  ZirnCommands::Register("SHOWLOOSEPROPSCommand", zirnFactory<SHOWLOOSEPROPSCommand>());
}
