// Worn props and their queries: DONPROP, DOFFPROP, REMOVEPROP, NAKED, SETPROPS, TOPPROP,
// HASPROP, NBRUSERPROPS, USERPROP.
#include <vector>

#include "host/KeldarCommandOperands.h"
#include "host/props_commands.h"
#include "script/commands/ZirnCommandFrame.h"

using namespace KeldarCommandOperands;

namespace {

// These commands change or query the props the user's own avatar wears. DONPROP, DOFFPROP, NAKED
// and SETPROPS end in the controller sending a complete new list, while REMOVEPROP asks the user
// object to remove one prop. Props given by name are looked up in the bag by the controller.
// Queries answer 0 when there is no controller. Register, at the end, runs the registration of all
// four command families.
ZIRN_SIMPLE_COMMAND(DONPROPCommand)
ZIRN_SIMPLE_COMMAND(DOFFPROPCommand)
ZIRN_SIMPLE_COMMAND(REMOVEPROPCommand)
ZIRN_SIMPLE_COMMAND(NAKEDCommand)
ZIRN_SIMPLE_COMMAND(SETPROPSCommand)
ZIRN_SIMPLE_COMMAND(TOPPROPCommand)
ZIRN_SIMPLE_COMMAND(HASPROPCommand)
ZIRN_SIMPLE_COMMAND(NBRUSERPROPSCommand)
ZIRN_SIMPLE_COMMAND(USERPROPCommand)

void DONPROPCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  // The operand is popped and checked before the test for a controller, so a wrong type throws
  // even when there is none.
  IdOrName prop = PopIdOrName(ctx);
  // Past this test the kind is Id or Name, which is why the last branch below needs no test of its
  // own.
  if (prop.kind == IdOrName::Kind::Other) throw ZirnError("Unsupported data type: " + ClassOf(prop.value), -1);
  if (!kc) return;
  // The controller does nothing when nine props are already worn, or when a name is not in the
  // bag.
  if (prop.kind == IdOrName::Kind::Id) kc->DONPROP(prop.id);
  else kc->DONPROP(prop.name);
}

void DOFFPROPCommand::execute(ZirnExecutionContext& ctx) {
  // Takes off the last prop in the worn list, the one TOPPROP reports.
  if (KeldarController* kc = Controller(ctx)) kc->DOFFPROP();
}

void REMOVEPROPCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  IdOrName prop = PopIdOrName(ctx);
  if (prop.kind == IdOrName::Kind::Other) throw ZirnError("Unsupported data type", -1);
  if (!kc) return;
  // A name that is not in the bag removes nothing.
  if (prop.kind == IdOrName::Kind::Id) kc->REMOVEPROP(prop.id);
  else kc->REMOVEPROP(prop.name);
}

void NAKEDCommand::execute(ZirnExecutionContext& ctx) {
  if (KeldarController* kc = Controller(ctx)) kc->NAKED();
}

// A bad element ends the command before anything is sent.
void SETPROPSCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  ZirnRef<ZirnArray> array = PopArrayToWalk(ctx);
  std::vector<int64_t> ids;
  ids.reserve(array->elements.size());
  for (const auto& element : array->elements) {
    ZirnRef<ZirnToken> v = Value(element);
    // A null element gets the plain token type, which matches neither branch below, so it ends in
    // the throw and is never dereferenced.
    const int64_t type = v ? v->tokenType() : ZirnConstants::TokenType;
    // A name not found in the bag becomes 0 and keeps its place: 12, an unknown name and 34 give
    // 12, 0, 34.
    if (type == ZirnConstants::IntegerType)
      ids.push_back(static_cast<IntegerToken&>(*v).data);
    else if (type == ZirnConstants::StringType)
      ids.push_back(kc ? kc->getPropIdByName(v->toString()) : 0);
    else
      throw ZirnError("Unsupported data type " + ClassOf(v) +
                          ". Expected a StringToken (prop name) or an IntegerToken (prop id).",
                      -1);
  }
  // Sending waits until the whole array has been converted. The controller keeps the first nine
  // ids, so a list of 12 loses its last three.
  if (kc) kc->SETPROPS(ids);
}

void TOPPROPCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  // 0 also stands for an avatar that wears nothing.
  PushInt(ctx, kc ? kc->TOPPROP() : 0);
}

// A text is always a name, digits included; any other operand is dropped without a result.
void HASPROPCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  IdOrName prop = PopIdOrName(ctx);
  if (prop.kind == IdOrName::Kind::Id) PushInt(ctx, kc ? kc->HASPROP(prop.id) : 0);
  else if (prop.kind == IdOrName::Kind::Name) PushInt(ctx, kc ? kc->HASPROP(prop.name) : 0);
}

void NBRUSERPROPSCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  PushInt(ctx, kc ? kc->NBRUSERPROPS() : 0);
}

// The script counts from 0, the controller from 1; the largest index must not wrap.
void USERPROPCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t index = PopInt(ctx);
  KeldarController* kc = Controller(ctx);
  // With 3 props worn, index 2 becomes position 3, the last one, and index 3 becomes position 4,
  // which the controller answers with 0. Adding 1 to INT64_MAX would overflow, so that index is
  // refused before the sum.
  PushInt(ctx, kc && index >= 0 && index < INT64_MAX ? kc->USERPROP(index + 1) : 0);
}

}  // namespace

void KeldarPropCommands::RegisterWorn() {
  ZirnCommands::Register("DONPROPCommand", zirnFactory<DONPROPCommand>());
  ZirnCommands::Register("DOFFPROPCommand", zirnFactory<DOFFPROPCommand>());
  ZirnCommands::Register("REMOVEPROPCommand", zirnFactory<REMOVEPROPCommand>());
  ZirnCommands::Register("NAKEDCommand", zirnFactory<NAKEDCommand>());
  ZirnCommands::Register("SETPROPSCommand", zirnFactory<SETPROPSCommand>());
  ZirnCommands::Register("TOPPROPCommand", zirnFactory<TOPPROPCommand>());
  ZirnCommands::Register("HASPROPCommand", zirnFactory<HASPROPCommand>());
  ZirnCommands::Register("NBRUSERPROPSCommand", zirnFactory<NBRUSERPROPSCommand>());
  ZirnCommands::Register("USERPROPCommand", zirnFactory<USERPROPCommand>());
}

// A new family has to be called from here as well, or this function will not register its
// commands.
void KeldarPropCommands::Register() {
  RegisterWorn();
  RegisterLoose();
  RegisterAnim();
  RegisterAvatar();
}
