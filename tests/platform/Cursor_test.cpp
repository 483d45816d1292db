/*
 * Builds a cursor from a classic 68-byte record and checks its hot spot, then asks for a native
 * cursor behind each of the listed standard shapes.
 */
#include "platform/gui/Cursor.h"

#include "platform/base/Exceptions.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

TEST_F(GuiTest, ClassicCursorRecordsGiveTheirHotSpot) {
  // The record is two blocks of 32 bytes followed by the hot spot as two 16-bit numbers, high byte
  // first and vertical before horizontal. The values 3 and 7 differ so that swapped axes would
  // show.
  fw::MemoryBlock rec(68);
  for (int i = 0; i < 32; ++i) rec.SetByte(i, 0x0F);
  for (int i = 32; i < 64; ++i) rec.SetByte(i, 0xFF);
  rec.SetByte(64, 0);
  rec.SetByte(65, 3);  // vertical
  rec.SetByte(66, 0);
  rec.SetByte(67, 7);  // horizontal
  auto c = fw::MouseCursor::FromClassicRecord(rec);
  EXPECT_EQ(c->HotX(), 7);
  EXPECT_EQ(c->HotY(), 3);
  EXPECT_NE(c->NativeCursor(), nullptr);
  // Twenty bytes end long before the hot spot at byte 64, so the record must be refused.
  EXPECT_THROW(fw::MouseCursor::FromClassicRecord(fw::MemoryBlock(20)), fw::UnsupportedFormatException);
  for (auto& standard : {fw::MouseCursor::StandardArrow(), fw::MouseCursor::FingerPointer(), fw::MouseCursor::IBeam(),
                         fw::MouseCursor::ArrowAllDirections(), fw::MouseCursor::Pencil(), fw::MouseCursor::Eyedropper(),
                         fw::MouseCursor::Wait(), fw::MouseCursor::HandOpen(), fw::MouseCursor::HandClosed(),
                         fw::MouseCursor::ArrowEastWest(), fw::MouseCursor::ArrowNortheastSouthwest(),
                         fw::MouseCursor::ArrowNorthSouth(), fw::MouseCursor::ArrowNorthwestSoutheast(),
                         fw::MouseCursor::Copy(), fw::MouseCursor::MagnifyLarger(), fw::MouseCursor::MagnifySmaller(),
                         fw::MouseCursor::SplitterEastWest(), fw::MouseCursor::SplitterNorthSouth()})
    EXPECT_NE(standard->NativeCursor(), nullptr);
}

}  // namespace
