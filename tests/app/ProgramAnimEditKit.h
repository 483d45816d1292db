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
#include "tests/app/ProgramBagEditKit.h"
#include "tests/support/XPointer.h"

namespace kc_app_test {

inline constexpr uint32_t kColours[] = {0xFF2060C0u, 0xFF20A060u, 0xFFC08020u};

inline std::shared_ptr<MyPicture> Plain(uint32_t colour) {
  auto p = MyPicture::New(220, 220, GdiPlus::Format32bppARGB);
  uint32_t* px = p->mNativePic->PixelsForWriting();
  std::fill(px, px + 220 * 220, colour);
  return p;
}

class ProgramAnimEdit : public BagEditingProgram {
protected:
  ProgramAnimEdit() : BagEditingProgram("animedit") {}
  int32_t oldId = 0;
  // The bag prop's three frames: one of kColours each.
  virtual std::vector<std::shared_ptr<MyPicture>> Frames() const {
    std::vector<std::shared_ptr<MyPicture>> frames;
    for (uint32_t c : kColours) frames.push_back(Plain(c));
    return frames;
  }

  void Fill() override {
    const std::vector<std::shared_ptr<MyPicture>> frames = Frames();
    const std::string webp = WebPCodec::EncodeAnimated(frames, {120, 120, 120}, 90, 0);
    ASSERT_FALSE(webp.empty());
    const auto made = PropM::makepasteLARGEprops(frames[0], PropM::PropFormatWebP, true, webp, 100, 0, 0, "Anim");
    ASSERT_TRUE(made.filed);
    oldId = int32_t(made.id);
  }

  // The editor once its preview shows a frame: its middle is one of the three colours.
  std::optional<Window> EditFirstProp(Window bag, const std::string& title) {
    return BagEditingProgram::EditFirstProp(bag, title, [](const kc_test::XObserver::Image& img) {
      return std::any_of(std::begin(kColours), std::end(kColours), [&](uint32_t c) { return Near(img.At(10 + 30, 10 + 30), c); });
    });
  }
};

// The same, with the editor's panes and dialogs opened as a person opens them.
class ProgramAnimPaneOpening : public ProgramAnimEdit {
protected:
  kc_test::XPointer pointer;
  std::optional<Window> Mapped(const std::string& title, int ms = 30000) {
    std::optional<Window> w;
    WaitFor([&] { return (w = x.MappedWindowTitled(run.pid, title)).has_value(); }, ms);
    return w;
  }
  size_t MappedCount() {
    size_t n = 0;
    for (auto w : x.WindowsOf(run.pid)) n += x.IsMapped(w);
    return n;
  }
  // The preview's menu opened by a right click and its row-th entry chosen by the keys,
  // until the window titled title comes up (keys typed before the menu takes the
  // keyboard are lost: the menu is opened again).
  std::optional<Window> ChooseFromPreviewMenu(Window editor, int row, const std::string& title) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      const size_t before = MappedCount();
      if (!pointer.Click(editor, 10 + 180, 10 + 100, 3)) return std::nullopt;
      if (!WaitFor([&] { return MappedCount() > before; }, 15000)) continue;
      for (int i = 0; i < row; ++i) pointer.TypeKey(0xff54);
      pointer.TypeKey(0xff0d);
      if (auto w = Mapped(title, 8000)) return w;
      pointer.TypeKey(0xff1b);  // a menu still up goes
      WaitFor([&] { return MappedCount() <= before; }, 5000);
    }
    return std::nullopt;
  }
  // A button of the editor clicked until the window titled title comes up (a click the
  // editor did not take yet, still settling after opening, is given again).
  std::optional<Window> ClickUntil(Window editor, int px, int py, const std::string& title) {
    std::optional<Window> w;
    for (int attempt = 0; attempt < 3 && !w; ++attempt) {
      if (!x.Click(editor, px, py)) return std::nullopt;
      w = Mapped(title, 8000);
    }
    return w;
  }
};

}  // namespace kc_app_test
