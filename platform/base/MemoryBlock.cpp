/*
 * Gives handles that share one byte store bounds-checked access to numbers and strings at any
 * offset, aligned or not. The numeric getters and setters go through readUnsigned and
 * writeUnsigned, which move one byte at a time in the store's byte order; signed and floating
 * types only reinterpret the resulting bits. The contents are reached through store(), which turns
 * a nil handle into an exception, and methods taking an offset run check before they touch memory.
 */
#include "platform/base/MemoryBlock.h"

#include <cstring>

#include "platform/base/Exceptions.h"

namespace fw {

MemoryBlock::MemoryBlock(int64_t size) : store_(std::make_shared<Store>()) {
  if (size < 0) throw OutOfBoundsException("MemoryBlock size is negative");
  store_->bytes.assign(static_cast<size_t>(size), 0);
}

MemoryBlock MemoryBlock::FromString(std::string_view bytes) {
  MemoryBlock mb(static_cast<int64_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(mb.Data(), bytes.data(), bytes.size());
  return mb;
}

// A const handle still yields a writable store, because constness covers the pointer and not the
// shared bytes.
MemoryBlock::Store& MemoryBlock::store() const {
  if (!store_) throw NilObjectException("MemoryBlock is nil");
  return *store_;
}

// Two nil blocks are equal, but nil differs from an empty block. The byte-order flag is not
// compared.
bool MemoryBlock::operator==(const MemoryBlock& other) const {
  if (IsNil() || other.IsNil()) return IsNil() == other.IsNil();
  return store_->bytes == other.store_->bytes;
}

int64_t MemoryBlock::Size() const { return static_cast<int64_t>(store().bytes.size()); }

void MemoryBlock::SetSize(int64_t size) {
  // Refused before the cast to size_t, which would turn -1 into an enormous size. Resizing may
  // move the bytes, so pointers taken earlier from Data must be fetched again.
  if (size < 0) throw OutOfBoundsException("MemoryBlock size is negative");
  store().bytes.resize(static_cast<size_t>(size), 0);
}

bool MemoryBlock::LittleEndian() const { return store().littleEndian; }
void MemoryBlock::SetLittleEndian(bool little) { store().littleEndian = little; }

uint8_t* MemoryBlock::Data() { return store().bytes.data(); }
const uint8_t* MemoryBlock::Data() const { return store().bytes.data(); }

MemoryBlock MemoryBlock::Clone() const {
  MemoryBlock copy;
  // Copies the bytes and the byte-order flag together; a nil block raises here rather than giving
  // a nil clone.
  copy.store_ = std::make_shared<Store>(store());
  return copy;
}

MemoryBlock MemoryBlock::Mid(int64_t offset, int64_t length) const {
  check(offset, length);
  MemoryBlock part(length);
  // A new block starts in machine order, so the flag is carried over; otherwise numbers in the
  // part could read differently than in the source.
  part.SetLittleEndian(LittleEndian());
  if (length > 0) std::memcpy(part.Data(), Data() + offset, static_cast<size_t>(length));
  return part;
}

std::string MemoryBlock::ToString() const {
  const auto& b = store().bytes;
  return std::string(b.begin(), b.end());
}

// Accepts an empty range at the very end: with size 8, offset 8 and length 0 pass, while offset 6
// and length 4 fail because only 8 - 6 = 2 bytes remain.
void MemoryBlock::check(int64_t offset, int64_t length) const {
  const int64_t size = Size();
  // Written so that no sum can overflow for hostile offsets.
  if (offset < 0 || length < 0 || offset > size || length > size - offset)
    throw OutOfBoundsException("MemoryBlock access out of bounds");
}

// Starts at the most significant byte and shifts it up as the others follow. The bytes 34 12 give
// 0x1234 in little-endian order, read from the last address down, and 0x3412 in big-endian order.
uint64_t MemoryBlock::readUnsigned(int64_t offset, int width) const {
  check(offset, width);
  const uint8_t* p = Data() + offset;
  uint64_t v = 0;
  if (LittleEndian()) {
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | p[i];
  } else {
    for (int i = 0; i < width; ++i) v = (v << 8) | p[i];
  }
  return v;
}

// Peels the low byte off v and shifts the rest down, so 0x1234 is stored as 34 12 or as 12 34.
// Bits above the given width are dropped.
void MemoryBlock::writeUnsigned(int64_t offset, int width, uint64_t v) {
  check(offset, width);
  uint8_t* p = Data() + offset;
  if (LittleEndian()) {
    for (int i = 0; i < width; ++i, v >>= 8) p[i] = static_cast<uint8_t>(v);
  } else {
    for (int i = width - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<uint8_t>(v);
  }
}

// The cast supplies the sign: a byte FF reads as 255 through UInt8Value and as -1 here.
int8_t MemoryBlock::Int8Value(int64_t o) const { return static_cast<int8_t>(readUnsigned(o, 1)); }
uint8_t MemoryBlock::UInt8Value(int64_t o) const { return static_cast<uint8_t>(readUnsigned(o, 1)); }
int16_t MemoryBlock::Int16Value(int64_t o) const { return static_cast<int16_t>(readUnsigned(o, 2)); }
uint16_t MemoryBlock::UInt16Value(int64_t o) const { return static_cast<uint16_t>(readUnsigned(o, 2)); }
int32_t MemoryBlock::Int32Value(int64_t o) const { return static_cast<int32_t>(readUnsigned(o, 4)); }
uint32_t MemoryBlock::UInt32Value(int64_t o) const { return static_cast<uint32_t>(readUnsigned(o, 4)); }
int64_t MemoryBlock::Int64Value(int64_t o) const { return static_cast<int64_t>(readUnsigned(o, 8)); }
uint64_t MemoryBlock::UInt64Value(int64_t o) const { return readUnsigned(o, 8); }

float MemoryBlock::SingleValue(int64_t o) const {
  return std::bit_cast<float>(static_cast<uint32_t>(readUnsigned(o, 4)));
}
double MemoryBlock::DoubleValue(int64_t o) const { return std::bit_cast<double>(readUnsigned(o, 8)); }

void MemoryBlock::SetInt8Value(int64_t o, int8_t v) { writeUnsigned(o, 1, static_cast<uint8_t>(v)); }
void MemoryBlock::SetUInt8Value(int64_t o, uint8_t v) { writeUnsigned(o, 1, v); }
void MemoryBlock::SetInt16Value(int64_t o, int16_t v) { writeUnsigned(o, 2, static_cast<uint16_t>(v)); }
void MemoryBlock::SetUInt16Value(int64_t o, uint16_t v) { writeUnsigned(o, 2, v); }
void MemoryBlock::SetInt32Value(int64_t o, int32_t v) { writeUnsigned(o, 4, static_cast<uint32_t>(v)); }
void MemoryBlock::SetUInt32Value(int64_t o, uint32_t v) { writeUnsigned(o, 4, v); }
void MemoryBlock::SetInt64Value(int64_t o, int64_t v) { writeUnsigned(o, 8, static_cast<uint64_t>(v)); }
void MemoryBlock::SetUInt64Value(int64_t o, uint64_t v) { writeUnsigned(o, 8, v); }
void MemoryBlock::SetSingleValue(int64_t o, float v) { writeUnsigned(o, 4, std::bit_cast<uint32_t>(v)); }
void MemoryBlock::SetDoubleValue(int64_t o, double v) { writeUnsigned(o, 8, std::bit_cast<uint64_t>(v)); }

std::string MemoryBlock::StringValue(int64_t offset, int64_t length) const {
  check(offset, length);
  return std::string(reinterpret_cast<const char*>(Data()) + offset, static_cast<size_t>(length));
}

void MemoryBlock::SetStringValue(int64_t offset, std::string_view bytes) {
  check(offset, static_cast<int64_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(Data() + offset, bytes.data(), bytes.size());
}

std::string MemoryBlock::PString(int64_t offset) const {
  // The length byte and the text are checked separately, so a length that reaches past the block's
  // end raises instead of being cut.
  const int64_t len = UInt8Value(offset);
  return StringValue(offset + 1, len);
}

void MemoryBlock::SetPString(int64_t offset, std::string_view bytes) {
  if (bytes.size() > 255) bytes = bytes.substr(0, 255);
  // Covers the length byte and the text together before either is written, so a failure leaves the
  // block unchanged.
  check(offset, static_cast<int64_t>(bytes.size()) + 1);
  SetUInt8Value(offset, static_cast<uint8_t>(bytes.size()));
  SetStringValue(offset + 1, bytes);
}

std::string MemoryBlock::CString(int64_t offset) const {
  // An offset equal to the size passes and yields an empty string.
  check(offset, 0);
  const auto& b = store().bytes;
  size_t end = static_cast<size_t>(offset);
  while (end < b.size() && b[end] != 0) ++end;
  return std::string(b.begin() + offset, b.begin() + static_cast<int64_t>(end));
}

void MemoryBlock::SetCString(int64_t offset, std::string_view bytes) {
  // The extra byte is the NUL; checking it up front avoids leaving text behind without its
  // terminator.
  check(offset, static_cast<int64_t>(bytes.size()) + 1);
  SetStringValue(offset, bytes);
  SetUInt8Value(offset + static_cast<int64_t>(bytes.size()), 0);
}

}  // namespace fw
