// The avatar's look: HIDEAVATARS, SHOWAVATARS, SETCOLOR, SETFACE and SETDECO.
#include "host/KeldarCommandOperands.h"
#include "host/props_commands.h"
#include "script/commands/ZirnCommandFrame.h"

using namespace KeldarCommandOperands;

namespace {

// Each command takes its operands off the script's stack, gets the controller from the context and
// hands the value over; without a controller it does nothing more. The limits on colour and face
// are kept in the controller, while SETDECO checks the shape of its list here and throws.
// RegisterAvatar enters the five commands by name.
ZIRN_SIMPLE_COMMAND(HIDEAVATARSCommand)
ZIRN_SIMPLE_COMMAND(SHOWAVATARSCommand)
ZIRN_SIMPLE_COMMAND(SETCOLORCommand)
ZIRN_SIMPLE_COMMAND(SETFACECommand)
ZIRN_SIMPLE_COMMAND(SETDECOCommand)

void HIDEAVATARSCommand::execute(ZirnExecutionContext& ctx) {
  if (KeldarController* kc = Controller(ctx)) kc->HIDEAVATARS();
}

void SHOWAVATARSCommand::execute(ZirnExecutionContext& ctx) {
  if (KeldarController* kc = Controller(ctx)) kc->SHOWAVATARS();
}

void SETCOLORCommand::execute(ZirnExecutionContext& ctx) {
  // Popped before the controller is looked up, so the operand is used up either way. The
  // controller ignores a colour outside 0 to 15, or the one already set.
  const int64_t colour = PopInt(ctx);
  if (KeldarController* kc = Controller(ctx)) kc->SETCOLOR(colour);
}

void SETFACECommand::execute(ZirnExecutionContext& ctx) {
  // The controller takes 0 to 12 and drops the rest silently: 13 SETFACE changes nothing.
  const int64_t face = PopInt(ctx);
  if (KeldarController* kc = Controller(ctx)) kc->SETFACE(face);
}

// [decoID] SETDECO: only the first element is read.
void SETDECOCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  ZirnRef<ZirnArray> list = PopArray(ctx);
  // Must stay ahead of the read of element 0, which an empty list does not have.
  if (list->elements.empty()) throw ZirnError("SETDECO requires an integer decoration ID. Usage: [decoID] SETDECO", -1);
  ZirnRef<ZirnToken> v = Value(list->elements[0]);
  // Guards the unchecked cast below, with null tested first.
  if (!v || v->tokenType() != ZirnConstants::IntegerType)
    throw ZirnError("SETDECO expected an IntegerToken (decoration ID), got " + ClassOf(v) + ".", -1);
  // The controller turns a negative ID into 0, so -5 acts as 0.
  if (kc) kc->SETDECO(static_cast<IntegerToken&>(*v).data);
}

}  // namespace

void KeldarPropCommands::RegisterAvatar() {
  ZirnCommands::Register("HIDEAVATARSCommand", zirnFactory<HIDEAVATARSCommand>());
  ZirnCommands::Register("SHOWAVATARSCommand", zirnFactory<SHOWAVATARSCommand>());
  ZirnCommands::Register("SETCOLORCommand", zirnFactory<SETCOLORCommand>());
  ZirnCommands::Register("SETFACECommand", zirnFactory<SETFACECommand>());
  ZirnCommands::Register("SETDECOCommand", zirnFactory<SETDECOCommand>());
}
