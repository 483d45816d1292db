// The drawing commands: LINE, LINETO, OVAL, DRAWTEXT, POLYGON, PAINTCLEAR, PAINTUNDO. Each
// sends one 'draw' message drawn with the pen; the room paints it when the server echoes it.
#include <vector>

#include "host/KeldarCommandOperands.h"
#include "host/KeldarZirnModule.h"
#include "host/pen_commands.h"
#include "room/TheRoom.h"
#include "script/commands/ZirnCommandFrame.h"

using namespace KeldarCommandOperands;
namespace M = KeldarZirnModule;

namespace {

// Script commands that take their operands off the stack and turn them into strokes sent through
// the room. Operands come off last first, so a script writes them in reading order, such as x1 y1
// x2 y2 for a line. All but the polygon go through the controller, which reads the program-wide
// pen and, for the two line commands, moves it; the polygon checks its own list and calls the room
// directly. Without a controller or room the operands are still consumed and nothing is sent.
ZIRN_SIMPLE_COMMAND(LINECommand)
ZIRN_SIMPLE_COMMAND(LINETOCommand)
ZIRN_SIMPLE_COMMAND(OVALCommand)
ZIRN_SIMPLE_COMMAND(DRAWTEXTCommand)
ZIRN_SIMPLE_COMMAND(POLYGONCommand)
ZIRN_SIMPLE_COMMAND(PAINTCLEARCommand)
ZIRN_SIMPLE_COMMAND(PAINTUNDOCommand)

void LINECommand::execute(ZirnExecutionContext& ctx) {
  const int64_t y2 = PopInt(ctx);
  const int64_t x2 = PopInt(ctx);
  const int64_t y1 = PopInt(ctx);
  const int64_t x1 = PopInt(ctx);
  if (KeldarController* kc = Controller(ctx)) kc->DRAWLINE(x1, y1, x2, y2);
}

// The line starts at the pen position and leaves the pen at its end: from 10,20 the operands 5 -3
// draw to 15,17.
void LINETOCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t dy = PopInt(ctx);
  const int64_t dx = PopInt(ctx);
  if (KeldarController* kc = Controller(ctx)) kc->LINETO(dx, dy);
}

// A negative width or height is passed on as is; DRAWOVAL raises it to 0.
void OVALCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t h = PopInt(ctx);
  const int64_t w = PopInt(ctx);
  const int64_t y = PopInt(ctx);
  const int64_t x = PopInt(ctx);
  if (KeldarController* kc = Controller(ctx)) kc->DRAWOVAL(x, y, w, h);
}

void DRAWTEXTCommand::execute(ZirnExecutionContext& ctx) {
  KeldarController* kc = Controller(ctx);
  const int64_t y = PopInt(ctx);
  const int64_t x = PopInt(ctx);
  // The text lies beneath both coordinates, so it can only be popped after them.
  const std::string text = PopText(ctx);
  if (kc) kc->DRAWSTRING(x, y, text);
}

// Past 8,187 points the message's 16-bit count and length would wrap and the server would
// read another stroke: such a path is refused.
void POLYGONCommand::execute(ZirnExecutionContext& ctx) {
  TheRoom* room = Room(ctx);
  ZirnRef<ZirnArray> array = PopArrayToWalk(ctx);
  std::vector<int64_t> points;
  points.reserve(array->elements.size());
  for (const auto& element : array->elements) {
    ZirnRef<ZirnToken> v = Value(element);
    // One bad element throws before anything is sent, so no partial path goes out.
    if (!v || v->tokenType() != ZirnConstants::IntegerType)
      throw ZirnError("Unsupported data type " + ClassOf(v) + ". Expected a IntegerToken.", -1);
    points.push_back(static_cast<IntegerToken&>(*v).data);
  }
  if (points.size() % 2 != 0) throw ZirnError("Requires an even number of x's and y's.", -1);
  // An empty array passes the even test, since 0 is even, and is stopped here, as is a single
  // point.
  if (points.size() < 4) throw ZirnError("Requires at least two x y points.", -1);
  if (int64_t(points.size() / 2) > KeldarSocket::kMaxDrawPoints)
    throw ZirnError("Requires at most " + std::to_string(KeldarSocket::kMaxDrawPoints) + " x y points.", -1);
  // The pen position is neither read nor moved, unlike with the line commands.
  if (room)
    room->sendDraw(M::FILLALPHA > 0, M::PENFRONT, M::PENCOLOR, M::PENSIZE, points, M::PENALPHA, M::FILLALPHA,
                   M::FILLCOLOR1);
}

void PAINTCLEARCommand::execute(ZirnExecutionContext& ctx) {
  if (KeldarController* kc = Controller(ctx)) kc->CLEARPAINT();
}

void PAINTUNDOCommand::execute(ZirnExecutionContext& ctx) {
  if (KeldarController* kc = Controller(ctx)) kc->UNDOPAINT();
}

}  // namespace

void KeldarPenCommands::RegisterDrawing() {
  ZirnCommands::Register("LINECommand", zirnFactory<LINECommand>());
  ZirnCommands::Register("LINETOCommand", zirnFactory<LINETOCommand>());
  ZirnCommands::Register("OVALCommand", zirnFactory<OVALCommand>());
  ZirnCommands::Register("DRAWTEXTCommand", zirnFactory<DRAWTEXTCommand>());
  ZirnCommands::Register("POLYGONCommand", zirnFactory<POLYGONCommand>());
  ZirnCommands::Register("PAINTCLEARCommand", zirnFactory<PAINTCLEARCommand>());
  ZirnCommands::Register("PAINTUNDOCommand", zirnFactory<PAINTUNDOCommand>());
}
