#include "platform/files/BinaryStream.h"

#include <gtest/gtest.h>


#include "platform/base/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "tests/platform/FileTestHelpers.h"
#include "tests/support/TestEnv.h"

using fw::BinaryStream;
using fw::FolderItem;
using fw::MemoryBlock;

namespace {

// The same record written and read back, over a file and over a block, in both orders.
void writeRecord(BinaryStream& s) {
  s.WriteUInt8(0xAB);
  s.WriteInt8(-2);
  s.WriteInt16(-300);
  s.WriteUInt16(0xBEEF);
  s.WriteInt32(-70000);
  s.WriteUInt32(0xDEADBEEF);
  s.WriteInt64(-1234567890123LL);
  s.WriteUInt64(0xFEDCBA9876543210ULL);
  s.WriteSingle(-0.75f);
  s.WriteDouble(2.5);
  s.WriteBoolean(true);
  s.WritePString("hi");
  s.Write("raw");
}
constexpr int64_t kRecordLength = 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 1 + 3 + 3;

void checkRecord(BinaryStream& s) {
  EXPECT_EQ(s.ReadUInt8(), 0xAB);
  EXPECT_EQ(s.ReadInt8(), -2);
  EXPECT_EQ(s.ReadInt16(), -300);
  EXPECT_EQ(s.ReadUInt16(), 0xBEEF);
  EXPECT_EQ(s.ReadInt32(), -70000);
  EXPECT_EQ(s.ReadUInt32(), 0xDEADBEEFu);
  EXPECT_EQ(s.ReadInt64(), -1234567890123LL);
  EXPECT_EQ(s.ReadUInt64(), 0xFEDCBA9876543210ULL);
  EXPECT_EQ(s.ReadSingle(), -0.75f);
  EXPECT_EQ(s.ReadDouble(), 2.5);
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_EQ(s.ReadPString(), "hi");
  EXPECT_FALSE(s.EndOfFile());
  EXPECT_EQ(s.Read(3), "raw");
  EXPECT_TRUE(s.EndOfFile());
  // Past the end: no error, fewer bytes, zero values, the position stays at the end.
  EXPECT_EQ(s.Read(10), "");
  EXPECT_EQ(s.ReadInt32(), 0);
  EXPECT_EQ(s.Position(), kRecordLength);
}
}  // namespace

TEST(BinaryStream, RecordRoundTripsInBothOrdersOverFileAndBlock) {
  FolderItem dir(kc_test::FreshFolder("binstream").string());
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    FolderItem file = dir.Child(little ? "le" : "be");
    {
      auto out = BinaryStream::Create(file);
      out->SetLittleEndian(little);
      writeRecord(*out);
      EXPECT_EQ(out->Length(), kRecordLength);
      out->Close();
    }
    EXPECT_EQ(file.Length(), kRecordLength);
    // The 16-bit value 0xBEEF sits at offset 4, in the order asked for.
    EXPECT_EQ(kc_test::ReadFileBytes(file).substr(4, 2), little ? "\xEF\xBE" : "\xBE\xEF");
    auto in = BinaryStream::Open(file);
    in->SetLittleEndian(little);
    checkRecord(*in);

    MemoryBlock block(0);
    BinaryStream mem(block);
    mem.SetLittleEndian(little);
    writeRecord(mem);
    EXPECT_EQ(block.Size(), kRecordLength);  // the block grew with the writes
    EXPECT_EQ(block.ToString(), kc_test::ReadFileBytes(file));
    mem.SetPosition(0);
    checkRecord(mem);
  }
}

TEST(BinaryStream, DefaultOrderIsBigEndian) {
  BinaryStream s;
  EXPECT_FALSE(s.LittleEndian());
  s.WriteUInt32(0x01020304);
  s.SetPosition(0);
  EXPECT_EQ(s.Read(4), "\x01\x02\x03\x04");
}

TEST(BinaryStream, SeeksRewritesAndAppends) {
  FolderItem file(kc_test::FreshFolder("binstream").string() + "/data");
  {
    auto s = BinaryStream::Create(file);
    s->Write("0123456789");
    s->SetPosition(2);
    s->Write("ab");
    s->SetPosition(14);  // past the end: the gap reads back as zeros
    s->Write("Z");
    s->SetPosition(1);
    EXPECT_EQ(s->Read(4), "1ab4");
    EXPECT_EQ(s->Length(), 15);
  }
  EXPECT_EQ(kc_test::ReadFileBytes(file), std::string("01ab456789\0\0\0\0Z", 15));
  {
    auto s = BinaryStream::Append(file);
    EXPECT_EQ(s->Position(), 15);
    s->Write("!");
  }
  EXPECT_EQ(file.Length(), 16);
  auto rw = BinaryStream::Open(file, true);
  rw->SetLength(3);
  rw->SetPosition(3);
  EXPECT_TRUE(rw->EndOfFile());
  rw->Close();
  EXPECT_EQ(kc_test::ReadFileBytes(file), "01a");
}

TEST(BinaryStream, OpenFailuresAndReadOnlyWrites) {
  FolderItem dir(kc_test::FreshFolder("binstream").string());
  FolderItem file = dir.Child("f");
  BinaryStream::Create(file)->Write("x");

  struct Case { const char* what; std::function<void()> op; int64_t code; };
  Case cases[] = {
      {"open missing", [&] { BinaryStream::Open(dir.Child("none")); }, fw::FileError::kFileNotFound},
      {"create without overwrite", [&] { BinaryStream::Create(file, false); }, fw::FileError::kFileInUse},
      {"open a folder", [&] { BinaryStream::Open(dir); }, fw::FileError::kFileInUse},
      {"create in a missing folder", [&] { BinaryStream::Create(dir.Child("no").Child("f")); }, fw::FileError::kFileNotFound},
  };
  for (const Case& c : cases) {
    try {
      c.op();
      ADD_FAILURE() << c.what << " did not raise";
    } catch (const fw::IOException& e) {
      EXPECT_EQ(e.ErrorNumber(), c.code) << c.what;
    }
  }
  auto ro = BinaryStream::Open(file);
  EXPECT_THROW(ro->Write("y"), fw::IOException);
  EXPECT_EQ(ro->LastErrorCode(), fw::FileError::kAccessDenied);
  ro->Close();
  EXPECT_THROW(ro->Read(1), fw::IOException);
  EXPECT_EQ(kc_test::ReadFileBytes(file), "x");
}

TEST(BinaryStream, LargeFileThroughTheBufferMatchesByteForByte) {
  FolderItem file(kc_test::FreshFolder("binstream").string() + "/big");
  std::string expect;
  {
    auto s = BinaryStream::Create(file);
    for (uint32_t i = 0; i < 100000; ++i) {
      s->WriteUInt32(i);
      for (int k = 3; k >= 0; --k) expect += static_cast<char>((i >> (8 * k)) & 0xFF);
    }
  }
  ASSERT_EQ(kc_test::ReadFileBytes(file), expect);
  auto in = BinaryStream::Open(file);
  for (uint32_t i : {99999u, 0u, 65536u, 16383u, 16384u}) {
    in->SetPosition(4 * static_cast<int64_t>(i));
    EXPECT_EQ(in->ReadUInt32(), i);
  }
}
