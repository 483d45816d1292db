// Host commands: each takes its tab's controller through the context's manager and pops
// its operands last first.
#include "host/KeldarHostCommands.h"

#include "host/HostCommandFrame.h"

using namespace HostFrame;

namespace {

// A command needs this declaration, an execute body and a line in Register.
ZIRN_SIMPLE_COMMAND(SAYCommand)
ZIRN_SIMPLE_COMMAND(LOCALMSGCommand)
ZIRN_SIMPLE_COMMAND(LOGMSGCommand)
ZIRN_SIMPLE_COMMAND(SETALARMCommand)
ZIRN_SIMPLE_COMMAND(MECommand)
ZIRN_SIMPLE_COMMAND(SELECTCommand)

void SAYCommand::execute(ZirnExecutionContext& ctx) {
  // Popped before the controller is looked up, so the operand leaves the stack even when there is
  // none.
  const std::string text = PopText(ctx);
  if (auto* kc = Controller(ctx)) kc->SAY(text);
}

void LOCALMSGCommand::execute(ZirnExecutionContext& ctx) {
  const std::string text = PopShownText(ctx);
  if (auto* kc = Controller(ctx)) kc->LOCALMSG(text);
}

void LOGMSGCommand::execute(ZirnExecutionContext& ctx) {
  const std::string text = PopShownText(ctx);
  // These lines count against the tab's log budget, while those of LOCALMSG go straight to the
  // room's chat.
  if (auto* kc = Controller(ctx)) kc->LOGMSG(text);
}

// ticks spotid SETALARM
void SETALARMCommand::execute(ZirnExecutionContext& ctx) {
  // The spot lies on top: 60 5 SETALARM gives spot 5 and 60 ticks.
  const int64_t spot = PopInt(ctx);
  const int64_t ticks = PopInt(ctx);
  // Outside a room script the spot is ignored: setSpotAlarm takes the user's own ALARM handler and
  // sets it with hotspot 0.
  if (auto* kc = Controller(ctx)) kc->setSpotAlarm(kc->isRoomScript(), spot, ticks);
}

void MECommand::execute(ZirnExecutionContext& ctx) { PushInt(ctx, HotspotId(ctx)); }

// spotid SELECT: the spot's SELECT and MOUSEDOWN run nested, or its built-in action.
void SELECTCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t id = PopInt(ctx);
  KeldarController* kc = Controller(ctx);
  // The room is gone after tear-down; the id has been popped by then all the same.
  if (!kc || !kc->parentroom) return;
  // An id that names no spot in the room selects nothing.
  if (auto spot = kc->parentroom->RETURNdoorINDEX(id)) kc->parentroom->selectspot(spot);
}

}  // namespace

// The compiler does not check these strings against the classes, so a misspelt one still builds.
void KeldarHostCommands::Register() {
  ZirnCommands::Register("SAYCommand", zirnFactory<SAYCommand>());
  ZirnCommands::Register("LOCALMSGCommand", zirnFactory<LOCALMSGCommand>());
  ZirnCommands::Register("LOGMSGCommand", zirnFactory<LOGMSGCommand>());
  ZirnCommands::Register("SETALARMCommand", zirnFactory<SETALARMCommand>());
  ZirnCommands::Register("MECommand", zirnFactory<MECommand>());
  ZirnCommands::Register("SELECTCommand", zirnFactory<SELECTCommand>());
  HostFrame::RegisterAll();
}
