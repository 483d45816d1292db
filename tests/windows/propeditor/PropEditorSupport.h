#pragma once
// A real prop bag in a fresh folder with the prop editor's preferences at their first-run
// values, props written into it in every stored format, and the editor opened on one of
// them as a bag window opens it.
#include <gtest/gtest.h>

#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Application.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/ColorChooser.h"
#include "platform/gui/FileDialogs.h"
#include "platform/loop/Loop.h"
#include "props/BagPropFields.h"
#include "props/PropM.h"
#include "tests/props/PropBagStoreSupport.h"
#include "tests/support/TestEnv.h"
#include "windows/propeditor/PropEditor.h"
#include "windows/propeditor/PropEditorState.h"

namespace pe_test {

// 44 × 44 (or w × h) opaque red with a green pixel at (1, 1).
inline std::shared_ptr<MyPicture> Sample(int64_t w = 44, int64_t h = 44) {
  std::vector<uint32_t> words(size_t(w * h), 0xFFFF0000u);
  words[size_t(w + 1)] = 0xFF00FF00u;
  return PropEditorState::FromWords(w, h, words.data());
}

inline std::string Encoded16(MyPicture& p) {
  std::string out;
  const auto words = p.PixelValues(44, 44);
  for (uint32_t v : words) {
    const uint32_t r = (v >> 19) & 31, g = (v >> 11) & 31, b = (v >> 3) & 31;
    const uint32_t w = r << 11 | g << 6 | b << 1 | ((v >> 24) > 127 ? 1 : 0);
    out += char(w >> 8), out += char(w & 255);
  }
  return out;
}

struct EditorBag : bagtest::BagFixture {
  fw::FolderItem savedResources;
  void SetUp() override {
    BagFixture::SetUp();
    fw::Application::StartForTests();
    PropM::PropBagInitialize();
    savedResources = Globals::App.ResourceFiles;
    Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
    Pref::edittool = 0, Pref::editpensize = 0, Pref::editfilltolerance = 0;
    Pref::editpenantialias = Pref::editflooderase = Pref::editcutselection = false;
    Pref::editcheckerboard = true;
    Pref::editpencolor = fw::Color::RGB(0, 0, 255);
    Pref::propeditcolorpickerstyle = 0;
    Pref::PropEditWinXY = Pref::Place(4, 0);
    PropM::CurrentCatagoryIndex = 1;
  }
  void TearDown() override {
    if (auto w = PropEditor::IfOpen()) w->Close();
    fw::SelectColorTestHook = nullptr;
    fw::FileDialog::TestHook = nullptr;
    kc_test::RunLoopUntil([] { return !PropM::propEditorOpen; }, 2000);
    PropM::propEditorOpen = false;
    Globals::App.ResourceFiles = savedResources;
    BagFixture::TearDown();
  }
  // A record written straight into the bag and filed in the current category; its index.
  int64_t AddRecord(const std::string& name, int64_t flags, const std::string& data, int64_t x = 3, int64_t y = -4) {
    const int64_t id = 1000 + int64_t(PropM::PBid.size());
    const auto be = [](int64_t v) { return StringUtils::Short2Ascii(v, false); };
    const std::string record =
        StringUtils::PstringPADDING(name, 32) + be(44) + be(44) + be(x) + be(y) + be(0) + be(flags) + data;
    EXPECT_TRUE(PropM::PropBagWrite(record, id, uint32_t(id), 0));
    PropM::PropBagSaveFav(id, uint32_t(id), true);
    return int64_t(PropM::PBid.size()) - 1;
  }
  // A prop of the format, stored as a bag window's user made it.
  int64_t AddProp(int64_t flags, const std::shared_ptr<MyPicture>& pic = Sample()) {
    PropM::KeldarClutOpen();
    if (flags & 0x400) {
      auto made = PropM::editpropdata("large", pic, flags, 5, 6, 0);
      EXPECT_TRUE(made.filed);
      return int64_t(PropM::PBid.size()) - 1;
    }
    std::string data = (flags & 0x40)    ? PropM::propencode20BIT(*pic)
                       : (flags & 0x80)  ? Encoded16(*pic)
                       : (flags & 0x100) ? PropM::propencode32BIT(*pic)
                       : (flags & 0x200) ? PropM::propencodeS20BIT(*pic)
                                         : PropM::propencode8BIT(*pic);
    return AddRecord("prop", flags, data);
  }
  std::shared_ptr<PropEditor> Open(int64_t index, int64_t position) {
    auto w = PropEditor::Instance();
    w->openprop(index, position);
    EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->IsClosed() || w->OnScreen(); }, 10000));
    return w;
  }
  // The canvas point at the middle of a prop pixel at the editor's zoom.
  static std::pair<int64_t, int64_t> At(PropEditor& w, int64_t px, int64_t py) {
    const int64_t m = w.magnify;
    auto c = w.Canvas2();
    return {PropEditorState::Origin(c->Width(), w.PW() * m) + px * m + m / 2,
            PropEditorState::Origin(c->Height(), w.PH() * m) + py * m + m / 2};
  }
  static void DragPencil(PropEditor& w, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    auto [ax, ay] = At(w, x0, y0);
    auto [bx, by] = At(w, x1, y1);
    ASSERT_TRUE(w.Canvas2_MouseDown(ax, ay));
    w.Canvas2_MouseDrag(bx, by);
    w.Canvas2_MouseUp(bx, by);
  }
};

}  // namespace pe_test
