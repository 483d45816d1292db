// How a spot is drawn on this client: fill, frame, curve, picture placement, clipping,
// gradients and its name's font, and the measure of that name.
#include <cmath>
#include <cstdio>

#include "host/spots/SpotCommandFrame.h"
#include "script/engine/ZirnMemory.h"
#include "wire/KeldarSocket.h"

using namespace SpotFrame;

namespace {

// Fonts past this size only cost the text layout time and memory.
constexpr int64_t kMaxFontPoints = 1000;

// The low 32 bits of a colour operand, as the ARGB word it stands for.
uint32_t Word(int64_t v) { return uint32_t(uint64_t(v) & 0xFFFFFFFFu); }

// bg border width spotid SETSPOTSTYLE: room scripts only, outside authoring.
void SetSpotStyle(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t width = PopInt(c);
  const int64_t border = PopInt(c);
  const int64_t bg = PopInt(c);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot || Authoring(c) || !Owns(c, *spot)) return;
  spot->storeCopy();
  spot->prepDraw(true);
  spot->mMacBackgroundARGB = Word(bg);
  spot->mMacGradientActive = false;
  spot->mMacGradientCache.reset();
  char hex[24];
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(spot->mMacBackgroundARGB));
  Log(Globals::ZIRN, "[SETSPOTSTYLE] spot=" + std::to_string(id) + " bgARGB=0x" + hex + " bordersize=" +
                         std::to_string(width));
  spot->setBackgroundColor(Word(bg));
  spot->borderColor = Word(border);
  spot->borderSize = width;
  if (width >= 1) spot->flags |= DoorInfo::kDrawFrame;
  else spot->flags &= ~DoorInfo::kDrawFrame;
  spot->prepDraw(true);
  if (TheRoom* r = Room(c)) r->PAINTnowAtMostOncePerPeriod();
}

// curve spotid SETSPOTCURVE: 125 is a curve of 1.
void SetSpotCurve(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t curve = PopInt(c);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot || !Owns(c, *spot)) return;
  spot->prepDraw(true);
  spot->curve = float(double(curve) * 0.008);
  spot->doorPrep();
  spot->prepDraw(true);
  if (TheRoom* r = Room(c)) r->PAINTnowAtMostOncePerPeriod();
}

void SetSpotPicMode(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t mode = PopInt(c);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot || !Owns(c, *spot)) return;
  spot->prepDraw(false);
  spot->picPosition = uint8_t(uint64_t(mode) & 0xFF);
  spot->prepDraw(false);
  if (TheRoom* r = Room(c)) r->PAINTnowAtMostOncePerPeriod();
}

// clip spotid SETSPOTCLIP: any script, any spot of its room.
void SetSpotClip(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t clip = PopInt(c);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot) return;
  spot->Clip = int8_t(uint8_t(uint64_t(clip) & 0xFF));
  if (TheRoom* r = Room(c)) r->PAINTROOMAtMostOncePerPeriod();
}

// The spot's box for the paint flush timer, when its room is the one shown.
void AskGradientRepaint(ZirnExecutionContext& c, DoorInfo& spot) {
  KeldarController* kc = Controller(c);
  if (!kc || !kc->parentroom || spot.parentroom != kc->parentroom || !kc->isShownRoom()) return;
  kc->parentroom->paintrect(spot.LeftEdge, spot.TopEdge, SatSub(spot.RightEdge, spot.LeftEdge),
                            SatSub(spot.BottomEdge, spot.TopEdge), true);
}

// first second angle spotid SETSPOTGRADIENT
void SetSpotGradient(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t angle = PopInt(c);
  const int64_t second = PopInt(c);
  const int64_t first = PopInt(c);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot || !Owns(c, *spot)) return;
  spot->doorPrep();
  spot->extendedGradientInfo = angle;
  // Painted off the loop as path gradients are: forty spots over a vast room each built
  // one on the loop, and each frame between drew the pictures just made.
  ChargeGradient(DoorInfo::BuildMacGradientLater(spot, first, second, angle), kLinearGradientPerByte);
  AskGradientRepaint(c, *spot);
}

ZirnRef<ZirnToken> PopValue(ZirnExecutionContext& c) {
  ZirnRef<ZirnToken> t = c.stack->pop();
  return t && t->tokenType() == ZirnConstants::VariableType ? t->dereference() : t;
}

// surround centre mode spotid SETSPOTPATHGRADIENT: surround is an array of colour words
// or one word.
void SetSpotPathGradient(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  ZirnRef<ZirnToken> modeToken = PopValue(c);
  const int64_t mode = modeToken ? zirnIntegerOf(*modeToken) : 0;
  const int64_t centre = PopInt(c);
  ZirnRef<ZirnToken> surround = PopValue(c);
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot || !Owns(c, *spot)) return;
  spot->doorPrep();
  spot->extendedGradientInfo = mode;
  std::vector<int64_t> colours;
  if (surround && surround->tokenType() == ZirnConstants::ArrayType) {
    ZirnMemory::addElementsRead(static_cast<ArrayToken&>(*surround).data->elements.size());
    for (const auto& e : static_cast<ArrayToken&>(*surround).data->elements) {
      ZirnRef<ZirnToken> v = e && e->tokenType() == ZirnConstants::VariableType ? e->dereference() : e;
      if (v) colours.push_back(zirnIntegerOf(*v));
    }
  } else if (surround) {
    colours.push_back(zirnIntegerOf(*surround));
  }
  if (colours.empty()) colours.push_back(centre);
  // Painted off the loop: an outline of thousands of corners takes a tenth of a second.
  const int64_t pixels = DoorInfo::BuildMacPathGradientLater(spot, centre, colours, mode != 0, spot->x, spot->y);
  ChargeGradient(pixels, kPathGradientPerByte);
  AskGradientRepaint(c, *spot);
}

// bold strike underline italic align size pad colour font spotid SETSPOTFONT
void SetSpotFont(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const std::string font = PopText(c);
  const int64_t colour = PopInt(c);
  const int64_t pad = PopInt(c);
  const int64_t size = PopInt(c);
  const int64_t align = PopInt(c);
  const bool italic = PopInt(c) != 0;
  const bool underline = PopInt(c) != 0;
  const bool strike = PopInt(c) != 0;
  const bool bold = PopInt(c) != 0;
  std::shared_ptr<DoorInfo> spot = Spot(c, id);
  if (!spot) return;
  spot->prepDraw(true);
  spot->fontBold = bold;
  spot->fontStrikeout = strike;
  spot->fontUnderline = underline;
  spot->fontItalic = italic;
  spot->fontCenter = int8_t(uint8_t(uint64_t(align) & 0xFF));
  spot->fontSize = size > kMaxFontPoints ? kMaxFontPoints : size;  // 0 or less draws at 12
  spot->fontPad = Coordinate(pad);
  spot->fontColor = colour;
  spot->fontName = KeldarSocket::CutFontName(font);
  spot->prepDraw(true);
  if (TheRoom* r = Room(c)) r->PAINTnowAtMostOncePerPeriod();
}

// wrap limit spotid GETSPOTTEXTSIZE -> left top width height of the padded name
void GetSpotTextSize(ZirnExecutionContext& c) {
  const int64_t id = PopInt(c);
  const int64_t limit = PopInt(c);
  const int64_t wrap = PopInt(c);
  int64_t l = 0, t = 0, w = 0, h = 0;
  if (std::shared_ptr<DoorInfo> spot = Spot(c, id)) {
    spot->nameRect(l, t, w, h, wrap, limit, false);
    const int64_t pad = spot->fontPad;
    const int64_t half = int64_t(std::llround(double(pad) / 2));
    l = SatSub(l, SatAdd(half, 1));
    t = SatSub(t, SatAdd(half, 1));
    w = SatAdd(w, SatAdd(pad, 2));
    h = SatAdd(h, SatAdd(pad, 2));
  }
  PushInt(c, l);
  PushInt(c, t);
  PushInt(c, w);
  PushInt(c, h);
}

const HostCommandRow kRows[] = {
    {"SETSPOTSTYLECommand", SetSpotStyle},
    {"SETSPOTCURVECommand", SetSpotCurve},
    {"SETSPOTPICMODECommand", SetSpotPicMode},
    {"SETSPOTCLIPCommand", SetSpotClip},
    {"SETSPOTGRADIENTCommand", SetSpotGradient},
    {"SETSPOTPATHGRADIENTCommand", SetSpotPathGradient},
    {"SETSPOTFONTCommand", SetSpotFont},
    {"GETSPOTTEXTSIZECommand", GetSpotTextSize},
};

}  // namespace

void SpotFrame::ChargeGradient(int64_t pixels, int64_t perByte) { ZirnMemory::addReading(size_t(pixels * 4), perByte); }

void KeldarSpotCommands::RegisterStyle() { Register(kRows); }
