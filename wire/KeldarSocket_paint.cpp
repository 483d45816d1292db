// Paint strokes: every one is a 'draw' message whose stroke record runs from offset 16 and
// ends with an 8-byte colour block (alpha, red, green, blue; twice).
#include "wire/KeldarSocket.h"

#include "platform/base/TextEncoding.h"
#include "wire/KeldarSocketHooks.h"

std::string KeldarSocket::CutFontName(std::string_view name) {
  std::string cut = fw::CutUTF8(name, kMaxDrawFontBytes);
  if (cut.empty() && !name.empty()) cut = name.substr(0, kMaxDrawFontBytes);  // no character starts in it
  return cut;
}

namespace {

// The stroke's length field (from offset 22) is 16 bits: 29 bytes of text stroke head and
// colours, then the font and the text.
constexpr size_t kMaxTextStrokeBytes = 32767 - 29;

constexpr uint16_t kFill = 0x0100;
constexpr uint16_t kText = 0x2000;
constexpr uint16_t kEllipse = 0x4000;
constexpr uint16_t kFront = 0x8000;

struct Stroke {
  uint16_t command;
  int64_t penSize;
  int64_t pointCount;
  fw::Color penColor;
};

void setColorBlock(fw::MemoryBlock& m, uint8_t alpha1, fw::Color c1, uint8_t alpha2, fw::Color c2) {
  const int64_t at = m.Size() - 8;
  const uint8_t bytes[8] = {alpha1, c1.red, c1.green, c1.blue, alpha2, c2.red, c2.green, c2.blue};
  for (int i = 0; i < 8; ++i) m.SetUInt8Value(at + i, bytes[i]);
}

// The font cut to its length byte and the text to what the length field holds, each at a
// character boundary, so the text lands where the length byte says it starts.
struct TextParts {
  std::string font, text;
};
TextParts textParts(const std::string& font, const std::string& text) {
  TextParts p { KeldarSocket::CutFontName(font), {} };
  p.text = fw::CutUTF8(text, kMaxTextStrokeBytes - p.font.size());
  return p;
}

std::string textStroke(fw::MemoryBlock m, int64_t x, int64_t y, uint8_t style, const std::string& font,
                       const std::string& text) {
  m.SetInt16Value(32, static_cast<int16_t>(x));
  m.SetInt16Value(34, static_cast<int16_t>(y));
  m.SetInt16Value(36, 1);
  m.SetInt16Value(38, 1);
  m.SetUInt8Value(40, style);
  m.SetPString(41, font);
  m.SetStringValue(42 + static_cast<int64_t>(font.size()), text);
  return m.ToString();
}

uint8_t textStyle(bool bold, bool underline, bool italic) {
  return static_cast<uint8_t>((bold ? 1 : 0) | (underline ? 2 : 0) | (italic ? 4 : 0));
}

// The header and the fields up to the shape data.
fw::MemoryBlock strokeMessage(fw::MemoryBlock m, const Stroke& s) {
  const int64_t size = m.Size();
  m.SetUInt16Value(16, s.command);
  m.SetInt16Value(18, static_cast<int16_t>(size - 22));
  m.SetInt16Value(22, static_cast<int16_t>(s.penSize));
  m.SetInt16Value(24, static_cast<int16_t>(s.pointCount));
  const fw::Color c = s.penColor;
  const uint8_t rgb[6] = {c.red, c.red, c.green, c.green, c.blue, c.blue};
  for (int i = 0; i < 6; ++i) m.SetUInt8Value(26 + i, rgb[i]);
  return m;
}

uint16_t flags(uint16_t kind, bool fill, bool front) {
  return static_cast<uint16_t>(kind | (fill ? kFill : 0) | (front ? kFront : 0));
}

}  // namespace

void KeldarSocket::sendDraw(bool fill, bool front, fw::Color penColor, int64_t penSize,
                            const std::vector<int64_t>& points, uint8_t penAlpha, uint8_t fillAlpha,
                            fw::Color fillColor) {
  const auto n = static_cast<int64_t>(points.size());
  if (n / 2 > kMaxDrawPoints) return;
  const auto count = static_cast<int64_t>(static_cast<double>(n) / 2.0 - 1.0);
  fw::MemoryBlock m =
      strokeMessage(NewMessage(Type("draw"), 28 + 2 * n), {flags(0, fill, front), penSize, count, penColor});
  int64_t prevX = 0, prevY = 0;
  for (int64_t k = 0; 2 * k + 1 < n; ++k) {
    const int64_t x = points[2 * k], y = points[2 * k + 1];
    m.SetInt16Value(32 + 4 * k, Low16(y - prevY));
    m.SetInt16Value(34 + 4 * k, Low16(x - prevX));
    prevX = x;
    prevY = y;
  }
  setColorBlock(m, penAlpha, penColor, fillAlpha, fillColor);
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendDrawClear(int64_t command) {
  fw::MemoryBlock m = NewMessage(Type("draw"), 10);
  m.SetUInt16Value(16, static_cast<uint16_t>(command));
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendDrawEllipse(bool fill, bool front, uint8_t penAlpha, uint8_t fillAlpha, fw::Color penColor,
                                   fw::Color fillColor, int64_t penSize, const std::vector<int64_t>& shape) {
  fw::MemoryBlock m =
      strokeMessage(NewMessage(Type("draw"), 36), {flags(kEllipse, fill, front), penSize, 1, penColor});
  // Centre x, centre y, width, height; missing values stay 0.
  for (size_t i = 0; i < 4 && i < shape.size(); ++i) m.SetInt16Value(32 + 2 * int64_t(i), Low16(shape[i]));
  setColorBlock(m, penAlpha, penColor, fillAlpha, fillColor);
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendDrawText(int64_t x, int64_t y, const std::string& text) {
  const auto pen = KeldarSocketHooks::ScriptPenState ? KeldarSocketHooks::ScriptPenState()
                                                     : KeldarSocketHooks::ScriptPen {};
  const TextParts p = textParts(pen.font, text);
  fw::MemoryBlock m = strokeMessage(NewMessage(Type("draw"), 39 + int64_t(p.font.size() + p.text.size())),
                                    {flags(kText, false, pen.front), pen.size, 0, pen.color});
  // Text is painted with the second half of the colour block.
  setColorBlock(m, pen.fillAlpha, pen.fillColor, pen.alpha, pen.color);
  SENDTOSERVER(textStroke(m, Low16(x), Low16(y), textStyle(pen.bold, pen.underline, pen.italic), p.font, p.text));
}

void KeldarSocket::sendDrawTextStyled(int64_t x, int64_t y, const std::string& text, const std::string& font,
                                      int64_t size, bool bold, bool italic, bool underline, fw::Color color,
                                      uint8_t alpha, bool front) {
  const TextParts p = textParts(font, text);
  fw::MemoryBlock m = strokeMessage(NewMessage(Type("draw"), 39 + int64_t(p.font.size() + p.text.size())),
                                    {flags(kText, false, front), size, 0, color});
  setColorBlock(m, alpha, color, alpha, color);
  SENDTOSERVER(textStroke(m, Low16(x), Low16(y), textStyle(bold, underline, italic), p.font, p.text));
}
