/*
 * Draws six tool cursors from text pictures and hands out one shared instance of each. An accessor
 * passes its static slot and its own name to cursor(), which on the first request has Record()
 * find the picture and pack it into a classic record, and then makes the mouse cursor from that
 * record. Later requests return whatever the slot holds, even if the first attempt gave nothing.
 */
#include "mainwindow/menus/PaintCursors.h"

#include <cstring>
#include <string>

#include "core/Globals.h"
#include "platform/base/MemoryBlock.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Cursor.h"

namespace PaintCursors {

namespace {
// Each cursor drawn as 16 rows: '#' black, 'o' white, 'x' inverts the screen (image bit
// without mask), '-' screen left alone but masked (white under mask, no image), '.' clear.
struct Art {
  const char* name;
  int hotX, hotY;
  // Each string needs 16 characters, since Record reads columns 0 to 15 without checking the
  // length.
  const char* rows[16];
};
const Art kArt[] = {
    {"crosshair", 7, 7,
     {".......x........", ".......x........", ".......x........", "................", "................",
      "................", "................", "xxx....x....xxx.", "................", "................",
      "................", "................", ".......x........", ".......x........", ".......x........",
      "................"}},
    {"eraser", 0, 14,
     {"................", "........x.......", ".......####.....", "......######....", ".....########...",
      "....#########...", "...#o#######....", "..#ooo#####.....", ".#ooooo###......", "#ooooooo#.......",
      "#oooooo#........", "#ooooo#.........", "#oooo#..........", "#ooo#...........", "####............",
      "................"}},
    {"eyedropper", 1, 15,
     {"...........####.", "..........######", "........########", ".........#######", "........#o######",
      ".......#ooo####.", "......#ooo#.....", ".....#ooo#......", "....#ooo#.......", "...#ooo#........",
      "..#ooo#.........", "..#oo#..........", ".#oo#...........", ".#o#............", "#.#.............",
      ".#.............."}},
    {"paintbucket", 13, 15,
     {"....xxx.........", "...x...x........", "...x..#o#.......", "...x.#ooo#......", "....#ooooo#.....",
      "...#ooooooo#....", "..#ooooooooo#...", ".#ooooooooooo#..", "#ooooooooooo####", ".#ooooooooo#.###",
      "..#ooooooo#..###", "...#ooooo#...###", "....#ooo#....###", ".....#o#.....xxx", "......#......xxx",
      ".............x.."}},
    {"Pencil", 0, 14,
     {"....#####.......", "...#ooooo#......", "...#ooooo#......", "...#ooooo#......", "..#ooooo#.......",
      "..#ooooo#.......", "..#ooooo#.......", ".#ooooo#........", ".#ooooo#........", ".#ooooo#........",
      ".#oooo#.........", "#.#oo#..........", "#..##...........", "##..............", "x...............",
      "................"}},
    {"paintbrush", 0, 15,
     {"..............#.", ".............#o#", "............#oo#", "...........#oo#.", "..........#oo#..",
      ".........#oo#...", "........#oo#....", ".......#oo#.....", "......#oo#......", ".....####.......",
      "....#####.......", "...######.......", "..######........", ".######.........", "#####...........",
      "###............."}},
};

const Art* art(const char* name) {
  for (const Art& a : kArt)
    if (std::strcmp(a.name, name) == 0) return &a;
  return nullptr;
}

// One cursor per accessor: made on the first request only, even when making it failed.
struct Slot {
  bool loaded { false };
  std::shared_ptr<fw::MouseCursor> permaMouse;
};
std::shared_ptr<fw::MouseCursor> cursor(Slot& slot, const char* name) {
  if (slot.loaded) return slot.permaMouse;
  // Set before the cursor is made, so a throw or an empty result is not followed by another
  // attempt.
  slot.loaded = true;
  slot.permaMouse = fw::MouseCursor::FromClassicRecord(Record(name));
  return slot.permaMouse;
}
}  // namespace

fw::MemoryBlock Record(const char* name) {
  // 16 image words, 16 mask words and two hot spot words, 2 bytes each: 32 + 32 + 4 = 68.
  fw::MemoryBlock record(68);
  // The classic record is big-endian, whatever the machine's own order.
  record.SetLittleEndian(false);
  const Art* a = art(name);
  // An unknown name still gets a 68-byte block, with no bits or hot spot written.
  if (!a) return record;
  for (int row = 0; row < 16; ++row) {
    uint16_t image = 0, mask = 0;
    for (int col = 0; col < 16; ++col) {
      const char c = a->rows[row][col];
      // Column 0 is the highest bit. The second row of Pencil, "...#ooooo#......", has black at
      // columns 3 and 9 and white between, so image is 0x1000 + 0x0040 = 0x1040 and mask is
      // 0x1FC0.
      const uint16_t bit = uint16_t(0x8000u >> col);
      if (c == '#' || c == 'x') image |= bit;
      if (c == '#' || c == 'o' || c == '-') mask |= bit;
    }
    record.SetUInt16Value(row * 2, image);
    record.SetUInt16Value(32 + row * 2, mask);
  }
  // The vertical coordinate comes first: paintbucket, hot at x 13 and y 15, stores 15 at byte 64
  // and 13 at byte 66.
  record.SetInt16Value(64, int16_t(a->hotY));
  record.SetInt16Value(66, int16_t(a->hotX));
  return record;
}

// The accessor's name doubles as the table key, so the two must be spelled alike, capitals
// included.
#define KC_CURSOR(name)                  \
  std::shared_ptr<fw::MouseCursor> name() { \
    static Slot slot;                    \
    return cursor(slot, #name);          \
  }
KC_CURSOR(crosshair)
KC_CURSOR(eraser)
KC_CURSOR(eyedropper)
KC_CURSOR(paintbucket)
KC_CURSOR(Pencil)
KC_CURSOR(paintbrush)
#undef KC_CURSOR

}  // namespace PaintCursors
