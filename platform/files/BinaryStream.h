#pragma once
// The framework's binary stream over a file or over a MemoryBlock: absolute positioning,
// typed reads and writes in the stream's byte order (big-endian unless set otherwise).
//
// Edges:
// - Open/Create/Append raise IOException whose ErrorNumber() is the framework's file code
//   (101 not found, 102 access denied, 104 exists or in use, ...); they never answer nil.
// - Reading past the end is no error: Read gives the bytes that are there, a typed read
//   that does not fit gives 0; either way the position stops at the end and EndOfFile holds.
// - A write to a stream opened read-only, or one the system refuses (a full disk), raises
//   IOException and leaves the code in LastErrorCode.
// - Writes over a MemoryBlock grow the block as needed; holders of the block see them.
// - File writes are buffered; Flush hands them to the system, Sync also waits for the disk.
//   Close (and the destructor) flush; a failure there raises from Close, is lost from the
//   destructor, so writers that care call Close themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/MemoryBlock.h"

namespace fw {

class FolderItem;

class BinaryStream {
public:
  static std::shared_ptr<BinaryStream> Open(const FolderItem& file, bool readWrite = false);
  // overwrite false: an existing file raises IOException 104.
  static std::shared_ptr<BinaryStream> Create(const FolderItem& file, bool overwrite = true);
  // Read-write, positioned at the end; creates the file when it is missing.
  static std::shared_ptr<BinaryStream> Append(const FolderItem& file);

  BinaryStream();  // over a new empty block
  explicit BinaryStream(MemoryBlock block);
  ~BinaryStream();
  BinaryStream(const BinaryStream&) = delete;
  BinaryStream& operator=(const BinaryStream&) = delete;

  void Close();
  bool IsClosed() const;
  void Flush();
  void Sync();

  bool LittleEndian() const { return littleEndian_; }
  void SetLittleEndian(bool little) { littleEndian_ = little; }
  int64_t Position() const { return position_; }
  void SetPosition(int64_t position);  // beyond the end is allowed; a write there fills with zeros
  int64_t Length() const;
  void SetLength(int64_t length);
  bool EndOfFile() const { return position_ >= Length(); }
  int64_t LastErrorCode() const { return lastError_; }

  std::string Read(int64_t count);
  void Write(std::string_view bytes);
  void Write(const MemoryBlock& block);

  bool ReadBoolean() { return ReadUInt8() != 0; }
  int8_t ReadInt8() { return static_cast<int8_t>(readUnsigned(1)); }
  uint8_t ReadUInt8() { return static_cast<uint8_t>(readUnsigned(1)); }
  int16_t ReadInt16() { return static_cast<int16_t>(readUnsigned(2)); }
  uint16_t ReadUInt16() { return static_cast<uint16_t>(readUnsigned(2)); }
  int32_t ReadInt32() { return static_cast<int32_t>(readUnsigned(4)); }
  uint32_t ReadUInt32() { return static_cast<uint32_t>(readUnsigned(4)); }
  int64_t ReadInt64() { return static_cast<int64_t>(readUnsigned(8)); }
  uint64_t ReadUInt64() { return readUnsigned(8); }
  float ReadSingle();
  double ReadDouble();
  // A length byte then that many bytes (fewer at the end of the data).
  std::string ReadPString();

  void WriteBoolean(bool v) { WriteUInt8(v ? 1 : 0); }
  void WriteInt8(int8_t v) { writeUnsigned(1, static_cast<uint8_t>(v)); }
  void WriteUInt8(uint8_t v) { writeUnsigned(1, v); }
  void WriteInt16(int16_t v) { writeUnsigned(2, static_cast<uint16_t>(v)); }
  void WriteUInt16(uint16_t v) { writeUnsigned(2, v); }
  void WriteInt32(int32_t v) { writeUnsigned(4, static_cast<uint32_t>(v)); }
  void WriteUInt32(uint32_t v) { writeUnsigned(4, v); }
  void WriteInt64(int64_t v) { writeUnsigned(8, static_cast<uint64_t>(v)); }
  void WriteUInt64(uint64_t v) { writeUnsigned(8, v); }
  void WriteSingle(float v);
  void WriteDouble(double v);
  void WritePString(std::string_view bytes);  // cut to 255 bytes

private:
  struct FileBackend;
  static std::shared_ptr<BinaryStream> openFile(const FolderItem& file, int flags, bool writable, const char* what);
  uint64_t readUnsigned(int width);
  void writeUnsigned(int width, uint64_t v);
  void checkOpen() const;
  [[noreturn]] void raise(int err, const char* what);

  std::unique_ptr<FileBackend> file_;  // set for a file stream
  MemoryBlock block_;                  // set for a memory stream
  bool closed_ { false };
  bool littleEndian_ { false };
  int64_t position_ { 0 };
  int64_t lastError_ { 0 };
};

}  // namespace fw
