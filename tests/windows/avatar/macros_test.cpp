// The avatar macros window on a real bag in a temporary folder: each row's outfit drawn
// from the macro record and the bag's records, pixels read back; the key column; a drop
// of dragged props; the test switch of the cell paint.
#include "windows/avatar/macros.h"

#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "platform/gui/Application.h"
#include "props/MacroRecord.h"
#include "props/PropSmileys.h"
#include "room/model/PropDragRecord.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/props/decorations/DecorationTestKit.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"
#include "windows/avatar/MacroPreview.h"

namespace bagtest {
namespace {

constexpr uint32_t kRed = 0xFFDC1414u, kGreen = 0xFF00C800u, kDeco = 0xFF0000FFu;

std::string Solid(uint8_t r, uint8_t g, uint8_t b) {
  std::string out;
  for (int i = 0; i < 44 * 44; ++i) out += {char(r), char(g), char(b), char(0xFF)};
  return out;
}
// A classic 32-bit record of one colour at the offsets.
std::string Classic(int16_t flags, int16_t dx, int16_t dy, uint8_t r, uint8_t g, uint8_t b) {
  std::string rec(32, '\0');
  rec += BE16(44) + BE16(44) + BE16(uint16_t(dx)) + BE16(uint16_t(dy)) + BE16(0) + BE16(uint16_t(0x100 | flags));
  return rec + Solid(r, g, b);
}
// A WebP prop: a 30 × 30 green picture, offsets 5 and 6 after the large-format header.
std::string WebPProp() {
  auto p = MyPicture::New(30, 30);
  uint32_t* px = p->mNativePic->PixelsForWriting();
  std::fill(px, px + 900, kGreen);
  return Advanced(0, "").substr(0, 4884) + BE32(0) + BE16(30) + BE16(30) + BE16(5) + BE16(6) + BE16(150) +
         BE16(0x800) + WebPCodec::Encode(*p, 100, true);
}
std::string WithLength(std::string rec) {
  const uint32_t n = uint32_t(rec.size() - 4900);
  rec.replace(4884, 4, BE32(n));
  return rec;
}

struct MacroRows : BagFixture {
  decotest::Store decorations;
  void SetUp() override {
    fw::Application::StartForTests();
    BagFixture::SetUp();
    PropM::PropBagInitialize();
    PropM::PropBagWrite(Classic(0, 3, -4, 220, 20, 20), 31, 31, 0);
    PropM::PropBagWrite(Classic(2, 60, 60, 20, 20, 220), 32, 32, 0);  // a head prop, clear of the face
    PropM::PropBagWrite(WithLength(WebPProp()), 33, 33, 0);
    PropM::PropBagWrite(Advanced(2147483647, "tiny"), 34, 34, 0);  // claims far more than it holds
    DecorationManager::CacheInMemory(3, "", "", "", decotest::Png(10, 10, kDeco));
  }
  std::shared_ptr<fw::Picture> row(int64_t slot) {
    auto pic = fw::Picture::New(220, 220, 32);
    EXPECT_TRUE(MacroPreview::Paint(*pic->Graphics(), slot)) << slot;
    return pic;
  }
  static uint32_t at(fw::Picture& p, int x, int y) { return p.Pixels()[y * 220 + x]; }
  // Whether the face of this picture is drawn at (87, 87): every opaque pixel matches.
  static bool faceShown(fw::Picture& p, MyPicture& face) {
    auto f = face.RBPicture(true);
    int64_t matched = 0;
    for (int y = 0; y < f->Height(); ++y)
      for (int x = 0; x < f->Width(); ++x)
        if (f->Pixels()[y * f->Width() + x] >> 24 == 0xFF) {
          if (at(p, 87 + x, 87 + y) != f->Pixels()[y * f->Width() + x]) return false;
          ++matched;
        }
    return matched > 0;
  }
};

TEST_F(MacroRows, EachRowDrawsItsRecordedOutfit) {
  auto& m = *PropM::PropBagMacroStream;
  PropM::SaveToMacro(m, 0, {}, 0, 0, 0);
  PropM::SaveToMacro(m, 1, {34, 31, 33}, 1, 2, 3);
  PropM::SaveToMacro(m, 2, {31, 32}, 0, 0, -3);
  // Slot 3 starts with 0: the later id is no prop of the outfit.
  PropM::SaveToMacro(m, 3, {0, 31}, 0, 0, 99);

  auto empty = row(0);
  EXPECT_TRUE(faceShown(*empty, *PropM::GetSmiley(0, 0))) << "face 0, colour 0 at (87, 87)";
  EXPECT_EQ(at(*empty, 50, 125) >> 24, 0u) << "no decoration";

  auto dressed = row(1);
  EXPECT_EQ(at(*dressed, 90 + 43, 83 + 1), kRed) << "the classic prop at its offsets";
  EXPECT_EQ(at(*dressed, 92 + 15, 93 + 15), kGreen) << "the WebP prop at its large-format offsets, over the red";
  EXPECT_EQ(at(*dressed, 92 + 31, 93 + 15), kRed);
  EXPECT_EQ(at(*dressed, 50, 125), kDeco) << "the decoration around its box";
  EXPECT_EQ(at(*dressed, 88, 130) >> 24, 0xFFu) << "the smiley below the props";

  auto head = row(2);
  EXPECT_EQ(at(*head, 147 + 10, 147 + 10), 0xFF1414DCu) << "the head prop is drawn";
  EXPECT_FALSE(faceShown(*head, *PropM::GetSmiley(0, 0))) << "and hides the face";
  EXPECT_EQ(at(*head, 50, 125) >> 24, 0u) << "a negative decoration is none";

  auto none = row(3);
  EXPECT_EQ(at(*none, 90 + 43, 83 + 1) >> 24, 0u) << "nothing after a first 0";
  EXPECT_EQ(at(*none, 50, 125) >> 24, 0u) << "an unknown decoration draws nothing";

  auto past = row(40);  // never written: zeros
  EXPECT_TRUE(faceShown(*past, *PropM::GetSmiley(0, 0)));
}

TEST_F(MacroRows, TheWindowKeysDropsAndTheCellSwitch) {
  const std::pair<int64_t, const char*> keys[] = {{0, "Alt+1"},         {9, "Alt+0"},  {10, ""}, {11, ""},
                                                  {12, "Alt+Shift+1"},  {24, "Alt+Ctrl+1"}, {45, "Alt+Ctrl+Shift+0"},
                                                  {47, ""}};
  for (auto [r, text] : keys) EXPECT_EQ(macros::KeyText(r), text) << r;

  auto w = macros::Instance();
  ASSERT_EQ(w->ListBox1()->RowCount(), 48);
  EXPECT_EQ(w->ListBox1()->CellValueAt(45, 1), "Alt+Ctrl+Shift+0");
  EXPECT_FALSE(w->savebutton()->Enabled());
  w->ListBox1_CellClick(3, 0);
  EXPECT_TRUE(w->savebutton()->Enabled() && w->wearbutton()->Enabled()) << "the first click enables Save and Wear";

  // Twelve props dropped on row 5: the first nine; the face and colour stay, the decoration goes.
  PropM::SaveToMacro(*PropM::PropBagMacroStream, 5, {31}, 4, 6, 3);
  PropDragRecord drag;
  for (int32_t i = 1; i <= 12; ++i) drag.props.push_back({100 + i, 0});
  const int64_t rowHeight = w->ListBox1()->RowHeight();
  w->ListBox1()->SetScrollPosition(5);
  w->mPointer = [&](int64_t& x, int64_t& y) {
    x = 50, y = 20 + rowHeight / 2;  // under the header, in the first row shown
    return true;
  };
  PropDragRecord::Current() = drag;
  w->ListBox1_DropObject();
  EXPECT_FALSE(PropDragRecord::Current()) << "the drop uses up the drag";
  flush();
  const std::string file = Bytes(bag() / "macro");
  ASSERT_GE(file.size(), 6u * 42u);
  const std::string slot5 = file.substr(5 * 42, 42);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(slot5.substr(size_t(4 * i), 4), BE32(uint32_t(101 + i))) << i;
  EXPECT_EQ(uint8_t(slot5[36]), 4);
  EXPECT_EQ(uint8_t(slot5[37]), 6);
  EXPECT_EQ(slot5.substr(38, 4), BE32(0));

  // Below the last row: nothing stored, the drag used up all the same.
  w->mPointer = [](int64_t& x, int64_t& y) {
    x = 50, y = 100000;
    return true;
  };
  PropDragRecord::Current() = drag;
  w->ListBox1_DropObject();
  EXPECT_FALSE(PropDragRecord::Current());
  flush();
  EXPECT_EQ(Bytes(bag() / "macro"), file);

  // The test switch: the first cell painted logs and shows no preview; the next is normal.
  auto pic = fw::Picture::New(220, 220, 32);
  PropM::simulateMacrosCellIOOnNext = true;
  EXPECT_FALSE(w->ListBox1_CellTextPaint(*pic->Graphics(), 7, 0));
  EXPECT_EQ(logged("macros CellTextPaint IO 131 row=7"), 1);
  EXPECT_FALSE(PropM::simulateMacrosCellIOOnNext);
  EXPECT_TRUE(w->ListBox1_CellTextPaint(*pic->Graphics(), 7, 0));
  EXPECT_FALSE(w->ListBox1_CellTextPaint(*pic->Graphics(), 7, 1)) << "the list draws the key text";
  w->Close();
}

}  // namespace
}  // namespace bagtest
