// The program-wide pen: PENCOLOR, PENFILLCOLOR, PENOPACITY, PENFILLOPACITY, PENSIZE,
// PENFRONT, PENBACK, PENFONT, PENBOLD, PENITALIC, PENUNDERLINE, PENFONTSTYLE, PENPOS,
// PENTO. They only set the pen; the drawing commands read it.
#include "host/KeldarCommandOperands.h"
#include "host/KeldarZirnModule.h"
#include "host/pen_commands.h"
#include "platform/base/String.h"
#include "platform/base/TextEncoding.h"
#include "script/commands/ZirnCommandFrame.h"
#include "wire/KeldarSocket.h"
#include "wire/KeldarSocketHooks.h"

using namespace KeldarCommandOperands;
namespace M = KeldarZirnModule;

namespace {

// Components and opacities wrap to their low byte.
uint8_t Byte(int64_t v) { return uint8_t(uint64_t(v) & 0xFF); }

fw::Color PopColor(ZirnExecutionContext& ctx) {
  const int64_t blue = PopInt(ctx);
  const int64_t green = PopInt(ctx);
  const int64_t red = PopInt(ctx);
  return fw::Color::RGB(Byte(red), Byte(green), Byte(blue));
}

// Any value is a truth value: an integer is true unless 0, everything else is true.
bool PopTruth(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnToken> v = Value(ctx.stack->pop());
  return !(v && v->tokenType() == ZirnConstants::IntegerType && static_cast<IntegerToken&>(*v).data == 0);
}

ZIRN_SIMPLE_COMMAND(PENCOLORCommand)
ZIRN_SIMPLE_COMMAND(PENFILLCOLORCommand)
ZIRN_SIMPLE_COMMAND(PENOPACITYCommand)
ZIRN_SIMPLE_COMMAND(PENFILLOPACITYCommand)
ZIRN_SIMPLE_COMMAND(PENSIZECommand)
ZIRN_SIMPLE_COMMAND(PENFRONTCommand)
ZIRN_SIMPLE_COMMAND(PENBACKCommand)
ZIRN_SIMPLE_COMMAND(PENFONTCommand)
ZIRN_SIMPLE_COMMAND(PENBOLDCommand)
ZIRN_SIMPLE_COMMAND(PENITALICCommand)
ZIRN_SIMPLE_COMMAND(PENUNDERLINECommand)
ZIRN_SIMPLE_COMMAND(PENFONTSTYLECommand)
ZIRN_SIMPLE_COMMAND(PENPOSCommand)
ZIRN_SIMPLE_COMMAND(PENTOCommand)

void PENCOLORCommand::execute(ZirnExecutionContext& ctx) { M::PENCOLOR = PopColor(ctx); }
void PENFILLCOLORCommand::execute(ZirnExecutionContext& ctx) { M::FILLCOLOR1 = PopColor(ctx); }
void PENOPACITYCommand::execute(ZirnExecutionContext& ctx) { M::PENALPHA = Byte(PopInt(ctx)); }

// The fill flag follows the byte stored, so 256 switches filling off.
void PENFILLOPACITYCommand::execute(ZirnExecutionContext& ctx) {
  M::FILLALPHA = Byte(PopInt(ctx));
  M::PENFILL = M::FILLALPHA != 0;
}

void PENSIZECommand::execute(ZirnExecutionContext& ctx) {
  const int64_t size = PopInt(ctx);
  M::PENSIZE = size < 1 ? 1 : size > 32 ? 32 : size;
}

void PENFRONTCommand::execute(ZirnExecutionContext&) { M::PENFRONT = true; }
void PENBACKCommand::execute(ZirnExecutionContext&) { M::PENFRONT = false; }

// The name travels with a length byte: a longer one is kept to 255 bytes, whole characters.
void PENFONTCommand::execute(ZirnExecutionContext& ctx) {
  M::PENFONT = KeldarSocket::CutFontName(PopText(ctx));
}

void PENBOLDCommand::execute(ZirnExecutionContext& ctx) { M::PENBOLD = PopTruth(ctx); }
void PENITALICCommand::execute(ZirnExecutionContext& ctx) { M::PENITALIC = PopTruth(ctx); }
void PENUNDERLINECommand::execute(ZirnExecutionContext& ctx) { M::PENUNDERLINE = PopTruth(ctx); }

// Plain first, then each style named; a non-text element ends it with what came before set.
void PENFONTSTYLECommand::execute(ZirnExecutionContext& ctx) {
  ZirnRef<ZirnArray> styles = PopArrayToWalk(ctx);
  M::PENBOLD = M::PENITALIC = M::PENUNDERLINE = false;
  for (const auto& element : styles->elements) {
    ZirnRef<ZirnToken> v = Value(element);
    if (!v || v->tokenType() != ZirnConstants::StringType)
      throw ZirnError("Unsupported data type " + ClassOf(v) + ". Expected a StringToken (FontStyle name).", -1);
    const std::string name = v->toString();
    if (fw::String::Equals(name, "BOLD")) M::PENBOLD = true;
    else if (fw::String::Equals(name, "ITALIC")) M::PENITALIC = true;
    else if (fw::String::Equals(name, "UNDERLINE")) M::PENUNDERLINE = true;
  }
}

// The operands as unsigned 16-bit values: a negative one lands on the right or bottom edge.
void PENPOSCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t y = PopInt(ctx);
  const int64_t x = PopInt(ctx);
  if (KeldarController* kc = Controller(ctx)) kc->PENPOS(uint16_t(uint64_t(x)), uint16_t(uint64_t(y)));
}

void PENTOCommand::execute(ZirnExecutionContext& ctx) {
  const int64_t dy = PopInt(ctx);
  const int64_t dx = PopInt(ctx);
  M::PENPOSX = M::PenMoved(M::PENPOSX, dx);
  M::PENPOSY = M::PenMoved(M::PENPOSY, dy);
}

// What the connection's text strokes are drawn with.
KeldarSocketHooks::ScriptPen PenNow() {
  KeldarSocketHooks::ScriptPen pen;
  pen.front = M::PENFRONT;
  pen.font = M::PENFONT;
  pen.size = M::PENSIZE;
  pen.color = M::PENCOLOR;
  pen.bold = M::PENBOLD;
  pen.underline = M::PENUNDERLINE;
  pen.italic = M::PENITALIC;
  pen.alpha = M::PENALPHA;
  pen.fillAlpha = M::FILLALPHA;
  pen.fillColor = M::FILLCOLOR1;
  return pen;
}

}  // namespace

void KeldarPenCommands::RegisterPen() {
  ZirnCommands::Register("PENCOLORCommand", zirnFactory<PENCOLORCommand>());
  ZirnCommands::Register("PENFILLCOLORCommand", zirnFactory<PENFILLCOLORCommand>());
  ZirnCommands::Register("PENOPACITYCommand", zirnFactory<PENOPACITYCommand>());
  ZirnCommands::Register("PENFILLOPACITYCommand", zirnFactory<PENFILLOPACITYCommand>());
  ZirnCommands::Register("PENSIZECommand", zirnFactory<PENSIZECommand>());
  ZirnCommands::Register("PENFRONTCommand", zirnFactory<PENFRONTCommand>());
  ZirnCommands::Register("PENBACKCommand", zirnFactory<PENBACKCommand>());
  ZirnCommands::Register("PENFONTCommand", zirnFactory<PENFONTCommand>());
  ZirnCommands::Register("PENBOLDCommand", zirnFactory<PENBOLDCommand>());
  ZirnCommands::Register("PENITALICCommand", zirnFactory<PENITALICCommand>());
  ZirnCommands::Register("PENUNDERLINECommand", zirnFactory<PENUNDERLINECommand>());
  ZirnCommands::Register("PENFONTSTYLECommand", zirnFactory<PENFONTSTYLECommand>());
  ZirnCommands::Register("PENPOSCommand", zirnFactory<PENPOSCommand>());
  ZirnCommands::Register("PENTOCommand", zirnFactory<PENTOCommand>());
  KeldarSocketHooks::ScriptPenState = PenNow;
}

void KeldarPenCommands::Register() {
  RegisterPen();
  RegisterDrawing();
  RegisterSound();
  RegisterSoundValues();
  RegisterMedia();
  RegisterWeb();
}
