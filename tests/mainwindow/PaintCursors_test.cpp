// The painting cursors from their records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/Globals.h"
#include "mainwindow/menus/PaintCursors.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "platform/gui/Cursor.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(PaintCursors, HotSpotsSitOnTheToolsTipsAndEachCursorIsMadeOnce) {
  fw::Application::StartForTests();
  struct Case {
    const char* name;
    std::function<std::shared_ptr<fw::MouseCursor>()> get;
    int64_t x, y;
  } cases[] = {{"crosshair", PaintCursors::crosshair, 7, 7},     {"eraser", PaintCursors::eraser, 0, 14},
               {"eyedropper", PaintCursors::eyedropper, 1, 15}, {"paintbucket", PaintCursors::paintbucket, 13, 15},
               {"Pencil", PaintCursors::Pencil, 0, 14},         {"paintbrush", PaintCursors::paintbrush, 0, 15}};
  for (const auto& c : cases) {
    auto cursor = c.get();
    ASSERT_TRUE(cursor) << c.name;
    EXPECT_EQ(cursor->HotX(), c.x) << c.name;
    EXPECT_EQ(cursor->HotY(), c.y) << c.name;
    // Comparing two shared_ptr compares the object they point to, so a second call has to hand
    // back the very same cursor, not an equal copy.
    EXPECT_EQ(c.get(), cursor) << c.name;
    // The record stores the row first, big-endian.
    const fw::MemoryBlock record = PaintCursors::Record(c.name);
    // 16 rows of 2 bytes make 32 bytes of image, then 32 of mask, then 2 bytes each for the hot
    // spot's row and column. The eyedropper at x 1, y 15 therefore ends in 0, 15, 0, 1.
    EXPECT_EQ(record.Size(), 68);
    EXPECT_EQ(record.Byte(64) * 256 + record.Byte(65), c.y) << c.name;
    EXPECT_EQ(record.Byte(66) * 256 + record.Byte(67), c.x) << c.name;
  }
  // The crosshair has no mask (it inverts), with its centre pixel drawn.
  const fw::MemoryBlock cross = PaintCursors::Record("crosshair");
  for (int i = 32; i < 64; ++i) EXPECT_EQ(cross.Byte(i), 0) << i;
  // Bytes 14 and 15 are row 7, with the leftmost pixel in the highest bit: 0xE10E is 1110 0001
  // 0000 1110.
  EXPECT_EQ(cross.Byte(14) * 256 + cross.Byte(15), 0xE10E);  // row 7: 0-2, 7, 12-14
}

}  // namespace
