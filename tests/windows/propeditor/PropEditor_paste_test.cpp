// The prop editor's Ctrl+V through the display, with a picture file's path copied as text
// the way a document or a web page gives it: white space of every kind around the path.
#include "tests/windows/propeditor/PropEditorSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/gui/Clipboard.h"
#include "platform/gui/Keyboard.h"
#include "platform/gui/MessageDialog.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"

namespace {

using pe_test::EditorBag;

TEST_F(EditorBag, CtrlVPastesAPictureFileWhosePathWasCopiedWithSpacesAround) {
  kc_test::DisplayClipboardLock lock;
  kc_test::XObserver x;
  kc_test::XPointer keys;
  ASSERT_TRUE(x.Ok() && keys.Ok());
  const std::filesystem::path file = kc_test::FreshFolder("paste") / "copied.png";
  std::ofstream(file, std::ios::binary) << pe_test::Sample(9, 7)->mNativePic->ToData(fw::Picture::FormatPNG).ToString();
  fw::Clipboard::SetText("\u00A0" + file.string() + "\f\u2003");

  auto w = Open(AddProp(0x40), 0);
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return x.MappedWindowTitleStarting(getpid(), "Prop Editor").has_value(); }, 10000));
  ASSERT_TRUE(x.FocusSteadily(*x.MappedWindowTitleStarting(getpid(), "Prop Editor")));
  w->Canvas2()->SetFocus();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return w->Canvas2()->HasFocus(); }, 5000));
  std::string told;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    told = text;
    return true;
  };
  keys.TypeChord({0xffe3, 'v'});  // Control_L, v
  const bool answered = kc_test::RunLoopUntil([&] { return w->selectionpic || !told.empty(); }, 10000);
  fw::MessageBoxTestHook = nullptr;
  // Control's release comes after the paste: a window closed first would never see it, and
  // the tests after this one would draw with Control held.
  EXPECT_TRUE(kc_test::RunLoopUntil([] { return !fw::Keyboard::AsyncControlKey(); }, 5000));
  ASSERT_TRUE(answered) << "Ctrl+V did nothing";
  ASSERT_TRUE(w->selectionpic) << told;
  EXPECT_EQ(w->selectionpic->Width, 9);
  EXPECT_EQ(w->selectionpic->Height, 7);
  EXPECT_EQ(w->selectionpic->PixelValues(9, 7)[size_t(9 + 1)], 0xFF00FF00u);
}

}  // namespace
