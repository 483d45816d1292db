#pragma once
// The GDI+ structures as fixed-layout byte records: fields back to back in the machine's
// (little-endian) order, each with a raw-bytes read and assignment that byte-swaps every
// multi-byte field when the little-endian flag is false, and the plain-data classes built
// on byte blocks (encoder parameter lists, the metafile header).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/GdiPlusPointF.h"
#include "core/GdiPlusRect.h"

#include "platform/base/MemoryBlock.h"

// A record of N bytes whose fields have the widths of Fields (1 for a run of single bytes).
template <size_t N, size_t... Fields>
struct GdiRecord {
  static constexpr size_t Size = N;
  static_assert((Fields + ... + 0) == N, "the fields fill the record");
  std::array<uint8_t, N> bytes{};

  // Reverses the byte order of every multi-byte field in place.
  void EndianSwap() {
    size_t at = 0;
    ((Fields > 1 ? std::reverse(bytes.begin() + at, bytes.begin() + at + Fields) : void(), at += Fields), ...);
  }
  std::string StringValue(bool littleEndian) const {
    GdiRecord copy = *this;
    if (!littleEndian) copy.EndianSwap();
    return std::string(reinterpret_cast<const char*>(copy.bytes.data()), N);
  }
  // Exactly the record's size is taken: a shorter text leaves the rest zero, a longer one
  // is cut.
  void SetStringValue(bool littleEndian, std::string_view data) {
    bytes.fill(0);
    std::memcpy(bytes.data(), data.data(), std::min(N, data.size()));
    if (!littleEndian) EndianSwap();
  }

  template <typename T>
  T Get(size_t offset) const {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
  }
  template <typename T>
  void Set(size_t offset, T v) {
    std::memcpy(bytes.data() + offset, &v, sizeof v);
  }
};

namespace GdiPlus {
// The GUID layout: Data1, Data2, Data3, then eight single bytes.
struct CLSID : GdiRecord<16, 4, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1> {
  uint32_t Data1() const { return Get<uint32_t>(0); }
  uint16_t Data2() const { return Get<uint16_t>(4); }
  uint16_t Data3() const { return Get<uint16_t>(6); }
  void SetData1(uint32_t v) { Set(0, v); }
  void SetData2(uint16_t v) { Set(4, v); }
  void SetData3(uint16_t v) { Set(6, v); }
  // The first 8 bytes of data (fewer leave the rest as they were).
  void SetData4(std::string_view data) { std::memcpy(bytes.data() + 8, data.data(), std::min<size_t>(8, data.size())); }
};
// Class id, number of values, value type, address of the values.
struct EncoderParameter : GdiRecord<32, 4, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 8> {};
// Property id, value length, value type, address of the value.
struct PropertyItem : GdiRecord<18, 4, 4, 2, 8> {};
struct ColorPalette : GdiRecord<16, 4, 4, 8> {};
struct ColorMap : GdiRecord<8, 4, 4> {};
// Width, height, stride, pixel format, scan-line address, reserved.
struct BitmapData : GdiRecord<32, 4, 4, 4, 4, 8, 8> {
  uint32_t width() const { return Get<uint32_t>(0); }
  uint32_t height() const { return Get<uint32_t>(4); }
};
struct BlurParams : GdiRecord<8, 4, 4> {};
struct SharpenParams : GdiRecord<8, 4, 4> {};
struct HueSaturationLightnessParams : GdiRecord<12, 4, 4, 4> {};

// GDI+'s published effect identifiers.
CLSID BlurEffectGuid();
CLSID SharpenEffectGuid();
CLSID HueSaturationLightnessEffectGuid();
}  // namespace GdiPlus

// A named field of a record: name() reads it, name(v) writes it, at its fixed offset.
#define KC_GDI_FIELD(T, name, at) \
  T name() const { return Get<T>(at); } \
  void name(T v) { Set<T>(at, v); }
// A record nested in a record, copied out and in whole.
#define KC_GDI_PART(R, name, at) \
  R name() const { \
    R r; \
    std::memcpy(r.bytes.data(), bytes.data() + (at), R::Size); \
    return r; \
  } \
  void name(const R& r) { std::memcpy(bytes.data() + (at), r.bytes.data(), R::Size); }

namespace Metafile {
struct RECTL : GdiRecord<16, 4, 4, 4, 4> {
  KC_GDI_FIELD(int32_t, left, 0)
  KC_GDI_FIELD(int32_t, top, 4)
  KC_GDI_FIELD(int32_t, right, 8)
  KC_GDI_FIELD(int32_t, bottom, 12)
};
struct SIZEL : GdiRecord<8, 4, 4> {
  KC_GDI_FIELD(int32_t, cx, 0)
  KC_GDI_FIELD(int32_t, cy, 4)
};
struct PWMFRect16 : GdiRecord<8, 2, 2, 2, 2> {
  KC_GDI_FIELD(int16_t, Left, 0)
  KC_GDI_FIELD(int16_t, Top, 2)
  KC_GDI_FIELD(int16_t, Right, 4)
  KC_GDI_FIELD(int16_t, Bottom, 6)
};
struct WmfPlaceableFileHeader : GdiRecord<22, 4, 2, 2, 2, 2, 2, 2, 4, 2> {
  KC_GDI_FIELD(uint32_t, Key, 0)
  KC_GDI_FIELD(int16_t, Hmf, 4)
  KC_GDI_PART(PWMFRect16, BoundingBox, 6)
  KC_GDI_FIELD(int16_t, Inch, 14)
  KC_GDI_FIELD(uint32_t, Reserved, 16)
  KC_GDI_FIELD(int16_t, Checksum, 20)
};
struct METAHEADER : GdiRecord<18, 2, 2, 2, 4, 2, 4, 2> {
  KC_GDI_FIELD(uint16_t, mtType, 0)
  KC_GDI_FIELD(uint16_t, mtHeaderSize, 2)
  KC_GDI_FIELD(uint16_t, mtVersion, 4)
  KC_GDI_FIELD(uint32_t, mtSize, 6)
  KC_GDI_FIELD(uint16_t, mtNoObjects, 10)
  KC_GDI_FIELD(uint32_t, mtMaxRecord, 12)
  KC_GDI_FIELD(uint16_t, mtNoParameters, 16)
};
struct ENHMETAHEADER3
    : GdiRecord<88, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 4, 4, 4, 4, 4, 4, 4> {
  KC_GDI_FIELD(uint32_t, iType, 0)
  KC_GDI_FIELD(uint32_t, nSize, 4)
  KC_GDI_PART(RECTL, rclBounds, 8)
  KC_GDI_PART(RECTL, rclFrame, 24)
  KC_GDI_FIELD(uint32_t, dSignature, 40)
  KC_GDI_FIELD(uint32_t, nVersion, 44)
  KC_GDI_FIELD(uint32_t, nBytes, 48)
  KC_GDI_FIELD(uint32_t, nRecords, 52)
  KC_GDI_FIELD(uint16_t, nHandles, 56)
  KC_GDI_FIELD(uint16_t, sReserved, 58)
  KC_GDI_FIELD(uint32_t, nDescription, 60)
  KC_GDI_FIELD(uint32_t, offDescription, 64)
  KC_GDI_FIELD(uint32_t, nPalEntries, 68)
  KC_GDI_PART(SIZEL, szlDevice, 72)
  KC_GDI_PART(SIZEL, szlMillimeters, 80)
};
}  // namespace Metafile
#undef KC_GDI_FIELD
#undef KC_GDI_PART

// An encoder-parameter list in one block: a 32-bit count, then that many records from
// byte 4 on.
class GdiPlusEncoderParameters {
public:
  explicit GdiPlusEncoderParameters(int64_t count) { SetCount(uint32_t(count)); }
  uint32_t Count() const { return mBacking.UInt32Value(0); }
  // A fresh list of n records: the ones before are dropped.
  void SetCount(uint32_t n);
  void GetParameter(int64_t index, GdiPlus::EncoderParameter& parameter) const;
  void SetParameter(int64_t index, const GdiPlus::EncoderParameter& parameter);
  fw::MemoryBlock Operator_Convert() const { return mBacking; }

private:
  fw::MemoryBlock mBacking;
};

// The GDI+ MetafileHeader: 140 bytes with the EMF or WMF header at byte 40.
class GdiPlusMetafileHeader {
public:
  GdiPlusMetafileHeader();
  int32_t GetType() const { return mBacking.Int32Value(0); }
  void SetType(int32_t v) { mBacking.SetInt32Value(0, v); }
  uint32_t GetMetafileSize() const { return mBacking.UInt32Value(4); }
  void SetMetafileSize(uint32_t v) { mBacking.SetUInt32Value(4, v); }
  uint32_t GetVersion() const { return mBacking.UInt32Value(8); }
  void SetVersion(uint32_t v) { mBacking.SetUInt32Value(8, v); }
  uint32_t GetEmfPlusFlags() const { return mBacking.UInt32Value(12); }
  void SetEmfPlusFlags(uint32_t v) { mBacking.SetUInt32Value(12, v); }
  float GetDpiX() const { return mBacking.SingleValue(16); }
  float GetDpiY() const { return mBacking.SingleValue(20); }
  void SetDpiX(float v) { mBacking.SetSingleValue(16, v); }
  void SetDpiY(float v) { mBacking.SetSingleValue(20, v); }
  int64_t X() const { return mBacking.Int32Value(24); }
  int64_t Y() const { return mBacking.Int32Value(28); }
  int64_t Width() const { return mBacking.Int32Value(32); }
  int64_t Height() const { return mBacking.Int32Value(36); }
  void SetBounds(int64_t x, int64_t y, int64_t w, int64_t h);
  // The caller's rectangle takes the header's bounds; none given, nothing happens.
  void GetBounds(GdiPlusRect* rect) const;
  int64_t EmfPlusHeaderSize() const { return mBacking.Int32Value(128); }
  void SetEmfPlusHeaderSize(int64_t v) { mBacking.SetInt32Value(128, int32_t(v)); }
  int64_t LogicalDpiX() const { return mBacking.Int32Value(132); }
  int64_t LogicalDpiY() const { return mBacking.Int32Value(136); }
  void SetLogicalDpiX(int64_t v) { mBacking.SetInt32Value(132, int32_t(v)); }
  void SetLogicalDpiY(int64_t v) { mBacking.SetInt32Value(136, int32_t(v)); }

  bool IsWmf() const { return GetType() == 1 || GetType() == 2; }
  bool IsWmfPlaceable() const { return GetType() == 2; }
  bool IsEmf() const { return GetType() == 3; }
  bool IsEmfOrEmfPlus() const { return GetType() >= 3; }
  bool IsEmfPlus() const { return GetType() >= 4; }
  bool IsEmfPlusOnly() const { return GetType() == 4; }
  bool IsEmfPlusDual() const { return GetType() == 5; }
  bool IsDisplay() const { return IsEmfPlus() && (GetEmfPlusFlags() & 1); }

  void SetEmfHeader(const Metafile::ENHMETAHEADER3& h) { put(40, h.bytes.data(), h.Size); }
  void EmfHeader(Metafile::ENHMETAHEADER3& h) const { get(40, h.bytes.data(), h.Size); }
  void SetWmfHeader(const Metafile::METAHEADER& h) { put(40, h.bytes.data(), h.Size); }
  void WmfHeader(Metafile::METAHEADER& h) const { get(40, h.bytes.data(), h.Size); }
  bool GetEmfHeader(Metafile::ENHMETAHEADER3& h) const;
  bool GetWmfHeader(Metafile::METAHEADER& h) const;

  fw::MemoryBlock Operator_Convert() const { return mBacking; }
  // Copies a block of the header's size into the header; another size changes nothing.
  void Operator_Convert(const fw::MemoryBlock& block);

private:
  void put(int64_t at, const uint8_t* from, size_t n);
  void get(int64_t at, uint8_t* to, size_t n) const;
  fw::MemoryBlock mBacking;
};

// A run of characters: first and length, 32-bit each.
class GdiPlusCharacterRange {
public:
  GdiPlusCharacterRange(int64_t first, int64_t length) : First(first), Length(length) {}
  int64_t First = 0;
  int64_t Length = 0;
  // A new 8-byte block as GDI+ reads it: each field cut to its low 32 bits.
  fw::MemoryBlock Operator_Convert() const;
};

// What a path's data query fills: the points and the type of each.
struct GdiPlusPathData {
  int64_t Count = 0;
  std::vector<GdiPlusPointF> Points;
  std::vector<int32_t> Types;
};
