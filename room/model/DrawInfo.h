#pragma once
// One paint stroke of the room: an open line, a closed polygon, an ellipse or a text, as it
// arrived in a 'draw' message or the room description. Never changed after it is read.
//
// The record: +0 pen size, +2 point count n, +4/+6/+8 red, green, blue, +10 the shape, and
// optionally 8 colour bytes at the end (pen opacity and RGB, fill opacity and RGB).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/MemoryBlock.h"

class DrawInfo {
public:
  static constexpr int64_t kClosed = 0x0100, kText = 0x2000, kEllipse = 0x4000, kFront = 0x8000;

  DrawInfo() = default;
  // little is true when the carrying message is little-endian.
  DrawInfo(const fw::MemoryBlock& data, bool little, int16_t command);
  // The same from the record's bytes, which the stroke keeps as they are (rawData).
  DrawInfo(std::string record, bool little, int16_t command);
  virtual ~DrawInfo() = default;

  int16_t type { 0 };
  int64_t pensize { 0 };
  fw::Color rgbcolor {};
  uint8_t penAlpha { 255 };
  fw::Color colorfill {};
  uint8_t fillAlpha { 255 };
  std::vector<int64_t> pointsMac;  // x0, y0, x1, y1, ... in room pixels
  int64_t x2 { 0 }, y2 { 0 };
  int64_t w { 0 }, h { 0 };
  std::string msg;
  std::string textfont;
  bool bold { false }, italic { false }, underline { false };
  int64_t left { 0 }, top { 0 }, width { 0 }, height { 0 };
  std::string rawData;

  // What the room holds for the stroke: the record, the corners and the texts.
  int64_t KeptBytes() const;

  // From the last 8 bytes of the record.
  void ObtainNewColors(std::string_view record);
  void ComputeMacBoundsText();
  void ComputeMacBoundsOval();
  void ComputeMacBoundsPoly();
  // Bounds of the (empty) path object: (-c, -c, e, e) for the pen extent e.
  void getSize(float penWidth);
  // The path's hit test; the path holds nothing on this platform.
  virtual bool isWithin(int64_t, int64_t) const { return false; }

private:
  bool polygon() const { return !(type & kText) && !(type & kEllipse); }
};
