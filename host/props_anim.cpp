// Prop animation and information: PROPPAUSE, PROPPLAY, PROPRESTART, PROPSEEKFRAME over a
// list of props, the queries PROPISANIMATED, PROPFRAMECOUNT, PROPCURRENTFRAME,
// PROPISPAUSED, and PROPDIMENSIONS, PROPOFFSETS, LOADPROPS. They act on the one prop store
// of the program (the first cached prop of an id, any checksum) and send nothing.
#include <string>
#include <vector>

#include "host/KeldarCommandOperands.h"
#include "host/props_commands.h"
#include "props/PropAnimHolds.h"
#include "props/PropCache.h"
#include "room/TheRoom.h"
#include "script/commands/ZirnCommandFrame.h"
#include "script/engine/ZirnMemory.h"

using namespace KeldarCommandOperands;

namespace {

constexpr const char* kListMessage = "Expected IntegerToken (prop ID) or StringToken (prop name). Got ";
constexpr const char* kFirstMessage = "Expected IntegerToken (prop ID) or StringToken (prop name) in array. Got ";
constexpr size_t kMaxLoad = 500;

// One element of a prop list as a prop id: an integer is the id, a text is always a name.
int64_t PropIdOf(KeldarController* kc, const ZirnRef<ZirnToken>& element, const char* message) {
  ZirnRef<ZirnToken> v = Value(element);
  const int64_t type = v ? v->tokenType() : ZirnConstants::TokenType;
  if (type == ZirnConstants::IntegerType) return static_cast<IntegerToken&>(*v).data;
  if (type == ZirnConstants::StringType) return kc ? kc->getPropIdByName(v->toString()) : 0;
  throw ZirnError(message + ClassOf(v), -1);
}

// Acts on each prop of the list in order; repeats are acted on again.
template <class Act>
void EachProp(ZirnExecutionContext& ctx, const ZirnRef<ZirnArray>& list, Act act) {
  KeldarController* kc = Controller(ctx);
  ZirnMemory::addElementsRead(list->elements.size());
  for (size_t i = 0; i < list->elements.size(); ++i) act(PropIdOf(kc, list->elements[i], kListMessage));
}

// The prop the first element names; an empty list names prop 0.
int64_t FirstPropId(ZirnExecutionContext& ctx, const ZirnRef<ZirnArray>& list) {
  return list->elements.empty() ? 0 : PropIdOf(Controller(ctx), list->elements[0], kFirstMessage);
}

bool Animated(const std::shared_ptr<PropInfo>& p) { return p && !p->webpFrames.empty(); }

ZIRN_SIMPLE_COMMAND(PROPPAUSECommand)
ZIRN_SIMPLE_COMMAND(PROPPLAYCommand)
ZIRN_SIMPLE_COMMAND(PROPRESTARTCommand)
ZIRN_SIMPLE_COMMAND(PROPSEEKFRAMECommand)
ZIRN_SIMPLE_COMMAND(PROPISANIMATEDCommand)
ZIRN_SIMPLE_COMMAND(PROPFRAMECOUNTCommand)
ZIRN_SIMPLE_COMMAND(PROPCURRENTFRAMECommand)
ZIRN_SIMPLE_COMMAND(PROPISPAUSEDCommand)
ZIRN_SIMPLE_COMMAND(PROPDIMENSIONSCommand)
ZIRN_SIMPLE_COMMAND(PROPOFFSETSCommand)
ZIRN_SIMPLE_COMMAND(LOADPROPSCommand)

void PROPPAUSECommand::execute(ZirnExecutionContext& ctx) {
  EachProp(ctx, PopArray(ctx), [](int64_t id) { PropM::PausePropAnim(id); });
}

void PROPPLAYCommand::execute(ZirnExecutionContext& ctx) {
  EachProp(ctx, PopArray(ctx), [](int64_t id) { PropM::PlayPropAnim(id); });
}

void PROPRESTARTCommand::execute(ZirnExecutionContext& ctx) {
  EachProp(ctx, PopArray(ctx), [](int64_t id) { PropM::RestartPropAnim(id); });
}

// frame [props] PROPSEEKFRAME: the store clamps the frame per prop.
void PROPSEEKFRAMECommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnArray> list = PopArray(ctx);
  const int64_t frame = PopInt(ctx);
  EachProp(ctx, list, [frame](int64_t id) { PropM::SeekPropFrame(id, frame); });
}

// Stops at the first prop that is not animated; later elements are not read.
void PROPISANIMATEDCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnArray> list = PopArray(ctx);
  KeldarController* kc = Controller(ctx);
  int64_t result = list->elements.empty() ? 0 : 1;
  size_t read = 0;
  for (const auto& element : list->elements) {
    ++read;
    if (!Animated(PropM::PROPfind(PropIdOf(kc, element, kListMessage), 0))) {
      result = 0;
      break;
    }
  }
  ZirnMemory::addElementsRead(read);
  PushInt(ctx, result);
}

void PROPFRAMECOUNTCommand::execute(ZirnExecutionContext& ctx) {
  auto p = PropM::PROPfind(FirstPropId(ctx, PopArray(ctx)), 0);
  PushInt(ctx, Animated(p) ? int64_t(p->webpFrames.size()) : p && p->PROP ? 1 : 0);
}

void PROPCURRENTFRAMECommand::execute(ZirnExecutionContext& ctx) {
  auto p = PropM::PROPfind(FirstPropId(ctx, PopArray(ctx)), 0);
  PushInt(ctx, Animated(p) ? p->webpFrameIndex : 0);
}

// A hold belongs to the id: it answers 1 also for a prop that has left the cache.
void PROPISPAUSEDCommand::execute(ZirnExecutionContext& ctx) {
  PushInt(ctx, PropM::GetAnimLockedFrame(FirstPropId(ctx, PopArray(ctx))) >= 0 ? 1 : 0);
}

void PROPDIMENSIONSCommand::execute(ZirnExecutionContext& ctx) {
  auto p = PropM::PROPfind(PopInt(ctx), 0);
  const bool shown = p && p->PROP;
  PushInt(ctx, shown ? p->PROP->Width() : 0);
  PushInt(ctx, shown ? p->PROP->Height() : 0);
}

void PROPOFFSETSCommand::execute(ZirnExecutionContext& ctx) {
  auto p = PropM::PROPfind(PopInt(ctx), 0);
  PushInt(ctx, p ? p->OffX : 0);
  PushInt(ctx, p ? p->OffY : 0);
}

// Ids only, as written (a variable in the array is refused too); one bad element refuses
// the whole list.
void LOADPROPSCommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnArray> list = PopArray(ctx);
  if (list->elements.size() > kMaxLoad) throw ZirnError("You may only load up to 500 props at a time.", -1);
  // Each id is looked up in the cache, the bag and the queues: a step each.
  ZirnMemory::addWork(int64_t(list->elements.size()) * ZirnMemory::kWorkBytesPerStep);
  std::vector<int64_t> ids;
  ids.reserve(list->elements.size());
  for (const auto& element : list->elements) {
    if (!element || element->tokenType() != ZirnConstants::IntegerType)
      throw ZirnError("Only Prop IDs are allowed to be specified.", -1);
    ids.push_back(static_cast<IntegerToken&>(*element).data);
  }
  if (TheRoom* room = Room(ctx)) room->RequestProp(&ids);
}

}  // namespace

void KeldarPropCommands::RegisterAnim() {
  ZirnCommands::Register("PROPPAUSECommand", zirnFactory<PROPPAUSECommand>());
  ZirnCommands::Register("PROPPLAYCommand", zirnFactory<PROPPLAYCommand>());
  ZirnCommands::Register("PROPRESTARTCommand", zirnFactory<PROPRESTARTCommand>());
  ZirnCommands::Register("PROPSEEKFRAMECommand", zirnFactory<PROPSEEKFRAMECommand>());
  ZirnCommands::Register("PROPISANIMATEDCommand", zirnFactory<PROPISANIMATEDCommand>());
  ZirnCommands::Register("PROPFRAMECOUNTCommand", zirnFactory<PROPFRAMECOUNTCommand>());
  ZirnCommands::Register("PROPCURRENTFRAMECommand", zirnFactory<PROPCURRENTFRAMECommand>());
  ZirnCommands::Register("PROPISPAUSEDCommand", zirnFactory<PROPISPAUSEDCommand>());
  ZirnCommands::Register("PROPDIMENSIONSCommand", zirnFactory<PROPDIMENSIONSCommand>());
  ZirnCommands::Register("PROPOFFSETSCommand", zirnFactory<PROPOFFSETSCommand>());
  ZirnCommands::Register("LOADPROPSCommand", zirnFactory<LOADPROPSCommand>());
}
