#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globals.h"
#include "graphics/MyPicture.h"
#include "platform/draw/Picture.h"
#include "props/PropBag.h"
#include "props/PropM.h"

namespace proptest {

// Module state back to its start, a fresh bag, an empty log ring and a fake tick.
struct PropFixture : testing::Test {
  void SetUp() override {
    PropM::ResetDecodeGuard();
    PropM::tmpAnimFrames.clear();
    PropM::tmpAnimDelays.clear();
    PropM::decodeDropped = false;
    PropM::simulatePropDecodeNOEOnNext = false;
    PropM::propEditorOpen = false;
    PropM::palcolor.clear();
    bag = std::make_shared<MemoryPropBag>();
    PropM::SetPropBag(bag);
    tick = 1000;
    realTicks = PropM::TickSource;
    PropM::TickSource = [this] { return tick; };
    clearLog();
  }
  // The crash ring folds a repeated line into its first slot: tests that count a line
  // again clear the ring in between.
  static void clearLog() {
    Globals::mCrashRingHead = Globals::mCrashRingCount = 0;
    Globals::mCrashShapes.clear();
  }
  void TearDown() override {
    PropM::SetPropBag(nullptr);
    PropM::TickSource = realTicks;
    PropM::DuringDecode = nullptr;
    PropM::palcolor.clear();
  }
  // Lines of the crash ring holding the text.
  int64_t logged(const std::string& text) {
    std::string dump = Globals::DumpCrashLog();
    int64_t n = 0;
    for (size_t at = 0; (at = dump.find(text, at)) != std::string::npos; ++at) ++n;
    return n;
  }
  std::shared_ptr<MemoryPropBag> bag;
  int64_t tick = 0;
  std::function<int64_t()> realTicks;
};

inline uint32_t At(MyPicture& p, int64_t x, int64_t y) { return p.Pixel(x, y)->GetValue(); }
inline std::string Repeat(const std::string& piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}
inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(char(v));
  return s;
}
// A 44 × 44 picture of one straight word.
inline std::shared_ptr<MyPicture> Filled44(uint32_t word) {
  auto p = MyPicture::New(44, 44);
  uint32_t* w = p->mNativePic->PixelsForWriting();
  std::fill(w, w + 44 * 44, word);
  return p;
}
inline bool IsFailedProp(MyPicture* p) {
  return p && p->Width == 132 && p->Height == 132 && At(*p, 60, 60) == 0xFFFFDC3Cu && At(*p, 1, 60) == 0xFF000000u;
}

}  // namespace proptest
