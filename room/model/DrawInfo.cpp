#include "room/model/DrawInfo.h"

#include <algorithm>

#include "wire/KeldarSocket.h"

namespace {
// Bounded reads of the record in the carrying message's byte order: a field that lies
// (partly) outside it reads as 0.
struct Record {
  std::string_view bytes;
  bool little;

  int64_t size() const { return int64_t(bytes.size()); }
  uint8_t u8(int64_t at) const { return at >= 0 && at < size() ? uint8_t(bytes[size_t(at)]) : 0; }
  int64_t i16(int64_t at) const {
    if (at < 0 || at > size() - 2) return 0;
    const uint16_t a = u8(at), b = u8(at + 1);
    return int16_t(uint16_t(little ? b << 8 | a : a << 8 | b));
  }
  fw::Color rgbAt(int64_t r, int64_t g, int64_t b) const { return fw::Color::RGB(u8(r), u8(g), u8(b)); }
};
}  // namespace

DrawInfo::DrawInfo(const fw::MemoryBlock& data, bool little, int16_t command)
    : DrawInfo(data.IsNil() ? std::string() : data.ToString(), little, command) {}

DrawInfo::DrawInfo(std::string record, bool little, int16_t command) {
  type = command;
  rawData = std::move(record);
  const Record data { rawData, little };
  const int64_t len = data.size();
  if (len < 10) return;
  auto i16 = [&](int64_t at) { return data.i16(at); };
  pensize = i16(0);
  bool filled = (type & kClosed) > 0;
  int64_t n = i16(2);
  rgbcolor = colorfill = data.rgbAt(4, 6, 8);
  if (len == n * 4 + 22)
    ObtainNewColors(rawData);
  else if (filled)
    pensize = 0;

  if (type & kText) {
    pensize = i16(0);
    uint8_t style = data.u8(18);
    bold = style & 1;
    underline = style & 2;
    italic = style & 4;
    if (len < 21) return;
    int64_t L = data.u8(19);
    if (len < L + 20) return;
    textfont = KeldarSocket::CutFontName(data.bytes.substr(20, size_t(L)));  // within its length byte already
    const size_t from = size_t(L + 20);
    const size_t zero = data.bytes.find('\0', from);
    msg = std::string(data.bytes.substr(from, zero == std::string_view::npos ? std::string_view::npos : zero - from));
    if (L + int64_t(msg.size()) + 29 == len) {
      ObtainNewColors(rawData);
      pensize = i16(0);
    }
    // Text strokes are not measured: their bounds are estimated from the byte count, and
    // no drawing surface of a room takes their style.
    x2 = i16(10);
    y2 = i16(12);
    ComputeMacBoundsText();
    return;
  }
  if (type & kEllipse) {
    if (len < 18) return;
    w = i16(14);
    h = i16(16);
    x2 = i16(10);
    y2 = i16(12);
    getSize(float(pensize) / 2.0f);
    ComputeMacBoundsOval();
    return;
  }
  // The count never reaches past the record.
  int64_t available = (len - 10) / 4 - 1;
  if (available < n) n = available;
  // No more corners than a stroke may be sent with: a painter could otherwise have every
  // client hold four times as many. The stroke itself stays, so that delete-last takes the
  // same one here as elsewhere, and its record stays whole for the room's save.
  if (n > KeldarSocket::kMaxDrawPoints - 1) n = KeldarSocket::kMaxDrawPoints - 1;
  int64_t sumV = 0, sumH = 0;
  if (n >= 0) pointsMac.reserve(size_t(2 * (n + 1)));
  for (int64_t k = 0; k <= n; ++k) {
    sumV += i16(10 + 4 * k);
    sumH += i16(12 + 4 * k);
    pointsMac.push_back(sumH);
    pointsMac.push_back(sumV);
  }
  if (!filled) fillAlpha = 0;
  getSize(float(pensize) / 9.0f);
  ComputeMacBoundsPoly();
}

int64_t DrawInfo::KeptBytes() const {
  return int64_t(sizeof(DrawInfo) + rawData.capacity() + pointsMac.capacity() * sizeof(int64_t) + msg.capacity() +
                 textfont.capacity());
}

void DrawInfo::ObtainNewColors(std::string_view record) {
  const Record data { record, false };
  const int64_t len = data.size();
  if (len < 8) return;
  penAlpha = data.u8(len - 8);
  rgbcolor = data.rgbAt(len - 7, len - 6, len - 5);
  fillAlpha = data.u8(len - 4);
  colorfill = data.rgbAt(len - 3, len - 2, len - 1);
}

void DrawInfo::ComputeMacBoundsText() {
  if (msg.empty()) return;
  int64_t t = int64_t(msg.size()), s = pensize;
  left = x2 - 2;
  top = y2 - 2;
  width = t * ((3 * s) / 4) + s + 4;
  height = 2 * s + 4;
}

void DrawInfo::ComputeMacBoundsOval() {
  if (w <= 0 || h <= 0) return;
  int64_t m = pensize / 2 + 2;
  left = x2 - w / 2 - m;
  top = y2 - h / 2 - m;
  width = w + 2 * m;
  height = h + 2 * m;
}

void DrawInfo::ComputeMacBoundsPoly() {
  if (pointsMac.size() < 4) return;
  int64_t minX = pointsMac[0], maxX = pointsMac[0], minY = pointsMac[1], maxY = pointsMac[1];
  for (size_t i = 2; i + 1 < pointsMac.size(); i += 2) {
    minX = std::min(minX, pointsMac[i]);
    maxX = std::max(maxX, pointsMac[i]);
    minY = std::min(minY, pointsMac[i + 1]);
    maxY = std::max(maxY, pointsMac[i + 1]);
  }
  int64_t m = pensize / 2 + 2;
  left = minX - m;
  top = minY - m;
  width = maxX - minX + 2 * m;
  height = maxY - minY + 2 * m;
}

void DrawInfo::getSize(float) {
  int64_t e = polygon() ? pensize : 0;
  int64_t c = e / 2;
  left = -c;
  top = -c;
  width = e;
  height = e;
}
