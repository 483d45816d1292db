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

}  // namespace kc_app_test
