#pragma once
// The running program with a 3-frame animated WebP prop made at test time in its bag, and
// the way a person opens it in the animated prop editor: Window > Props, the prop
// selected, Edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/GlobalsHelpers.h"
#include "graphics/MyPicture.h"
#include "graphics/WebPCodec.h"
#include "platform/gui/MessageDialog.h"
#include "props/PropBagStore.h"
#include "props/PropCache.h"
#include "props/PropM.h"
#include "props/PropPaste.h"
#include "tests/app/ProgramBagStore.h"
#include "tests/app/ProgramLogon.h"
#include "tests/support/BagFiles.h"
#include "windows/bag/BagWindow.h"

namespace kc_app_test {

using Window = kc_test::XObserver::WindowId;

inline constexpr uint32_t kColours[] = {0xFF2060C0u, 0xFF20A060u, 0xFFC08020u};

inline std::shared_ptr<MyPicture> Plain(uint32_t colour) {
  auto p = MyPicture::New(220, 220, GdiPlus::Format32bppARGB);
  uint32_t* px = p->mNativePic->PixelsForWriting();
  std::fill(px, px + 220 * 220, colour);
  return p;
}

class ProgramAnimEdit : public LoggedOnProgram {
protected:
  ProgramAnimEdit() : LoggedOnProgram("animedit") {}
  fs::path Data() const { return run.profile / "data" / "KeldarChat"; }
  int32_t oldId = 0;
  // The bag prop's three frames: one of kColours each.
  virtual std::vector<std::shared_ptr<MyPicture>> Frames() const {
    std::vector<std::shared_ptr<MyPicture>> frames;
    for (uint32_t c : kColours) frames.push_back(Plain(c));
    return frames;
  }

  void SetUp() override {
    kc_test::bagfiles::WriteBag(Data() / "PropBag.bundle", {}, {{"Trash.favs", {}}, {"KeldarChat.favs", {}}});
    WithBag(Data(), [&] {
      const std::vector<std::shared_ptr<MyPicture>> frames = Frames();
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

}  // namespace kc_app_test
