// The painting cursors from their records, and the tab strip's pictures found by name.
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

// A grey 24-bit picture file of the given size.
void writeBmp(const std::filesystem::path& path, uint32_t w, uint32_t h) {
  const uint32_t row = (w * 3 + 3) & ~3u, size = 54 + row * h;
  std::string b(size, '\0');
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = 24;
  put32(34, row * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w * 3; ++x) b[54 + y * row + x] = char(128);
  std::ofstream(path, std::ios::binary) << b;
}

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
    EXPECT_EQ(c.get(), cursor) << c.name;
    // The record stores the row first, big-endian.
    const fw::MemoryBlock record = PaintCursors::Record(c.name);
    EXPECT_EQ(record.Size(), 68);
    EXPECT_EQ(record.Byte(64) * 256 + record.Byte(65), c.y) << c.name;
    EXPECT_EQ(record.Byte(66) * 256 + record.Byte(67), c.x) << c.name;
  }
  // The crosshair has no mask (it inverts), with its centre pixel drawn.
  const fw::MemoryBlock cross = PaintCursors::Record("crosshair");
  for (int i = 32; i < 64; ++i) EXPECT_EQ(cross.Byte(i), 0) << i;
  EXPECT_EQ(cross.Byte(14) * 256 + cross.Byte(15), 0xE10E);  // row 7: 0-2, 7, 12-14
}

TEST(TabPictures, AMissingPictureIsLookedForAgainUntilItExists) {
  const auto folder = kc_test::FreshFolder("tabpics");
  const fw::FolderItem saved = Globals::App.ResourceFiles;
  Globals::App.ResourceFiles = fw::FolderItem(folder.string());
  EXPECT_FALSE(TabPictures::tabSeparator());
  EXPECT_FALSE(TabPictures::tabSeparator());
  writeBmp(folder / "tabSeparator.bmp", 2, 3);
  auto found = TabPictures::tabSeparator();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Height(), 3);
  std::filesystem::remove(folder / "tabSeparator.bmp");
  EXPECT_EQ(TabPictures::tabSeparator(), found);  // kept once found
  Globals::App.ResourceFiles = saved;
}

}  // namespace
