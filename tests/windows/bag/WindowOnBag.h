#pragma once
// A window of the bag family over a bag on disk: the bag and the thumbnail cache start
// afresh, and the window is closed, and its close let run, before the bag goes.
#include <memory>

#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "props/BagThumbCache.h"
#include "tests/props/PropBagStoreSupport.h"

namespace bagtest {

template <typename W>
struct WindowOnBag : BagFixture {
  std::shared_ptr<W> w;
  void SetUp() override {
    fw::Application::StartForTests();
    BagFixture::SetUp();
    BagThumbCache::Reset();
  }
  void TearDown() override {
    if (w) w->Close();
    w.reset();
    fw::DoEvents(20);
    BagThumbCache::Reset();
    BagFixture::TearDown();
  }
};

}  // namespace bagtest
