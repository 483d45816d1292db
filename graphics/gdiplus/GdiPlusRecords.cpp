/*
 * Builds the effect identifiers and moves data in and out of the byte blocks behind encoder
 * parameter lists, metafile headers and character ranges. For the first two classes the block is
 * the object's only state: setters write at fixed offsets and conversions deal in the same bytes,
 * so a changed offset changes what GDI+ reads.
 */
#include "graphics/gdiplus/GdiPlusRecords.h"

#include "platform/base/Exceptions.h"

namespace GdiPlus {
namespace {
CLSID Guid(uint32_t d1, uint16_t d2, uint16_t d3, std::string_view hex) {
  CLSID id;
  id.SetData1(d1);
  id.SetData2(d2);
  id.SetData3(d3);
  std::string bytes;
  auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  // Two digits make a byte: "BE" becomes 11 << 4 | 14. The | 0x20 turns capitals into small
  // letters before the sum, and an odd last digit is dropped.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
  id.SetData4(bytes);
  return id;
}
}  // namespace
CLSID BlurEffectGuid() { return Guid(0x633C80A4, 0x1843, 0x482B, "9EF2BE2834C5FDD4"); }
CLSID SharpenEffectGuid() { return Guid(0x63CBF3EE, 0xC526, 0x402C, "8F7162C540BF5142"); }
CLSID HueSaturationLightnessEffectGuid() { return Guid(0x8B2DD6C3, 0xEB07, 0x4D87, "A5F07108E26A9C5F"); }
}  // namespace GdiPlus

void GdiPlusEncoderParameters::SetCount(uint32_t n) {
  mBacking = fw::MemoryBlock(int64_t(n) * 32 + 4);  // in 64 bits: no wrap
  mBacking.SetUInt32Value(0, n);
}

void GdiPlusEncoderParameters::GetParameter(int64_t index, GdiPlus::EncoderParameter& parameter) const {
  parameter.SetStringValue(true, mBacking.StringValue(4 + 32 * index, 32));
}

void GdiPlusEncoderParameters::SetParameter(int64_t index, const GdiPlus::EncoderParameter& parameter) {
  // With two records the block has 68 bytes: index 1 ends at 68 and passes, index 2 would end at
  // 100 and raises.
  if (index < 0 || 4 + 32 * index + 32 > mBacking.Size()) throw fw::OutOfBoundsException("No such encoder parameter");
  mBacking.SetStringValue(4 + 32 * index, parameter.StringValue(true));
}

// The 88-byte EMF header at byte 40 ends at 128, where three 32-bit fields follow: 140 in all.
GdiPlusMetafileHeader::GdiPlusMetafileHeader() : mBacking(140) {}

void GdiPlusMetafileHeader::SetBounds(int64_t x, int64_t y, int64_t w, int64_t h) {
  mBacking.SetInt32Value(24, int32_t(x));
  mBacking.SetInt32Value(28, int32_t(y));
  mBacking.SetInt32Value(32, int32_t(w));
  mBacking.SetInt32Value(36, int32_t(h));
}

void GdiPlusMetafileHeader::GetBounds(GdiPlusRect* rect) const {
  if (!rect) return;
  rect->SetX(X());
  rect->SetY(Y());
  rect->SetWidth(Width());
  rect->SetHeight(Height());
}

// EMF and WMF headers share byte 40, so the type decides which may be read; on false the caller's
// record stays as it was.
bool GdiPlusMetafileHeader::GetEmfHeader(Metafile::ENHMETAHEADER3& h) const {
  if (!IsEmfOrEmfPlus()) return false;
  EmfHeader(h);
  return true;
}

bool GdiPlusMetafileHeader::GetWmfHeader(Metafile::METAHEADER& h) const {
  if (!IsWmf()) return false;
  WmfHeader(h);
  return true;
}

void GdiPlusMetafileHeader::Operator_Convert(const fw::MemoryBlock& block) {
  if (block.IsNil() || block.Size() != mBacking.Size()) return;
  std::memcpy(mBacking.Data(), block.Data(), size_t(block.Size()));
}

void GdiPlusMetafileHeader::put(int64_t at, const uint8_t* from, size_t n) { std::memcpy(mBacking.Data() + at, from, n); }
void GdiPlusMetafileHeader::get(int64_t at, uint8_t* to, size_t n) const { std::memcpy(to, mBacking.Data() + at, n); }

fw::MemoryBlock GdiPlusCharacterRange::Operator_Convert() const {
  fw::MemoryBlock b(8);
  b.SetInt32Value(0, int32_t(First));
  b.SetInt32Value(4, int32_t(Length));
  return b;
}
