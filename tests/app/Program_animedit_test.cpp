// The running program with a 3-frame animated WebP prop in its bag: Window > Props, the
// prop selected and Edit clicked open the animated prop editor on it; "+ Text" and a typed
// text, then OK, leave a new animated prop in the edited one's place in the bag's files,
// its frames showing the text, the old record kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/gui/MessageDialog.h"
#include "props/BagPropFields.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropCatagory.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/BagFiles.h"
#include "windows/bag/BagWindow.h"

namespace {

using namespace kc_app_test;
using Window = kc_test::XObserver::WindowId;

constexpr uint32_t kColours[] = {0xFF2060C0u, 0xFF20A060u, 0xFFC08020u};

std::shared_ptr<MyPicture> Plain(uint32_t colour) {
  auto p = MyPicture::New(220, 220, GdiPlus::Format32bppARGB);
  uint32_t* px = p->mNativePic->PixelsForWriting();
  std::fill(px, px + 220 * 220, colour);
  return p;
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 12) return false;
  return true;
}

template <class F>
void WithBag(const fs::path& data, F&& body) {
  const auto savedSupport = Globals::App.UserSupport;
  const auto savedBox = fw::MessageBoxTestHook;
  fw::MessageBoxTestHook = [](const std::string&) { return true; };
  Globals::App.UserSupport = fw::FolderItem(data.string());
  PropM::ResetBagStore();
  PropM::ResetPropCache();
  PropM::InstallDiskPropBag();
  PropM::PropBagInitialize();
  PropM::CurrentCatagoryIndex = 1;
  body();
  PropM::FlushTimer flush;
  flush.Event_Action();
  PropM::ResetBagStore();
  PropM::ResetPropCache();
  Globals::App.UserSupport = savedSupport;
  fw::MessageBoxTestHook = savedBox;
}

class ProgramAnimEdit : public LoggedOnProgram {
protected:
  ProgramAnimEdit() : LoggedOnProgram("animedit") {}
  fs::path Data() const { return run.profile / "data" / "KeldarChat"; }
  int32_t oldId = 0;

  void SetUp() override {
    kc_test::bagfiles::WriteBag(Data() / "PropBag.bundle", {}, {{"Trash.favs", {}}, {"KeldarChat.favs", {}}});
    WithBag(Data(), [&] {
      std::vector<std::shared_ptr<MyPicture>> frames;
      for (uint32_t c : kColours) frames.push_back(Plain(c));
      const std::string webp = WebPCodec::EncodeAnimated(frames, {120, 120, 120}, 90, 0);
      ASSERT_FALSE(webp.empty());
      const auto made = PropM::makepasteLARGEprops(frames[0], PropM::PropFormatWebP, true, webp, 100, 0, 0, "Anim");
      ASSERT_TRUE(made.filed);
      oldId = int32_t(made.id);
    });
    LoggedOnProgram::SetUp();
  }

  std::optional<Window> OpenBagFromMenu() {
    WaitForStartUpToSettle();
    if (!x.FocusSteadily(*window)) return std::nullopt;
    x.PressKey("F10");
    for (int i = 0; i < 5; ++i) x.PressKey("Right");
    for (int i = 0; i < 7; ++i) x.PressKey("Down");
    x.PressKey("Return");
    std::optional<Window> bag;
    if (!WaitFor([&] { return (bag = x.MappedWindowTitled(run.pid, "Prop Bag")).has_value(); }, 15000)) return std::nullopt;
    return bag;
  }

  // The bag's only prop clicked, then Edit; the editor once its preview is drawn.
  std::optional<Window> EditFirstProp(Window bag, const std::string& title) {
    std::optional<kc_test::XObserver::Image> shot;
    if (!WaitFor([&] { return (shot = x.Grab(bag)) && shot->At(4 + 10, 30 + 33) != shot->At(4 + 120, 30 + 33); }, 15000))
      return std::nullopt;
    const auto edit = BagWindow::LayoutFor(shot->width, shot->height, 86).btnEdit;
    const auto before = *shot;
    x.Click(bag, 4 + 33, 30 + 33);
    WaitFor([&] { return (shot = x.Grab(bag)) && shot->Differences(before, int(edit.left), int(edit.top), int(edit.width), int(edit.height)) > 10; }, 10000);
    x.Click(bag, int(edit.left + edit.width / 2), int(edit.top + edit.height / 2));
    std::optional<Window> editor;
    if (!WaitFor([&] { return (editor = x.MappedWindowTitleStarting(run.pid, title)).has_value(); }, 30000))
      return std::nullopt;
    // The preview shows a frame: its middle is one of the three colours.
    WaitFor([&] {
      auto img = x.Grab(*editor);
      return img && std::any_of(std::begin(kColours), std::end(kColours),
                                [&](uint32_t c) { return Near(img->At(10 + 30, 10 + 30), c); });
    }, 20000);
    return editor;
  }
};

TEST_F(ProgramAnimEdit, EditFromTheBagAddTextAndOkFilesTheTextInTheOldPlace) {
  auto bag = OpenBagFromMenu();
  ASSERT_TRUE(bag) << "Window > Props did not open the bag window";
  auto editor = EditFirstProp(*bag, "Animated Prop Editor - Prop ID " + std::to_string(oldId));
  ASSERT_TRUE(editor) << "Edit did not open the animated editor titled with the prop's id";

  // "+ Text" (the overlay panel's second button): the text area takes the focus with its
  // text selected, so typing replaces it.
  const auto before = x.Grab(*editor);
  ASSERT_TRUE(before);
  ASSERT_TRUE(x.Click(*editor, 356 + 31, 32 + 11)) << "+ Text";
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    return img && img->Differences(*before, 240, 54, 330, 120) > 50;
  }, 15000)) << "no layer row in the list";
  ASSERT_TRUE(x.TypeText("HI"));
  // The preview shows the typed text: dark pixels over the frame's middle.
  ASSERT_TRUE(WaitFor([&] {
    auto img = x.Grab(*editor);
    if (!img) return false;
    int dark = 0;
    for (int py = 95; py < 155; ++py)
      for (int px = 80; px < 160; ++px)
        if (Near(img->At(px, py), 0xFF000000u)) ++dark;
    return dark > 10;
  }, 15000)) << "the text does not show on the preview";
  ASSERT_TRUE(x.Click(*editor, 477 + 46, 547 + 15)) << "OK";
  ASSERT_TRUE(WaitFor([&] { return !x.MappedWindowTitleStarting(run.pid, "Animated Prop Editor").has_value(); }, 30000))
      << "the editor stays after OK";
  CloseAndExpectCleanEnd();

  std::vector<int32_t> bagIds, recordIds;
  std::optional<PropM::BagPropFields> fields;
  WithBag(Data(), [&] {
    const auto& c = PropM::PropCatagories.at(1);
    bagIds = c->catID;
    recordIds = PropM::PBid;
    if (!c->catID.empty()) fields = PropM::ReadBagPropFields(PropM::FindBagProp(c->catID[0], c->catCRC[0]));
  });
  ASSERT_EQ(bagIds.size(), 1u);
  EXPECT_NE(bagIds[0], oldId) << "a new prop in the edited one's place";
  EXPECT_NE(std::find(recordIds.begin(), recordIds.end(), oldId), recordIds.end()) << "the old record is kept";
  ASSERT_TRUE(fields);
  EXPECT_TRUE(fields->flags & PropM::PropFormatWebP);
  std::vector<int64_t> delays;
  int64_t loops = -1;
  const auto frames = WebPCodec::DecodeAnimated(fields->data, delays, loops);
  ASSERT_EQ(frames.size(), 3u);
  for (size_t k = 0; k < frames.size(); ++k) {
    const uint32_t* px = frames[k]->mNativePic->Pixels();
    int dark = 0;
    for (int py = 85; py < 145; ++py)
      for (int qx = 70; qx < 150; ++qx)
        if (Near(px[py * 220 + qx], 0xFF000000u)) ++dark;
    EXPECT_GT(dark, 10) << "frame " << k << " without the text";
    EXPECT_NE(px[5 * 220 + 5] & 0xFFFFFF, 0u) << "the frame's own colour away from the text";
  }
}

}  // namespace
