#pragma once
// A byte buffer shared by reference, as the framework's memory block: copying a
// MemoryBlock shares the same bytes (and byte-order flag); Clone() makes a copy.
// New bytes are zero. Every access outside the block raises OutOfBoundsException;
// any access to a nil block (default-constructed) raises NilObjectException.
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class MemoryBlock {
public:
  MemoryBlock() = default;  // nil
  explicit MemoryBlock(int64_t size);
  static MemoryBlock FromString(std::string_view bytes);

  bool IsNil() const { return !store_; }
  explicit operator bool() const { return store_ != nullptr; }
  bool SameBlock(const MemoryBlock& other) const { return store_ == other.store_; }
  bool operator==(const MemoryBlock& other) const;  // same bytes

  int64_t Size() const;
  void SetSize(int64_t size);  // grows with zeros or cuts; shared holders see it
  bool LittleEndian() const;
  void SetLittleEndian(bool little);

  uint8_t* Data();
  const uint8_t* Data() const;
  MemoryBlock Clone() const;
  MemoryBlock Mid(int64_t offset, int64_t length) const;  // a copy
  std::string ToString() const;                            // all bytes

  uint8_t Byte(int64_t offset) const { return UInt8Value(offset); }
  void SetByte(int64_t offset, uint8_t v) { SetUInt8Value(offset, v); }

  int8_t Int8Value(int64_t offset) const;
  uint8_t UInt8Value(int64_t offset) const;
  int16_t Int16Value(int64_t offset) const;
  uint16_t UInt16Value(int64_t offset) const;
  int32_t Int32Value(int64_t offset) const;
  uint32_t UInt32Value(int64_t offset) const;
  int64_t Int64Value(int64_t offset) const;
  uint64_t UInt64Value(int64_t offset) const;
  float SingleValue(int64_t offset) const;
  double DoubleValue(int64_t offset) const;

  void SetInt8Value(int64_t offset, int8_t v);
  void SetUInt8Value(int64_t offset, uint8_t v);
  void SetInt16Value(int64_t offset, int16_t v);
  void SetUInt16Value(int64_t offset, uint16_t v);
  void SetInt32Value(int64_t offset, int32_t v);
  void SetUInt32Value(int64_t offset, uint32_t v);
  void SetInt64Value(int64_t offset, int64_t v);
  void SetUInt64Value(int64_t offset, uint64_t v);
  void SetSingleValue(int64_t offset, float v);
  void SetDoubleValue(int64_t offset, double v);

  // Raw bytes, no encoding.
  std::string StringValue(int64_t offset, int64_t length) const;
  void SetStringValue(int64_t offset, std::string_view bytes);
  // A length byte then that many bytes.
  std::string PString(int64_t offset) const;
  void SetPString(int64_t offset, std::string_view bytes);  // cut to 255
  // Bytes up to the first NUL (or the end of the block).
  std::string CString(int64_t offset) const;
  void SetCString(int64_t offset, std::string_view bytes);  // writes the NUL too

private:
  struct Store {
    std::vector<uint8_t> bytes;
    bool littleEndian = std::endian::native == std::endian::little;  // machine order
  };
  Store& store() const;
  void check(int64_t offset, int64_t length) const;
  uint64_t readUnsigned(int64_t offset, int width) const;
  void writeUnsigned(int64_t offset, int width, uint64_t v);

  std::shared_ptr<Store> store_;
};

}  // namespace fw
